// "Now" comes from one injectable clock, so that tests and tools can fix the date.
#pragma once

#include <functional>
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

// Formats with the strftime-style fields %Y, %m, %d, %H, %M, %S and %%; other characters
// are copied. Independent of the C locale.
std::string format_local_time(const LocalTime& time, std::string_view pattern);
