// UTF-8 checks shared by the Linux platform files.
#pragma once

#include <string>
#include <string_view>

namespace platform::x11 {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF, no cut-off sequence.
bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed part replaced by U+FFFD, one per maximal invalid subpart
// (the same count a browser's decoder gives).
std::string sanitize_utf8(std::string_view text);

// Each byte taken as ISO 8859-1, the encoding of the X STRING type.
std::string latin1_to_utf8(std::string_view text);

// The UTF-8 form of a scalar value; empty for surrogates and values past U+10FFFF.
std::string encode_utf8(char32_t code_point);

}  // namespace platform::x11
