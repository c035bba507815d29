// The logger's away option, kept in dat/idleset.dat: after how many minutes without
// input the logger stops recording, or off. The viewer writes it, the logger reads it at
// every tick.
#pragma once

#include "common/file_names.hpp"
#include "common/value.hpp"

#include <cstdint>
#include <string_view>

namespace idleset {

inline constexpr int MINUTES_MIN = 1;
inline constexpr int MINUTES_MAX = 60;
inline constexpr int OFF = 0;
inline constexpr std::uintmax_t MAX_BYTES = 9;  // the longest MessagePack integer

// True when `value` is a stored setting that turns the option on: an integer from
// MINUTES_MIN to MINUTES_MAX.
bool is_on(const Value& value);

// The minutes stored at `path`, or OFF for a missing file, 0, a number out of range, a
// value of another kind or damaged bytes (a file longer than MAX_BYTES among them).
// Reads only: a damaged file stays as it is, and the store keeps its bytes beside it
// before the viewer's next write replaces them.
int read_minutes(std::string_view path);

// The value that stores `minutes` (OFF or a number in range; anything else is stored as
// OFF).
Value minutes_value(int minutes);

}  // namespace idleset
