// Conversions between UTF-8 and UTF-16 for the Windows platform files.
#include "platform/win32/wide.hpp"

#include <climits>

namespace platform::win32 {

bool utf8_to_wide(std::string_view in, std::wstring& out) {
    out.clear();
    if (in.empty()) return true;
    if (in.size() > static_cast<std::size_t>(INT_MAX)) return false;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(),
                                      static_cast<int>(in.size()), nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(),
                               static_cast<int>(in.size()), out.data(), n) == n;
}

std::string wide_to_utf8(std::wstring_view in) {
    if (in.empty() || in.size() > static_cast<std::size_t>(INT_MAX)) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, in.data(), static_cast<int>(in.size()), out.data(), n,
                            nullptr, nullptr) != n)
        return {};
    return out;
}

}  // namespace platform::win32
