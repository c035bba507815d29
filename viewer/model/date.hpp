// Calendar dates for the report model: day and month steps, and the label formats the
// reports use. Independent of the C locale and of the time zone.
#pragma once

#include "common/clock.hpp"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31

    auto operator<=>(const Date&) const = default;
};

Date date_of(const LocalTime& time);

// Days since 1970-01-01 and back.
long day_number(const Date& date);
Date date_from_day_number(long days);

Date add_days(const Date& date, long days);
// Moves by whole months; the day is kept where the target month has it, else clamped.
Date add_months(const Date& date, int months);
// b - a, in days.
long days_between(const Date& a, const Date& b);
// 0 for Monday to 6 for Sunday.
int weekday(const Date& date);

// format_time's fields on the date, at midnight; an unknown field gives nullopt.
std::optional<std::string> format_date(const Date& date, std::string_view pattern);

// "YYYY-MM-DD"; nullopt for anything else or an impossible date.
std::optional<Date> parse_iso_date(std::string_view text);
