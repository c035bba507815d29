#include "common/clock.hpp"

#include <ctime>
#include <cstdio>

LocalTime system_local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The C runtime keeps the time zone it read first; read it again each time, so that a
    // change of zone (travel, the user's setting, daylight rules) counts from the next
    // reading on, without a restart. Without TZ in the environment the C library looks at
    // /etc/localtime again only when that file has changed, and Windows asks the system.
#ifdef _WIN32
    _tzset();
    localtime_s(&tm, &now);
#else
    tzset();
    localtime_r(&now, &tm);
#endif
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<std::string> format_time(const LocalTime& t, std::string_view pattern) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    char buffer[16];
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (++i == pattern.size()) return std::nullopt;
        bool no_pad = false;
        if (pattern[i] == '#') {
            no_pad = true;
            if (++i == pattern.size()) return std::nullopt;
        }
        const auto two_digits = [&](int value) {
            std::snprintf(buffer, sizeof buffer, no_pad ? "%d" : "%02d", value);
        };
        switch (pattern[i]) {
            case 'Y': std::snprintf(buffer, sizeof buffer, "%04d", t.year); break;
            case 'm': two_digits(t.month); break;
            case 'd': two_digits(t.day); break;
            case 'H': two_digits(t.hour); break;
            case 'M': two_digits(t.minute); break;
            case 'S': two_digits(t.second); break;
            case 'b':
                if (t.month < 1 || t.month > 12) return std::nullopt;
                std::snprintf(buffer, sizeof buffer, "%s", kMonths[t.month - 1]);
                break;
            case '%': std::snprintf(buffer, sizeof buffer, "%%"); break;
            default: return std::nullopt;
        }
        out += buffer;
    }
    return out;
}
