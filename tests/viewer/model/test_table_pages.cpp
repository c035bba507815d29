// The timestamp table's views and pages, without a window.
#include "viewer/model/table_pages.hpp"
#include "viewer/model/table_copy.hpp"

#include "tests/viewer/model/model_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The title is made from the time, so a test can tell from it which row a result was taken from.
// The application name also serves as executable and as the end of the path.
TableRow row(const std::string& date, const std::string& time, const std::string& app, double minutes, bool breaks) {
    return {date, time, app, "T " + time, minutes, app, "C:\\" + app, breaks};
}

// Builds a single day from stamp and seconds pairs. The texts are interned in the pool that
// belongs to the returned table, so the records and their pool travel together.
TableData one_day(const std::vector<std::pair<std::string, std::int64_t>>& samples) {
    TableData data;
    TextPool& texts = *data.texts;
    data.days.push_back({"2024/01/09", {}});
    for (const auto& [stamp, seconds] : samples) {
        StampedRecord s;
        s.stamp = texts.intern(stamp);
        s.record.app = texts.intern("a");
        s.record.exe = texts.intern("a.exe");
        s.record.path = texts.intern("C:\\a.exe");
        s.record.title = texts.intern("t " + stamp);  // each sample its own row, one group
        s.record.timespan = seconds;
        data.days.back().records.push_back(s);
    }
    return data;
}

}  // namespace

TEST(TableLogic, SimpleRowsSumEachGroupUpToItsBreakFlag) {
    // Groups end at the break flag, not at a change of name: "a" forms the first group (1.0 + 2.5
    // = 3.5) and again the third (4.0 + 1.0 = 5.0), and the two are not merged.
    const std::vector<TableRow> detailed = {
        row("2024/01/09", "09:00:00", "a", 1.0, false), row("2024/01/09", "09:01:00", "a", 2.5, true),
        row("2024/01/09", "09:04:00", "b", 0.3, true),  row("2024/01/09", "09:05:00", "a", 4.0, false),
        row("2024/01/09", "09:09:00", "a", 1.0, true),  row("2024/01/09", "09:10:00", "c", 9.0, false),
    };
    const auto simple = easy_rows(detailed);
    // The loop below indexes three rows, so a wrong count has to end the test here.
    ASSERT_EQ(simple.size(), 3u) << "the trailing row without a break flag is left out";
    const std::pair<const char*, const char*> expect[] = {{"09:00:00", "3.5  "}, {"09:04:00", "0.3  "}, {"09:05:00", "5.0  "}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(simple[i].start, expect[i].first) << i;
        // Index 4 is the minutes column. Its text has one decimal and two trailing spaces, which
        // belong to the value and must be matched.
        EXPECT_EQ(row_texts(simple[i])[4], expect[i].second) << i;
        EXPECT_EQ(simple[i].title, "T " + std::string(expect[i].first)) << "the group's first row is the model";
    }
}

TEST(TableLogic, RowNumberIsTheLastRowNotLaterThanTheMoment) {
    const std::vector<TableRow> rows = {row("2024/01/08", "23:00:00", "a", 1.0, true),
                                        row("2024/01/09", "09:00:00", "a", 1.0, true),
                                        row("2024/01/09", "10:00:00", "a", 1.0, true)};
    // The moment is compared by date and time together. At 09:59:59 row 1 still applies, and row 2
    // starts exactly at 10:00:00. A moment before the first row gives 0 as well.
    const struct {
        const char* date;
        const char* time;
        int expect;
    } cases[] = {{"2024/01/08", "22:59:59", 0}, {"2024/01/08", "23:00:00", 0}, {"2024/01/09", "08:00:00", 0},
                 {"2024/01/09", "09:00:00", 1}, {"2024/01/09", "09:59:59", 1}, {"2024/01/09", "10:00:00", 2},
                 {"2024/01/10", "00:00:00", 2}};
    for (const auto& c : cases) EXPECT_EQ(row_number_calk(rows, c.date, c.time), c.expect) << c.date << " " << c.time;
    // An empty table also gives 0, so the result alone does not prove that a row exists; a caller
    // has to look at the size before using it as an index.
    EXPECT_EQ(row_number_calk({}, "2024/01/09", "10:00:00"), 0);
}

// After the clock was set back a later row can start earlier: the row meant is the last
// one not later than the moment, wherever the rows before it went.
TEST(TableLogic, RowNumberLooksThroughRowsWhoseTimesGoBack) {
    const auto at = [](const char* date, const char* time) { return row(date, time, "a", 1.0, true); };
    // For 09:45 the rows at 09:00 and 09:30 qualify and the 10:00 row between them does not, so
    // the answer is index 2. A search that stops at the first later row, or halves the list as if
    // it were sorted, could miss it.
    const std::vector<TableRow> set_back = {at("2024/01/09", "09:00:00"), at("2024/01/09", "10:00:00"),
                                            at("2024/01/09", "09:30:00"), at("2024/01/09", "11:00:00"),
                                            at("2024/01/10", "00:10:00")};
    // With times that only fall, the last row wins as soon as it qualifies: 09:00 matches row 1
    // exactly, yet the answer is row 2, which began at 08:00.
    const std::vector<TableRow> all_back = {at("2024/01/09", "10:00:00"), at("2024/01/09", "09:00:00"),
                                            at("2024/01/09", "08:00:00")};
    const struct {
        const std::vector<TableRow>* rows;
        const char* date;
        const char* time;
        int expect;
    } cases[] = {
        {&set_back, "2024/01/09", "08:00:00", 0},  // every row later
        {&set_back, "2024/01/09", "09:00:00", 0},
        {&set_back, "2024/01/09", "09:45:00", 2},  // past the later 10:00 row
        {&set_back, "2024/01/09", "10:00:00", 2},
        {&set_back, "2024/01/09", "10:59:59", 2},
        {&set_back, "2024/01/09", "11:00:00", 3},
        {&set_back, "2024/01/10", "00:05:00", 3},
        {&set_back, "2024/01/10", "00:10:00", 4},
        {&all_back, "2024/01/09", "07:00:00", 0},
        {&all_back, "2024/01/09", "08:30:00", 2},
        {&all_back, "2024/01/09", "09:00:00", 2},
        {&all_back, "2024/01/09", "12:00:00", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(row_number_calk(*c.rows, c.date, c.time), c.expect) << c.rows->size() << " rows, " << c.time;
}

TEST(TableLogic, PagingArithmetic) {
    // Pages hold 200 rows, and the last may be shorter. A jump too far stops at the last page that
    // has rows: ten pages on from 0 of 523 lands on 400 to 523, and of 400 on 200 to 400, not on
    // an empty page at 400. Going back stops at 0. When there is no other page to go to, the
    // result is nullopt and not the same page again.
    const struct {
        int st, end, total, pages;
        std::optional<PageRange> expect;
    } cases[] = {
        {0, 200, 523, 1, PageRange{200, 400}},     {200, 400, 523, 1, PageRange{400, 523}},
        {400, 523, 523, 1, std::nullopt},          {0, 200, 523, -1, std::nullopt},
        {0, 200, 523, 10, PageRange{400, 523}},    {0, 200, 400, 10, PageRange{200, 400}},
        {0, 200, 2500, 10, PageRange{2000, 2200}}, {2000, 2200, 2500, -10, PageRange{0, 200}},
        {400, 523, 523, -10, PageRange{0, 200}},   {0, 0, 0, 1, std::nullopt},
        {0, 0, 0, -10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_move({c.st, c.end}, c.total, c.pages), c.expect) << c.st << " " << c.total << " " << c.pages;
    // page_of finds the page that holds a row: row 450 lies in the third page, which starts at 400
    // and is cut at the total of 523. Row 200 already belongs to the second page, and an empty
    // table has the empty page 0 to 0.
    EXPECT_EQ(page_of(0, 523), (PageRange{0, 200}));
    EXPECT_EQ(page_of(450, 523), (PageRange{400, 523}));
    EXPECT_EQ(page_of(200, 523), (PageRange{200, 400}));
    EXPECT_EQ(page_of(0, 0), (PageRange{0, 0}));
}


// The simple view adds up the figures the detailed view shows, not the exact minutes:
// three rows of 20 seconds show 0.3 each and 0.9 together.
TEST(TableLogic, SimpleRowsAddTheShownFigures) {
    // The samples follow each other every 20 seconds, within the gap allowance, and differ only in
    // title. That gives three rows in one group; the exact sum would be a full minute and show as
    // 1.0.
    const auto detailed = tabledata_calk(one_day({{"09:00:00", 20}, {"09:00:20", 20}, {"09:00:40", 20}}));
    ASSERT_EQ(detailed.size(), 3u);
    for (const auto& r : detailed) EXPECT_EQ(row_texts(r)[4], "0.3  ");
    const auto simple = easy_rows(detailed);
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(row_texts(simple[0])[4], "0.9  ");
    // The simple view leaves the title out, so the minutes stand at index 3 here and not at 4.
    EXPECT_EQ(shown_values(simple[0], true)[3], "0.9  ");
}

TEST(TableLogic, ShownValuesAndCopyTextPerView) {
    const std::vector<TableRow> rows = {row("2024/01/09", "09:00:00", "a.exe", 1.0, false),
                                        row("2024/01/09", "09:01:00", "a.exe", 12.5, true)};
    // True selects the simple view with six values, false the detailed one with seven, the title
    // being the extra one. The break flag is in neither.
    EXPECT_EQ(shown_values(rows[1], true),
              (std::vector<std::string>{"2024/01/09", "09:01:00", "a.exe", "12.5  ", "a.exe", "C:\\a.exe"}));
    EXPECT_EQ(shown_values(rows[1], false), (std::vector<std::string>{"2024/01/09", "09:01:00", "a.exe", "T 09:01:00",
                                                                      "12.5  ", "a.exe", "C:\\a.exe"}));
    // The end index is not included: 0 to 2 copies both rows, 1 to 2 only the second, and 1 to 1
    // nothing. Every copied row ends in CR LF, the last one too.
    EXPECT_EQ(page_copy_text(rows, 0, 2, false),
              "2024/01/09\t09:00:00\ta.exe\tT 09:00:00\t1.0  \ta.exe\tC:\\a.exe\r\n"
              "2024/01/09\t09:01:00\ta.exe\tT 09:01:00\t12.5  \ta.exe\tC:\\a.exe\r\n");
    EXPECT_EQ(page_copy_text(rows, 1, 2, true), "2024/01/09\t09:01:00\ta.exe\t12.5  \ta.exe\tC:\\a.exe\r\n");
    EXPECT_EQ(page_copy_text(rows, 1, 1, true), "");
    // The start is shown as the plain offset, without adding one for the reader.
    EXPECT_EQ(range_text(200, 400, 523), "200 - 400 / 523");
}

// A pasted copy is split at TABs into columns and at line breaks into rows: inside a value
// each becomes one space, in a cell, a row and the page alike.
TEST(TableLogic, CopiesTurnTabsAndLineBreaksInsideValuesIntoSpaces) {
    // Replacement goes character by character, so CR LF leaves two spaces, and multi-byte text
    // around a tab is untouched.
    const std::pair<std::string, std::string> cells[] = {
        {"a\tb", "a b"}, {"a\r\nb", "a  b"}, {"\n\r\t", "   "}, {"日本語\tタイトル", "日本語 タイトル"},
        {"plain - Title, \"quoted\"", "plain - Title, \"quoted\""}, {"", ""},
    };
    for (const auto& [in, out] : cells) EXPECT_EQ(copy_cell(in), out) << in;
    // The TAB between the cells is added after each cell was cleaned, so it is the only one left.
    // A single line has no line break at its end; the page copy adds that.
    EXPECT_EQ(copy_line({"x\ty", "z\n"}), "x y\tz ");

    // The helper puts this name into the executable column too, so the tab is tested in four
    // columns together with the title and path set below.
    TableRow odd = row("2024/01/09", "09:00:00", "a\tb.exe", 1.0, true);
    odd.title = "line\r\nbreak\tand tab";
    odd.path = "C:\\a\tb.exe";
    EXPECT_EQ(page_copy_text({odd}, 0, 1, false),
              "2024/01/09\t09:00:00\ta b.exe\tline  break and tab\t1.0  \ta b.exe\tC:\\a b.exe\r\n");
    EXPECT_EQ(page_copy_text({odd}, 0, 1, true), "2024/01/09\t09:00:00\ta b.exe\t1.0  \ta b.exe\tC:\\a b.exe\r\n");
}
