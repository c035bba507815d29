// Text in code pages on Windows: exact conversion without best-fit substitutes, code page
// 932, and lines appended in the system's code page.
#include "platform/platform.hpp"
#include "platform/utf8.hpp"
#include "platform/win32/codepage.hpp"
#include "platform/win32/wide.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

using win32::Handle;
using win32::utf8_to_wide;

namespace {


bool is_surrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A low half met here has no high half before it, because a complete pair is stepped over as a
// whole. D83D DE00 passes, while DE00 alone, or D83D at the end of the text, does not.
bool has_unpaired_surrogate(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (!is_surrogate(c)) continue;
        const bool high = c <= 0xDBFF;
        if (!high || i + 1 == text.size() || !(text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF))
            return true;
        ++i;
    }
    return false;
}

}  // namespace

// Works in two passes, one to learn the size and one to convert. The result is built in a local
// string and moved to `bytes` only after both passes succeed, so a caller never sees a partial
// conversion.
bool win32_encode_exact(unsigned codepage, std::wstring_view text, std::string& bytes) {
    bytes.clear();
    try {
        // The system call treats a length of zero as an error, so empty text has to succeed before
        // reaching it.
        if (text.empty()) return true;
        if (text.size() > static_cast<std::size_t>(INT_MAX) || has_unpaired_surrogate(text))
            return false;
        // CP_ACP is resolved to the real number first, because the system's code page can itself
        // be UTF-8 and the flags below depend on knowing that.
        const UINT cp = codepage == CP_ACP ? GetACP() : codepage;
        // UTF-8 and UTF-7 reject the used-default flag; they represent every paired text.
        const bool unicode_cp = cp == CP_UTF8 || cp == CP_UTF7;
        // Without WC_NO_BEST_FIT_CHARS a character missing from the code page could become a
        // lookalike without setting the used-default flag, and the loss would go unnoticed.
        const DWORD flags = cp == CP_UTF8 ? WC_ERR_INVALID_CHARS
                            : unicode_cp  ? 0
                                          : WC_NO_BEST_FIT_CHARS;
        BOOL used_default = FALSE;
        BOOL* used_default_arg = unicode_cp ? nullptr : &used_default;
        const int len = static_cast<int>(text.size());
        const int n = WideCharToMultiByte(cp, flags, text.data(), len, nullptr, 0, nullptr,
                                          used_default_arg);
        if (n <= 0 || used_default) return false;
        std::string out(static_cast<std::size_t>(n), '\0');
        if (WideCharToMultiByte(cp, flags, text.data(), len, out.data(), n, nullptr,
                                used_default_arg) != n ||
            used_default)
            return false;
        bytes = std::move(out);
        return true;
    } catch (...) {
        bytes.clear();
        return false;
    }
}

// Tries the conversion and keeps only its verdict. Surrogate values and those past U+10FFFF are
// turned away first, as they have no valid UTF-16 form.
bool cp932_representable(char32_t code_point) {
    if (!utf8::is_scalar_value(code_point)) return false;
    wchar_t units[2];
    std::size_t count = 1;
    if (code_point >= 0x10000) {
        // A wchar_t holds 16 bits here, so higher code points need a pair: U+1F600 gives v = F600,
        // then D83D and DE00.
        const char32_t v = code_point - 0x10000;
        units[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<wchar_t>(code_point);
    }
    std::string bytes;
    return win32_encode_exact(932, std::wstring_view(units, count), bytes);
}

// The line is converted before the file is opened, so one that the code page cannot hold exactly
// neither creates the file nor changes it.
bool append_line_system_codepage(const std::string& path, const std::string& line) {
    try {
        std::wstring wpath, wline;
        if (path.empty() || !utf8_to_wide(path, wpath) || !utf8_to_wide(line, wline)) return false;
        std::string bytes;
        if (!win32_encode_exact(CP_ACP, wline, bytes)) return false;
        bytes += "\r\n";
        // Append-only access: every write lands at the end, even with another writer.
        // OPEN_ALWAYS creates the file but never its folder.
        Handle file(CreateFileW(wpath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) return false;
        DWORD written = 0;
        // Text and line ending go out in one call, so they are not two separate appends that
        // another writer could come between. A short write returns false, but the bytes already
        // written stay in the file.
        return WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                         nullptr) &&
               written == bytes.size();
    } catch (...) {
        return false;
    }
}

// Empty input gives an empty string, not nullopt, which is kept for input that cannot be read; the
// system call would reject a length of zero.
std::optional<std::string> system_codepage_to_utf8(std::string_view bytes) {
    try {
        if (bytes.empty()) return std::string();
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
        const UINT cp = GetACP();
        // Strict: a byte that is no character of the code page makes the text unreadable
        // instead of silently becoming something else.
        const int len = static_cast<int>(bytes.size());
        const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), len, nullptr, 0);
        if (n <= 0) return std::nullopt;
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        // The second pass must produce exactly the count the first one announced, since `wide` was
        // sized by it.
        if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), len, wide.data(), n) != n)
            return std::nullopt;
        return win32::wide_to_utf8(wide);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
