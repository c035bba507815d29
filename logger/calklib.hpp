// The logger's file helpers: its plain read and write of the binary day file, the text
// day file's line, and the cleaning of titles.
#pragma once

#include "common/clock.hpp"
#include "common/value.hpp"

#include <string>
#include <string_view>

namespace calklib {

// Today's binary day file: an empty mapping when it is missing, unreadable, undecodable
// or not a day of records.
Value read_binaryfile(std::string_view path);

// Replaces the whole file; false when it cannot be written (the caller ends the sample).
bool write_binaryfile(std::string_view path, const Value& value);

// Appends one line per entry of `records` (stamp to record) to the text day file:
// stamp, ",", exe, ",", title, CR LF, in the system code page. Failures lose the line.
void logdata_to_txt(std::string_view path, const Value& records);

// The text without the characters that code page 932 cannot represent (and without
// any invalid byte sequence); every other character is kept as it was.
std::string encord_check(std::string_view text);

// The local date (or time) of `now` in the given pattern.
std::string today_str(std::string_view pattern = "%Y%m%d", const LocalTime& now = system_local_time());

}  // namespace calklib
