// The one date and time formatter: file names, stamps and labels.
#include "common/clock.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(FormatTime, FieldsPadAsAskedAndAnUnknownFieldGivesNoText) {
    const LocalTime t{2024, 3, 5, 7, 8, 9};
    struct Case {
        const char* pattern;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"%Y%m%d-log_bin", "20240305-log_bin"},
        {"%H:%M:%S", "07:08:09"},
        {"%H%M%S", "070809"},
        {"%#m/%#d", "3/5"},
        {"%b", "Mar"},
        {"100%% %Y", "100% 2024"},
        {"", ""},
        {"C:\\log\\%Y", "C:\\log\\2024"},
        {"%q", std::nullopt},
        {"%Y%", std::nullopt},
        {"%#", std::nullopt},
        {"%#Y", "2024"},
        {"ファイル%d", "ファイル05"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_time(t, c.pattern), c.text) << '"' << c.pattern << '"';
    EXPECT_EQ(format_time({33, 12, 31, 23, 59, 59}, "%Y-%b-%d %H:%M:%S"), "0033-Dec-31 23:59:59");
    EXPECT_EQ(format_time({2024, 13, 1}, "%b"), std::nullopt) << "no month has that name";
}
