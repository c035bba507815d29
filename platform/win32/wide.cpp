// Conversions between UTF-8 and UTF-16 for the Windows platform files.
#include "platform/win32/wide.hpp"

#include "platform/utf8.hpp"

#include <climits>
#include <cstdint>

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
    // Our own loop rather than WideCharToMultiByte: what that does with an unpaired
    // surrogate has differed between systems (some give its three bytes, which no reader
    // of ours takes), and a file name or title may hold one.
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(in[i]));
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size()) {
            const auto low = static_cast<char32_t>(static_cast<std::uint16_t>(in[i + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        utf8::append(out, utf8::is_scalar_value(cp) ? cp : U'\uFFFD');
    }
    return out;
}

}  // namespace platform::win32
