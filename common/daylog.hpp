// One day's samples: a mapping from time stamp "%H:%M:%S" to a record of four keys,
// in sampling order. The logger writes it; the viewer reads it.
#pragma once

#include "common/value.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace daylog {

inline constexpr const char* KEY_PATH = "path";
inline constexpr const char* KEY_EXE = "exe";
inline constexpr const char* KEY_TITLE = "title";
inline constexpr const char* KEY_TIMESPAN = "timespan";

// The last component of an executable path (after its last "\" or "/").
std::string exe_of(std::string_view path);

Value make_log_record(std::string_view path, std::string_view exe, std::string_view title,
                      std::int64_t timespan);

// Exactly the four keys with text, text, text and integer values.
bool is_log_record(const Value& value);

// A mapping whose every value is a record.
bool is_day_log(const Value& value);

}  // namespace daylog
