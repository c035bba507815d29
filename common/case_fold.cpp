/*
 * Lower-cases pure ASCII text byte by byte, untouched by the C locale, and hands text with any
 * byte from 0x80 up to utf8proc after repairing it.
 */
#include "common/case_fold.hpp"

#include "platform/utf8.hpp"

#include <utf8proc.h>

#include <cstdlib>

std::string casefold(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        std::string out(text);
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const std::string valid = utf8::sanitize(text);
    utf8proc_uint8_t* folded = nullptr;
    const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                                static_cast<utf8proc_ssize_t>(valid.size()), &folded, UTF8PROC_CASEFOLD);
    // A negative count is utf8proc's error code; the repaired text then goes back unfolded.
    // Otherwise the library malloc'ed the buffer, hence the free.
    if (n < 0) return valid;
    std::string out(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(n));
    std::free(folded);
    return out;
}
