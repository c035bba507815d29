// UTF-8 helpers for every part of the programs: texts are kept as UTF-8 and must survive
// any bytes, whether they come from a data file, a window title or a desktop file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Decodes the code point at `pos` and advances `pos` past it. An ill-formed sequence
// (overlong, encoded surrogate, past U+10FFFF, cut off, or a stray byte) gives nullopt
// and advances past its maximal invalid subpart, the bytes a browser's decoder drops as one.
std::optional<char32_t> next(std::string_view text, std::size_t& pos);

// True when `text` is well-formed UTF-8.
bool is_valid(std::string_view text);

// True for the values UTF-8 can encode: up to U+10FFFF, surrogates excluded.
constexpr bool is_scalar_value(char32_t code_point) {
    return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// Appends the UTF-8 form of `code_point`, which must be a scalar value.
void append(std::string& out, char32_t code_point);

// `text` with every ill-formed part replaced by U+FFFD, one per maximal invalid subpart
// (the same count a browser's decoder gives); valid text is returned unchanged.
std::string sanitize(std::string_view text);

// Each byte taken as ISO 8859-1, the encoding of the X STRING type.
std::string latin1_to_utf8(std::string_view text);

}  // namespace utf8
