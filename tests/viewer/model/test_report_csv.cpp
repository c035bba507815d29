/*
 * Checks the exact text of the CSV report, its writing to disk and the default file name. The
 * report tests write day files through the fixture, let build_report turn them into a DataSet for
 * a week, month or year, and compare what report_csv makes of it. Some compare the whole text;
 * others cut it with lines_of and look at fixed places: title at 0, search key at 1, hours at 2,
 * column head at 4, applications from 5. Two empty lines, the table head and its rows follow, so
 * with one application the table head is at 8. PC folders and names must be stored before the
 * build that is to use them.
 */
#include "viewer/model/report_csv.hpp"

#include "viewer/model/pcfolders.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const std::string BOM = "\xEF\xBB\xBF";

// The file as its lines, after checking the byte-order mark and that every line, the
// last included, ends with CR LF and no CR or LF stands anywhere else.
std::vector<std::string> lines_of(const std::string& csv) {
    // Returns a vector, so it can use EXPECT and ADD_FAILURE but not the ASSERT macros, which need
    // a function returning void. After a bad ending it gives an empty list.
    std::vector<std::string> lines;
    EXPECT_EQ(csv.compare(0, BOM.size(), BOM), 0) << "no byte-order mark";
    // The length is tested first: on a text under two bytes, size() - 2 would wrap around and
    // substr would throw.
    if (csv.size() < BOM.size() + 2 || csv.substr(csv.size() - 2) != "\r\n") {
        ADD_FAILURE() << "the text does not end with CR LF";
        return lines;
    }
    std::size_t at = BOM.size();
    while (at < csv.size()) {
        // Always finds a match, because the text is known to end with CR LF and `at` stands at the
        // start of a line. An empty line gives end == at and is kept as an empty string.
        const std::size_t end = csv.find("\r\n", at);
        std::string line = csv.substr(at, end - at);
        // The search stops at the first CR LF pair, so only a lone CR or LF can be left in the
        // line. The line is not stored yet, hence the + 1 for a number counted from one.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare CR or LF in line " << lines.size() + 1;
        lines.push_back(std::move(line));
        at = end + 2;
    }
    return lines;
}

// Splits at every comma and knows no quoting, since the report writes commas inside names and
// titles as they are. An empty line gives one empty field, and a comma at the end gives an empty
// last field.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = line.find(',', at);
        // Without a further comma the count is npos - at, far past the end, and substr cuts it to
        // the rest of the line.
        out.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) return out;
        at = comma + 1;
    }
}

// An empty first field still gets its comma after it: {"", "01/08"} becomes ",01/08", the form of
// the column head.
std::string join(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
    return out;
}

// The head for this PC alone. With other PCs listed a PC column stands after アプリ, and the tests
// for that spell the head out.
const std::string TABLE_HEAD = "日付,開始時刻,アプリ,時間[min],実行ファイル,パス,タイトル";

}  // namespace

class ReportCsv : public ModelFixture {};

TEST_F(ReportCsv, WeekFileWholeText) {
    write_day({2024, 1, 8}, concat({run_of(9, 0, 30, "code.exe", "main.cpp - Code"),
                                    run_of(10, 0, 3, "chrome.exe", "Mail - Chrome")}));
    write_day({2024, 1, 10}, run_of(9, 0, 12, "chrome.exe", "GitHub - Chrome"));
    // The second date picks the period: 10 January 2024 is a Wednesday, so the week runs from
    // Monday the 8th to the 14th.
    const DataSet ds = build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week);
    // Sums are rounded only when written. chrome.exe has 3 and 12 minutes, shown as 0.1 and 0.2,
    // yet its total is 15 minutes, 0.25 hours, shown as 0.2. All 45 minutes are 0.75 hours, shown
    // as 0.8. The two blanks after the minutes belong to the expected text.
    const std::string expected = BOM +
                                 "2024年01月08日 - 01月14日\r\n"
                                 "- -ALL DATA- -\r\n"
                                 "0.8hours\r\n"
                                 "\r\n"
                                 ",01/08,01/09,01/10,01/11,01/12,01/13,01/14,total\r\n"
                                 "code.exe,0.5,0.0,0.0,0.0,0.0,0.0,0.0,0.5\r\n"
                                 "chrome.exe,0.1,0.0,0.2,0.0,0.0,0.0,0.0,0.2\r\n"
                                 "\r\n"
                                 "\r\n" +
                                 TABLE_HEAD + "\r\n" +
                                 "2024/01/08,09:00:10,code.exe,30.0  ,code.exe,C:\\Apps\\code.exe,main.cpp - Code\r\n"
                                 "2024/01/08,10:00:10,chrome.exe,3.0  ,chrome.exe,C:\\Apps\\chrome.exe,Mail - Chrome\r\n"
                                 "2024/01/10,09:00:10,chrome.exe,12.0  ,chrome.exe,C:\\Apps\\chrome.exe,GitHub - Chrome\r\n";
    EXPECT_EQ(report_csv(ds), expected);
}

// Other PCs set: the table names each row's PC after アプリ, as the table window does; the
// summary lines are the same as without. With the list emptied again, the file is the
// one of this PC alone, byte for byte, PC column and all gone.
TEST_F(ReportCsv, WithOtherPcsTheTableNamesEachRowsPc) {
    write_day({2024, 1, 8}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    ASSERT_EQ(dat_func::dat_write_bin(at("../laptop/20240108-log_bin"),
                                      day_value(concat({run_of(9, 10, 2, "chrome.exe", "Mail - Chrome"),
                                                        run_of(11, 0, 4, "code.exe", "notes.md - Code")}))),
              dat_func::WriteResult::written);
    // Taken before any folder is listed, although the laptop's file is already there; the last
    // step compares against it.
    const std::string alone = report_csv(build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week));

    // The PCs by the names the user gave them.
    ASSERT_TRUE(pcfolders::write_pc_entries(root_, {{"../laptop/", "ノートPC"}}));
    ASSERT_TRUE(pcfolders::write_own_name(root_, "仕事用"));
    // Both PCs add up: 30 + 2 + 4 minutes are 0.6 hours, and code.exe has 34 of them, also shown
    // as 0.6. The laptop's chrome.exe run at 09:10 falls inside this PC's code.exe run, which
    // still stays one row of 30.0 minutes.
    const std::string expected = BOM +
                                 "2024年01月08日 - 01月14日\r\n"
                                 "- -ALL DATA- -\r\n"
                                 "0.6hours\r\n"
                                 "\r\n"
                                 ",01/08,01/09,01/10,01/11,01/12,01/13,01/14,total\r\n"
                                 "code.exe,0.6,0.0,0.0,0.0,0.0,0.0,0.0,0.6\r\n"
                                 "chrome.exe,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0\r\n"
                                 "\r\n"
                                 "\r\n"
                                 "日付,開始時刻,アプリ,PC,時間[min],実行ファイル,パス,タイトル\r\n"
                                 "2024/01/08,09:00:10,code.exe,仕事用,30.0  ,code.exe,C:\\Apps\\code.exe,main.cpp - Code\r\n"
                                 "2024/01/08,09:10:10,chrome.exe,ノートPC,2.0  ,chrome.exe,C:\\Apps\\chrome.exe,Mail - Chrome\r\n"
                                 "2024/01/08,11:00:10,code.exe,ノートPC,4.0  ,code.exe,C:\\Apps\\code.exe,notes.md - Code\r\n";
    EXPECT_EQ(report_csv(build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week)), expected);

    // A listed PC whose folder cannot be read still makes the table name this PC's rows,
    // by default after the folder that holds its "log".
    ASSERT_TRUE(pcfolders::write_own_name(root_, ""));
    // This replaces the whole list, so the laptop's rows go as well and one application with one
    // row is left: 5 head lines + 1 + 2 empty + table head + 1 row = 10.
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../gone/"}));
    const auto lines = lines_of(report_csv(build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week)));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8], "日付,開始時刻,アプリ,PC,時間[min],実行ファイル,パス,タイトル");
    EXPECT_EQ(lines[9], "2024/01/08,09:00:10,code.exe," + dir_.filename().string() +
                            ",30.0  ,code.exe,C:\\Apps\\code.exe,main.cpp - Code");

    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {}));
    const std::string again = report_csv(build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week));
    EXPECT_EQ(again, alone);
    EXPECT_EQ(lines_of(again)[8], TABLE_HEAD);
}

// Runs the same three days through each span, with the base date inside the period and not on its
// first day, except that the month and year must still begin at their first day or month.
TEST_F(ReportCsv, ColumnLabelsAndCellsPerSpan) {
    // February 2024 has 29 days; the last day and the year's last month carry time, so
    // a label or cell lost at the end shows.
    write_day({2024, 2, 1}, run_of(9, 0, 6, "a.exe", "t"));
    write_day({2024, 2, 29}, run_of(9, 0, 12, "a.exe", "t"));
    write_day({2024, 12, 31}, run_of(9, 0, 30, "a.exe", "t"));

    std::vector<std::string> feb_labels;
    for (int d = 1; d <= 29; ++d) {
        // "02/29" takes six bytes with its end mark, so eight are enough.
        char label[8];
        std::snprintf(label, sizeof label, "02/%02d", d);
        feb_labels.push_back(label);
    }
    std::vector<std::string> feb_cells(29, "0.0");
    feb_cells[0] = "0.1";
    feb_cells[28] = "0.2";
    std::vector<std::string> year_cells(12, "0.0");
    // February holds both of its days, 6 + 12 minutes = 0.3 hours. With December's 30 minutes the
    // year comes to 48 minutes, 0.8 hours.
    year_cells[1] = "0.3";
    year_cells[11] = "0.5";

    struct Case {
        Date base;
        SpanType type;
        std::string title;
        std::vector<std::string> labels;
        std::vector<std::string> cells;
        // Serves for the hours line and for the row's last cell, which agree because a.exe is the
        // only application.
        std::string total;
    };
    const Case cases[] = {
        {{2024, 2, 29},
         SpanType::week,
         "2024年02月26日 - 03月03日",
         {"02/26", "02/27", "02/28", "02/29", "03/01", "03/02", "03/03"},
         {"0.0", "0.0", "0.0", "0.2", "0.0", "0.0", "0.0"},
         "0.2"},
        {{2024, 2, 10}, SpanType::month, "2024年02月01日 - 02月29日", feb_labels, feb_cells, "0.3"},
        {{2024, 7, 1},
         SpanType::year,
         "2024年01月01日 - 12月31日",
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
         year_cells,
         "0.8"},
    };
    for (const auto& c : cases) {
        const auto lines = lines_of(report_csv(build_report({2025, 1, 1}, c.base, c.type)));
        ASSERT_GE(lines.size(), 10u) << span_label(c.type);
        EXPECT_EQ(lines[0], c.title) << span_label(c.type);
        EXPECT_EQ(lines[2], c.total + "hours") << span_label(c.type);
        std::vector<std::string> head = {""};
        head.insert(head.end(), c.labels.begin(), c.labels.end());
        head.push_back("total");
        EXPECT_EQ(lines[4], join(head)) << span_label(c.type);
        std::vector<std::string> row = {"a.exe"};
        row.insert(row.end(), c.cells.begin(), c.cells.end());
        row.push_back(c.total);
        EXPECT_EQ(lines[5], join(row)) << span_label(c.type);
        EXPECT_EQ(lines[6], "") << span_label(c.type);
        EXPECT_EQ(lines[7], "") << span_label(c.type);
        EXPECT_EQ(lines[8], TABLE_HEAD) << span_label(c.type);
    }
}

// The records lie on the first and last minute of the year, so a period cut short at either end
// loses a row. Their titles differ, and each gets its own row: 9 lines up to the table head + 2 =
// 11.
TEST_F(ReportCsv, YearTableHoldsEveryRecordOfTheYear) {
    write_day({2024, 1, 1}, run_of(0, 0, 1, "a.exe", "first"));
    write_day({2024, 12, 31}, run_of(23, 59, 1, "a.exe", "last"));
    const auto lines = lines_of(report_csv(build_report({2025, 1, 1}, {2024, 6, 1}, SpanType::year)));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9], "2024/01/01,00:00:10,a.exe,1.0  ,a.exe,C:\\Apps\\a.exe,first");
    EXPECT_EQ(lines[10], "2024/12/31,23:59:10,a.exe,1.0  ,a.exe,C:\\Apps\\a.exe,last");
}

TEST_F(ReportCsv, EmptyPeriodHoldsTheHeadsOnly) {
    // Data outside the period, and a keyword search key with "|", written unchanged.
    write_day({2024, 1, 1}, run_of(9, 0, 5, "a.exe", "t"));
    // The key takes the place of "- -ALL DATA- -". 1 January belongs to the week before, so no
    // application line stands between the column head and the two empty lines.
    const DataSet ds = build_report({2024, 2, 1}, {2024, 1, 10}, SpanType::week, "a|b", SearchType::keyword);
    EXPECT_EQ(report_csv(ds), BOM +
                                  "2024年01月08日 - 01月14日\r\n"
                                  "a|b\r\n"
                                  "0.0hours\r\n"
                                  "\r\n"
                                  ",01/08,01/09,01/10,01/11,01/12,01/13,01/14,total\r\n"
                                  "\r\n"
                                  "\r\n" +
                                  TABLE_HEAD + "\r\n");
}

TEST_F(ReportCsv, RowTotalSumsUnroundedBars) {
    // Two minutes on each of three days: 0.0333… hours a cell, 0.1 together.
    for (int day : {8, 10, 12}) write_day({2024, 1, day}, run_of(9, 0, 2, "a.exe", "t"));
    const auto lines = lines_of(report_csv(build_report({2024, 2, 1}, {2024, 1, 8}, SpanType::week)));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "0.1hours");
    // Each cell alone shows 0.0, so adding the written cells would give 0.0 instead of 0.1.
    EXPECT_EQ(lines[5], "a.exe,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.1");
}

// CR and LF each become one blank, so "\r\n" inside a title gives two. Commas, quotes, tabs and
// other control characters stay as they are, and a long title is not cut. A comma in a name
// therefore adds fields: "e,f.exe" stands in the application, file and path columns and makes ten
// fields out of seven.
TEST_F(ReportCsv, UnusualTextsKeepTheLineStructure) {
    const std::string long_title(20'000, 'x');
    struct Case {
        std::string exe, title;
        std::string app_field;                  // the name as written
        std::vector<std::string> table_fields;  // the table line split at commas
    };
    const Case cases[] = {
        {"a.exe", "one, two", "a.exe",
         {"2024/01/08", "09:00:10", "a.exe", "1.0  ", "a.exe", "C:\\Apps\\a.exe", "one", " two"}},
        {"b.exe", "say \"hi\" 'there'", "b.exe",
         {"2024/01/08", "09:01:10", "b.exe", "1.0  ", "b.exe", "C:\\Apps\\b.exe", "say \"hi\" 'there'"}},
        {"c\"d.exe", "line\r\nbreak\rcr\nlf", "c\"d.exe",
         {"2024/01/08", "09:02:10", "c\"d.exe", "1.0  ", "c\"d.exe", "C:\\Apps\\c\"d.exe", "line  break cr lf"}},
        {"e,f.exe", "tab\there\x01", "e,f.exe",
         {"2024/01/08", "09:03:10", "e", "f.exe", "1.0  ", "e", "f.exe", "C:\\Apps\\e", "f.exe", "tab\there\x01"}},
        {"g\nh.exe", long_title, "g h.exe",
         {"2024/01/08", "09:04:10", "g h.exe", "1.0  ", "g h.exe", "C:\\Apps\\g h.exe", long_title}},
    };
    std::vector<Sample> samples;
    // run_of is called only for its time stamp. The samples lie one minute apart, 09:00:10 to
    // 09:04:10, so the rows come out in the order of the cases.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        samples.push_back({run_of(9, static_cast<int>(i), 1, "", "")[0].stamp, cases[i].exe, cases[i].title});
    write_day({2024, 1, 8}, samples);

    const auto lines = lines_of(report_csv(build_report({2024, 2, 1}, {2024, 1, 8}, SpanType::week)));
    const std::size_t n = std::size(cases);
    // 5 head lines, one per application, 2 empty lines, the table head, one per row.
    ASSERT_EQ(lines.size(), 5 + n + 3 + n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& c = cases[i];
        // All have one minute: the legend keeps the order of first appearance.
        EXPECT_EQ(lines[5 + i].substr(0, c.app_field.size() + 1), c.app_field + ",") << c.exe;
        EXPECT_EQ(fields_of(lines[5 + n + 3 + i]), c.table_fields) << c.exe;
    }
}

TEST_F(ReportCsv, WriteReplacesTheFileWithTheText) {
    write_day({2024, 1, 8}, run_of(9, 0, 3, "a.exe", "t"));
    const DataSet ds = build_report({2024, 2, 1}, {2024, 1, 8}, SpanType::week);
    const std::filesystem::path target = dir_ / "report1.csv";
    // With a file already in place, a writer that appended to it would fail the comparison below.
    test_support::spit(target, "old content that is longer than nothing");
    ASSERT_TRUE(report_csv_write(target.string(), ds));
    EXPECT_EQ(test_support::slurp(target), report_csv(ds));
    // A folder that does not exist: no file, and false.
    EXPECT_FALSE(report_csv_write((dir_ / "missing" / "r.csv").string(), ds));
    // The failed write must not create the folder either.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// Only a dot inside the last part of the path counts: "v1.2/report" still gets ".csv", and so does
// ".hidden", whose leading dot starts no extension. A dot at the end is not doubled, so "report."
// becomes "report.csv". The empty text stays empty.
TEST(ReportCsvFilename, AddsTheDefaultExtensionOnlyWhenThereIsNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"report1.csv", "report1.csv"},
        {"/home/u/report", "/home/u/report.csv"},
        {"/home/u/notes.txt", "/home/u/notes.txt"},
        {"/home/u/v1.2/report", "/home/u/v1.2/report.csv"},
        {"/home/u/report.", "/home/u/report.csv"},
        {"/home/u/.hidden", "/home/u/.hidden.csv"},
        {"/home/u/レポート", "/home/u/レポート.csv"},
    };
    for (const auto& [chosen, expected] : cases) EXPECT_EQ(report_csv_filename(chosen), expected) << chosen;
}
