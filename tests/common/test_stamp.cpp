// A record's stamp read as a second of the day: the repeated-stamp check and the table's
// gaps rest on it.
#include "common/daylog.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(StampSeconds, OnlyAWellFormedTimeOfDayGivesItsSecond) {
    struct Case {
        std::string stamp;
        int seconds;
    };
    const Case cases[] = {
        {"00:00:00", 0},
        {"00:00:01", 1},
        {"09:05:07", 9 * 3600 + 5 * 60 + 7},
        {"12:34:56", 12 * 3600 + 34 * 60 + 56},
        {"23:59:59", 86'399},
        {"24:00:00", -1},
        {"29:00:00", -1},
        {"12:60:00", -1},
        {"12:00:60", -1},
        {"99:99:99", -1},
        {"12-34-56", -1},
        {"12:34:5", -1},
        {"12:34:567", -1},
        {"", -1},
        {"1:02:03 ", -1},
        {"12:3a:56", -1},
        {"12:34:5/", -1},   // '/' sits just below '0'
        {"12:34::6", -1},   // ':' sits just above '9'
        {"12::4:56", -1},
        {"１２:34:56", -1},  // full-width digits
        {std::string("12:34:5\xB6", 8), -1},
        {std::string("\x81" "2:34:56", 8), -1},
        {std::string("12\0" "34:56", 8), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(daylog::stamp_seconds(c.stamp), c.seconds) << '"' << c.stamp << '"';
}
