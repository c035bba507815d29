// Wide-character helpers of the Windows platform files: Win32 speaks UTF-16 inside,
// the platform interface UTF-8 outside.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace platform::win32 {

// Long-path-aware Windows limits paths to 32,767 characters; no buffer grows past that.
constexpr DWORD max_path_chars = 32768;

// Strict: bytes that are not UTF-8 give false, so nothing mangled is ever written.
bool utf8_to_wide(std::string_view in, std::wstring& out);

// Lenient: window titles and file names may hold unpaired surrogates; each becomes
// U+FFFD instead of costing the whole text, so the result is always valid UTF-8.
std::string wide_to_utf8(std::wstring_view in);

// Calls `fill(buffer, size)` (which returns the characters copied, as the
// GetModuleFileName family does) with a buffer that doubles until the result fits.
template <typename Fill>
std::wstring growing_buffer(Fill fill) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD copied = fill(buffer.data(), size);
        if (copied == 0) return {};
        if (copied < size) {
            buffer.resize(copied);
            return buffer;
        }
        // Truncated: the result filled the whole buffer.
        if (size >= max_path_chars) return {};
        buffer.assign(static_cast<std::size_t>(size) * 2, L'\0');
    }
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (valid()) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

}  // namespace platform::win32
