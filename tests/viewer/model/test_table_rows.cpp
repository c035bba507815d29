/*
 * Checks how the samples of each day are joined into the rows of the detailed table. Cases are
 * written as plain literals, which make_table turns into table data with interned texts;
 * tabledata_calk then makes the rows, and briefs cuts them down to the columns a case is about.
 * Following samples of one window share a row and add up their time, while a gap, a clock set back
 * or a new day starts another. The break flag marks the last row of a stretch in one application,
 * which is what a summed view needs to find its groups.
 */
#include "viewer/model/table_rows.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One sample; exe and path follow the app unless given.
struct Sample {
    // Kept as free text and not checked here, so a case can hand in a malformed or empty stamp.
    const char* stamp;
    const char* app;
    const char* title;
    // In seconds. The default of 60 makes each plain sample count as 1.0 minute in the expected
    // rows.
    std::int32_t timespan = 60;
    // Null means the application name with ".exe" added, so "B" gives "B.exe".
    const char* exe = nullptr;
    // Null means the executable placed under C:\Apps, so a sample that sets only exe also gets
    // another path.
    const char* path = nullptr;
};

// The samples may be empty; such a day still gets its entry in the table.
struct Day {
    const char* date;
    std::vector<Sample> samples;
};

TableData make_table(const std::vector<Day>& days) {
    TableData data;
    auto& pool = *data.texts;
    for (const auto& day : days) {
        auto& table_day = data.days.emplace_back();
        table_day.date = day.date;
        for (const auto& s : day.samples) {
            const std::string app = s.app;
            const std::string exe = s.exe ? s.exe : app + ".exe";
            const std::string path = s.path ? s.path : "C:\\Apps\\" + exe;
            // The record takes path, executable, title, application and seconds in this order,
            // unlike the order in Sample. Four of these are interned texts, so a swapped pair
            // could go unnoticed by the compiler.
            table_day.records.push_back(
                {pool.intern(s.stamp),
                 {pool.intern(path), pool.intern(exe), pool.intern(s.title), pool.intern(app), s.timespan}});
        }
    }
    return data;
}

// The columns a case is about: start, application, title, minutes, break flag.
using Brief = std::array<std::string, 5>;

std::vector<Brief> briefs(const std::vector<TableRow>& rows) {
    std::vector<Brief> out;
    for (const auto& row : rows) {
        const auto r = row_texts(row);
        // Indexes 0, 5 and 6, the date, executable and path, are dropped. Cases that differ only
        // there show up as separate rows that look alike.
        out.push_back({r[1], r[2], r[3], r[4], r[7]});
    }
    return out;
}

}  // namespace

TEST(TableRows, RowsOfOneDay) {
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        std::vector<Brief> expected;
    };
    // Two samples stay in one row while title, application, executable and path agree and the
    // second starts no more than 1.5 times the first one's timespan later: after 60 seconds, 90
    // still joins and 91 does not. The flag is True before a gap, a step back in time, another
    // application or the end, and False when only the title, executable or path changes. A
    // malformed stamp keeps its text but counts as 0 seconds, so "bad" joins 00:01:00 for 2.0
    // minutes, and the empty stamp after it is a step back.
    const Case cases[] = {
        {"one sample", {{"09:00:00", "A", "a"}}, {{"09:00:00", "A", "a", "1.0  ", "True"}}},
        {"three in a row",
         {{"09:00:00", "A", "a"}, {"09:01:00", "A", "a"}, {"09:02:00", "A", "a"}},
         {{"09:00:00", "A", "a", "3.0  ", "True"}}},
        {"another application",
         {{"09:00:00", "A", "a"}, {"09:01:00", "A", "a"}, {"09:02:00", "B", "b"}},
         {{"09:00:00", "A", "a", "2.0  ", "True"}, {"09:02:00", "B", "b", "1.0  ", "True"}}},
        {"another title of the same application",
         {{"09:00:00", "A", "a"}, {"09:01:00", "A", "a2"}},
         {{"09:00:00", "A", "a", "1.0  ", "False"}, {"09:01:00", "A", "a2", "1.0  ", "True"}}},
        {"back and forth",
         {{"09:00:00", "A", "a"}, {"09:01:00", "A", "a2"}, {"09:02:00", "A", "a"}, {"09:03:00", "B", "b"},
          {"09:04:00", "A", "a"}},
         {{"09:00:00", "A", "a", "1.0  ", "False"},
          {"09:01:00", "A", "a2", "1.0  ", "False"},
          {"09:02:00", "A", "a", "1.0  ", "True"},
          {"09:03:00", "B", "b", "1.0  ", "True"},
          {"09:04:00", "A", "a", "1.0  ", "True"}}},
        {"a gap in one window",
         {{"09:00:00", "A", "a"}, {"09:05:00", "A", "a"}, {"09:06:00", "A", "a"}},
         {{"09:00:00", "A", "a", "1.0  ", "True"}, {"09:05:00", "A", "a", "2.0  ", "True"}}},
        {"a gap before another title",
         {{"09:00:00", "A", "a"}, {"09:05:00", "A", "a2"}},
         {{"09:00:00", "A", "a", "1.0  ", "True"}, {"09:05:00", "A", "a2", "1.0  ", "True"}}},
        {"late evening gap",
         {{"23:50:00", "A", "a"}, {"23:58:00", "A", "a"}},
         {{"23:50:00", "A", "a", "1.0  ", "True"}, {"23:58:00", "A", "a", "1.0  ", "True"}}},
        {"90 s after a 60 s sample is no gap",
         {{"09:00:00", "A", "a"}, {"09:01:30", "A", "a"}},
         {{"09:00:00", "A", "a", "2.0  ", "True"}}},
        {"91 s after a 60 s sample is a gap",
         {{"09:00:00", "A", "a"}, {"09:01:31", "A", "a"}},
         {{"09:00:00", "A", "a", "1.0  ", "True"}, {"09:01:31", "A", "a", "1.0  ", "True"}}},
        // The allowance comes from the sample just before: 135 s is 1.5 × 90.
        {"after a 90 s sample 135 s is no gap",
         {{"09:00:00", "A", "a", 60}, {"09:01:00", "A", "a", 90}, {"09:03:15", "A", "a", 60}},
         {{"09:00:00", "A", "a", "3.5  ", "True"}}},
        {"after a 90 s sample 136 s is a gap",
         {{"09:00:00", "A", "a", 60}, {"09:01:00", "A", "a", 90}, {"09:03:16", "A", "a", 60}},
         {{"09:00:00", "A", "a", "2.5  ", "True"}, {"09:03:16", "A", "a", "1.0  ", "True"}}},
        {"clock set back",
         {{"09:05:00", "A", "a"}, {"09:01:00", "A", "a"}},
         {{"09:05:00", "A", "a", "1.0  ", "True"}, {"09:01:00", "A", "a", "1.0  ", "True"}}},
        {"another executable of the same name and title",
         {{"09:00:00", "A", "a", 60, "a.exe", "C:\\a.exe"}, {"09:01:00", "A", "a", 60, "b.exe", "C:\\a.exe"}},
         {{"09:00:00", "A", "a", "1.0  ", "False"}, {"09:01:00", "A", "a", "1.0  ", "True"}}},
        {"another path of the same executable",
         {{"09:00:00", "A", "a", 60, "a.exe", "C:\\1\\a.exe"}, {"09:01:00", "A", "a", 60, "a.exe", "D:\\2\\a.exe"}},
         {{"09:00:00", "A", "a", "1.0  ", "False"}, {"09:01:00", "A", "a", "1.0  ", "True"}}},
        {"a stamp of another form counts as midnight",
         {{"bad", "A", "a"}, {"00:01:00", "A", "a"}, {"", "A", "a"}},
         {{"bad", "A", "a", "2.0  ", "True"}, {"", "A", "a", "1.0  ", "True"}}},
    };
    // Each case is a day of its own, so the last row always closes its group with True.
    for (const auto& c : cases)
        EXPECT_EQ(briefs(tabledata_calk(make_table({{"2024/05/01", c.samples}}))), c.expected) << c.what;
}

TEST(TableRows, MinutesHaveOneDecimalRoundedHalfToEven) {
    struct Case {
        std::int32_t seconds;
        const char* expected;
    };
    // 15 and 45 seconds are 0.25 and 0.75 minutes, exact ties that go to the even digit: 0.2 and
    // 0.8. 3 seconds are 0.05, which as a double lies slightly above the tie and so gives 0.1. The
    // two trailing spaces are added whatever the length, as 100.0 shows.
    const Case cases[] = {{90, "1.5  "}, {15, "0.2  "}, {45, "0.8  "}, {3, "0.1  "}, {0, "0.0  "}, {6000, "100.0  "}};
    for (const auto& c : cases) {
        const auto rows = tabledata_calk(make_table({{"2024/05/01", {{"09:00:00", "A", "a", c.seconds}}}}));
        ASSERT_EQ(rows.size(), 1u) << c.seconds;
        EXPECT_EQ(row_texts(rows[0])[4], c.expected) << c.seconds;
    }
}

TEST(TableRows, EveryColumnAndDayBoundaries) {
    // From 23:59:00 to midnight is only 60 seconds, which would be no gap within a day. The change
    // of day alone ends the row and sets its break flag, and the two empty days between add
    // nothing.
    const auto rows = tabledata_calk(make_table({
        {"2024/05/01", {{"23:58:00", "エディタ", "メモ - エディタ", 60, "editor.exe", "C:\\Tools\\editor.exe"},
                        {"23:59:00", "エディタ", "メモ - エディタ", 60, "editor.exe", "C:\\Tools\\editor.exe"}}},
        {"2024/05/02", {}},
        {"2024/05/03", {}},
        // The same window right after midnight of the next day with samples: a new row.
        {"2024/05/04", {{"00:00:00", "エディタ", "メモ - エディタ", 60, "editor.exe", "C:\\Tools\\editor.exe"},
                        {"00:01:00", "B", "b"}}},
    }));
    const std::vector<TableRow> expected = {
        {"2024/05/01", "23:58:00", "エディタ", "メモ - エディタ", 2.0, "editor.exe", "C:\\Tools\\editor.exe", true},
        {"2024/05/04", "00:00:00", "エディタ", "メモ - エディタ", 1.0, "editor.exe", "C:\\Tools\\editor.exe", true},
        {"2024/05/04", "00:01:00", "B", "b", 1.0, "B.exe", "C:\\Apps\\B.exe", true},
    };
    // Compares whole rows, so the executable, the path and the date are covered here, which the
    // shortened rows of the other cases leave out.
    EXPECT_EQ(rows, expected);
    // The text form has eight entries in the order of the fields, with the minutes padded and the
    // flag written as a word.
    EXPECT_EQ(row_texts(rows[0]), (std::array<std::string, 8>{"2024/05/01", "23:58:00", "エディタ", "メモ - エディタ",
                                                              "2.0  ", "editor.exe", "C:\\Tools\\editor.exe", "True"}));
}

TEST(TableRows, NoDaysOrOnlyEmptyDaysGiveNoRows) {
    // A table with no day at all and one whose days hold no samples must both pass through without
    // touching a first or last sample.
    EXPECT_TRUE(tabledata_calk(TableData{}).empty());
    EXPECT_TRUE(tabledata_calk(make_table({{"2024/05/01", {}}, {"2024/05/02", {}}})).empty());
}
