#include "common/clock.hpp"

#include <ctime>
#include <cstdio>

LocalTime system_local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string format_local_time(const LocalTime& t, std::string_view pattern) {
    std::string out;
    const auto number = [&](int value, int width) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        out += buffer;
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        switch (pattern[++i]) {
            case 'Y': number(t.year, 4); break;
            case 'm': number(t.month, 2); break;
            case 'd': number(t.day, 2); break;
            case 'H': number(t.hour, 2); break;
            case 'M': number(t.minute, 2); break;
            case 'S': number(t.second, 2); break;
            case '%': out += '%'; break;
            default: out += '%', out += pattern[i]; break;
        }
    }
    return out;
}
