// The value model of the binary data files and its byte form.
//
// A value is text, integer, decimal number, list, or a mapping from text to values that
// keeps insertion order. On disk it is standard MessagePack: a mapping is a map in
// insertion order with str keys, text is str, an integer is an int, a decimal number is
// always a float 64 (never shortened to float 32), a list is an array.
//
// The encoder and decoder are our own rather than the JSON library's MessagePack codec,
// because that codec writes a decimal that fits as float 32, and its reader has no depth
// limit for a hostile file's nesting.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

using Value = nlohmann::ordered_json;

namespace value_codec {

// Deeper nesting than this is refused on reading: no file of ours comes near it, and a
// hostile file must not be able to exhaust the stack.
inline constexpr int MAX_DEPTH = 64;

std::string encode_value(const Value& value);

// The one value in `bytes`, or nullopt when the bytes are not exactly one well-formed
// value of the model (truncated, trailing bytes, invalid UTF-8 text, non-text keys,
// binary or extension types, too deep). Never throws.
std::optional<Value> decode_value(std::string_view bytes);

}  // namespace value_codec
