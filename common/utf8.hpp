// Small UTF-8 helpers: the programs keep every text as UTF-8 and must survive any bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Decodes the code point at `pos` and advances `pos` past it. An invalid, overlong or
// truncated sequence, or an encoded surrogate, gives nullopt and advances by one byte.
std::optional<char32_t> next(std::string_view text, std::size_t& pos);

bool is_valid(std::string_view text);

void append(std::string& out, char32_t code_point);

// Each invalid byte sequence becomes U+FFFD; valid text is returned unchanged.
std::string sanitize(std::string_view text);

}  // namespace utf8
