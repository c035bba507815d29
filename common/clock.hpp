// "Now" comes from one injectable clock, so that tests and tools can fix the date.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using Clock = std::function<LocalTime()>;

// The local wall-clock time of this machine.
LocalTime system_local_time();

// The one formatter of dates and times, for file names, stamps and labels alike. Fields
// in the style of strftime: %Y, %m, %d, %H, %M, %S, %#m and %#d (no leading zero), %b (Jan
// to Dec) and %%; other characters are copied. Independent of the C locale. An unknown
// field, or a % that ends the pattern, gives no text at all: half a file name names some
// other file.
std::optional<std::string> format_time(const LocalTime& time, std::string_view pattern);
