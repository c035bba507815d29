/*
 * Does calendar arithmetic by turning a date into a count of days since 1970-01-01 with
 * std::chrono, stepping in that count and turning it back. to_sys and from_sys are the two
 * conversions, and day steps, differences and weekdays go through them. Month steps work on year
 * and month alone. Text is made by format_time and read by a strict parser.
 */
#include "viewer/model/date.hpp"

#include <chrono>
#include <cstdio>

namespace {

// The month must be 1 to 12. A day past the month's end runs on into the next month: 30 February
// 2023 counts as 2 March.
std::chrono::sys_days to_sys(const Date& d) {
    return std::chrono::sys_days(std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
                                 std::chrono::day{static_cast<unsigned>(d.day)});
}

Date from_sys(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd(days);
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

Date date_of(const LocalTime& time) { return {time.year, time.month, time.day}; }

long day_number(const Date& date) { return to_sys(date).time_since_epoch().count(); }

Date date_from_day_number(long days) { return from_sys(std::chrono::sys_days(std::chrono::days(days))); }

Date add_days(const Date& date, long days) { return from_sys(to_sys(date) + std::chrono::days(days)); }

Date add_months(const Date& date, int months) {
    using namespace std::chrono;
    // The sum carries into the year: 30 November 2023 plus 3 months is February 2024, whose last
    // day then clamps the 30 to 29.
    const year_month ym = year{date.year} / month{static_cast<unsigned>(date.month)} + std::chrono::months{months};
    const int last_day = static_cast<int>(static_cast<unsigned>((ym / last).day()));
    return {static_cast<int>(ym.year()), static_cast<int>(static_cast<unsigned>(ym.month())),
            date.day < last_day ? date.day : last_day};
}

long days_between(const Date& a, const Date& b) { return day_number(b) - day_number(a); }

int weekday(const Date& date) {
    // ISO numbering: Monday 1 … Sunday 7.
    return static_cast<int>(std::chrono::weekday(to_sys(date)).iso_encoding()) - 1;
}

std::optional<std::string> format_date(const Date& date, std::string_view pattern) {
    return format_time(LocalTime{date.year, date.month, date.day}, pattern);
}

std::optional<Date> parse_iso_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::pair<std::size_t, std::size_t> spans[] = {{0, 4}, {5, 2}, {8, 2}};
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = spans[p].first; i < spans[p].first + spans[p].second; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    const std::chrono::year_month_day ymd(std::chrono::year{parts[0]}, std::chrono::month{static_cast<unsigned>(parts[1])},
                                          std::chrono::day{static_cast<unsigned>(parts[2])});
    // Digits alone let 2023-02-29 through; ok() refuses it, while 2024-02-29 passes.
    if (!ymd.ok()) return std::nullopt;
    return Date{parts[0], parts[1], parts[2]};
}
