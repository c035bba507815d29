// vexmora_report_dump run as a program on a small Vexmora/ folder.
#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "tests/viewer/model/model_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <filesystem>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the report dump as a separate process on two small day files, then checks the JSON it
// prints, the files it leaves or its exit code. The setup records 36 minutes of use on 8 January
// 2024 and 12 on 10 January, and the expected hours, bars, rows and CSV lines follow from those 48
// minutes. One helper starts the program and parses its output; the test of bad arguments starts
// it directly, because there the exit code is the result. The last test also writes a new rule
// file before each run.
class ReportDump : public test_support::ScratchDir {
protected:
    // The log folder is a sibling of the working folder, which is where the relative prefix
    // "../log/" leads. Changing a duration here changes the figures expected in nearly every test
    // below.
    void SetUp() override {
        ScratchDir::SetUp();
        workdir_ = dir_ / "Vexmora_Reader";
        fs::create_directories(workdir_);
        const auto write = [&](const char* name, const std::vector<Sample>& samples) {
            dat_func::dat_write_bin((dir_ / "log" / name).string(), day_value(samples));
        };
        write("20240108-log_bin", concat({run_of(9, 0, 30, "code.exe", "main.cpp - Code"),
                                           run_of(10, 0, 6, "chrome.exe", "Docs, notes & more - Chrome")}));
        // 9 January gets no file, so the week has an empty day between two used ones.
        write("20240110-log_bin", run_of(9, 0, 12, "chrome.exe", "GitHub - Chrome"));
    }
    // Takes its arguments by value because it puts the program and --workdir in front of them. The
    // whole output must be one JSON text, or the parse fails.
    Value dump(std::vector<std::string> args) {
        args.insert(args.begin(), {VEXMORA_REPORT_DUMP, "--workdir", workdir_.string()});
        const std::string out = test_support::run_capture(args, 30s);
        return Value::parse(out);
    }

    fs::path workdir_;
};

TEST_F(ReportDump, PrintsEveryFieldOfTheWeekReport) {
    const Value r = dump({"--today", "2024-01-10"});
    for (const char* field : {"baseday", "type", "searchkey", "searchtype", "date", "days", "lastdate", "bars",
                              "date_label", "graph_title", "graph_title_jp", "analy_title", "days_enable",
                              "ydays_enable", "logstyle", "nglst", "appsetlst", "cfg", "key", "apps", "val", "total",
                              "ave", "pathdata", "totals"})
        EXPECT_TRUE(r.contains(field)) << field;
    // The samples are printed only on request; the test with --rows covers them.
    EXPECT_FALSE(r.contains("tabledata"));
    EXPECT_EQ(r["baseday"], "2024-01-10");
    // The week starts on Monday, so a base day of Wednesday the 10th gives the 8th.
    EXPECT_EQ(r["date"], "2024-01-08");
    EXPECT_EQ(r["type"], "Week");
    EXPECT_EQ(r["searchkey"], "- -ALL DATA- -");
    EXPECT_EQ(r["searchtype"], "アプリ");
    EXPECT_EQ(r["key"], Value::array({"code.exe", "chrome.exe"}));
    EXPECT_EQ(r["days_enable"], 3);
    // 30 + 6 + 12 = 48 minutes, which is 0.8 hours.
    EXPECT_DOUBLE_EQ(r["total"].get<double>(), 0.8);
    // The average divides by the three days from Monday to today, the empty 9 January included,
    // and not by the seven days of the week.
    EXPECT_DOUBLE_EQ(r["ave"].get<double>(), 0.8 / 3);
    EXPECT_EQ(r["totals"].begin().key(), "今日");
    EXPECT_DOUBLE_EQ(r["totals"]["今日"].get<double>(), 0.2);
    EXPECT_EQ(r["pathdata"].begin().key(), "code.exe");
    // The build wrote what a build writes.
    EXPECT_EQ(test_support::slurp(dir_ / "dat" / "logdir.dat"), "../log/");
    EXPECT_TRUE(fs::exists(workdir_ / "cashdata" / "y-time" / "20240101_app"));
}

// Compares with EXPECT_EQ and no tolerance, so a dump that printed rounded decimals would fail.
// The expected values are written as divisions of seconds to give the same doubles.
TEST_F(ReportDump, NumbersReadBackExactly) {
    const Value r = dump({"--today", "2024-01-10", "--span", "Month", "--key", "chrome", "--type", "key"});
    EXPECT_EQ(r["searchtype"], "キーワード");
    EXPECT_EQ(r["bars"], 31);
    // 18 minutes: 0.3 hours, as the division gives it, digit for digit.
    EXPECT_EQ(r["total"].get<double>(), 18 * 60 / 3600.0);
    // Bars count from zero, so index 9 of the month is 10 January with its 12 minutes.
    EXPECT_EQ(r["val"][0][9].get<double>(), 12 * 60 / 3600.0);
}

TEST_F(ReportDump, RowsAddTheSamplesAndTheTableRows) {
    const Value r = dump({"--today", "2024-01-10", "--day", "2024-01-08", "--rows"});
    ASSERT_TRUE(r.contains("tabledata"));
    // Every day of the week has an entry, also the empty ones and those after today.
    EXPECT_EQ(r["tabledata"].size(), 7u);
    EXPECT_EQ(r["tabledata"].begin().key(), "2024/01/08");
    const Value& first = r["tabledata"]["2024/01/08"][0];
    EXPECT_EQ(first.begin().key(), "09:00:10");
    EXPECT_EQ(first["09:00:10"]["app"], "code.exe");
    EXPECT_EQ(r["table_rows"][0], Value::array({"2024/01/08", "09:00:10", "code.exe", "main.cpp - Code", "30.0  ",
                                                "code.exe", "C:\\Apps\\code.exe", "True"}));
    // Samples join into one row per run: code.exe and chrome.exe on the 8th, chrome.exe on the
    // 10th.
    EXPECT_EQ(r["table_rows"].size(), 3u);
}

TEST_F(ReportDump, CsvAddsTheReportFileText) {
    EXPECT_FALSE(dump({"--today", "2024-01-10"}).contains("csv"));
    const Value r = dump({"--today", "2024-01-10", "--csv"});
    ASSERT_TRUE(r.contains("csv"));
    // Compared byte for byte: the UTF-8 mark, the CRLF line ends and the two spaces after the
    // minutes all count. The title is the last column, so the comma in "Docs, notes & more" moves
    // no other column.
    EXPECT_EQ(r["csv"].get<std::string>(),
              "\xEF\xBB\xBF"
              "2024年01月08日 - 01月14日\r\n"
              "- -ALL DATA- -\r\n"
              "0.8hours\r\n"
              "\r\n"
              ",01/08,01/09,01/10,01/11,01/12,01/13,01/14,total\r\n"
              "code.exe,0.5,0.0,0.0,0.0,0.0,0.0,0.0,0.5\r\n"
              "chrome.exe,0.1,0.0,0.2,0.0,0.0,0.0,0.0,0.3\r\n"
              "\r\n"
              "\r\n"
              "日付,開始時刻,アプリ,時間[min],実行ファイル,パス,タイトル\r\n"
              "2024/01/08,09:00:10,code.exe,30.0  ,code.exe,C:\\Apps\\code.exe,main.cpp - Code\r\n"
              "2024/01/08,10:00:10,chrome.exe,6.0  ,chrome.exe,C:\\Apps\\chrome.exe,Docs, notes & more - Chrome\r\n"
              "2024/01/10,09:00:10,chrome.exe,12.0  ,chrome.exe,C:\\Apps\\chrome.exe,GitHub - Chrome\r\n");
}

TEST_F(ReportDump, BadArgumentsPrintUsageAndExit2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--workdir", "x"},
        {"--today", "2024-01-10"},
        {"--workdir", "x", "--today", "2024-13-01"},
        {"--workdir", "x", "--today", "2024-01-10", "--span", "Day"},
        {"--workdir", "x", "--today", "2024-01-10", "--type", "both"},
        {"--workdir", "x", "--today", "2024-01-10", "--bogus"},
        {"--workdir", (dir_ / "no such folder").string(), "--today", "2024-01-10"},
        {"--workdir", "x", "--today"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv = {VEXMORA_REPORT_DUMP};
        argv.insert(argv.end(), args.begin(), args.end());
        // The helper above is no use here: it adds --workdir itself and expects JSON.
        const pid_t pid = test_support::spawn(argv, dir_.string());
        EXPECT_EQ(test_support::wait_exit(pid, 30s), 2) << testing::PrintToString(args);
    }
}

// A rule of a kind the viewer does not know names nothing and voids nothing: the other
// rules still name the samples, and the report keeps every rule as the file holds it.
TEST_F(ReportDump, RulesOfUnknownKindsNameNothingAndKeepTheOthers) {
    const auto rule = [](Value kind, const char* word, const char* name) { return Value::array({std::move(kind), word, name}); };
    const Value code = rule(0, "code.exe", "Code"), hub = rule(2, "GitHub", "Hub");
    // The rules split the 18 minutes of chrome.exe: the 12 titled "GitHub - Chrome" become Hub,
    // and the 6 of the Docs page keep the file name.
    const std::vector<std::string> named = {"Code", "Hub", "chrome.exe"};
    const std::vector<std::string> by_file = {"code.exe", "chrome.exe"};
    struct Case {
        const char* what;
        Value rules;
        std::vector<std::string> key;
        // Null, which {} gives, means the report must hold the rules exactly as written; an empty
        // array means it must hold none.
        Value kept;  // the rules the report holds
    };
    // The large kinds guard against narrowing: 2^63 cut to 32 bits is 0, the kind of the "Code"
    // rule, and 2^64 - 1 read as signed is -1. In the last two cases one malformed rule voids the
    // good ones beside it too.
    const std::vector<Case> cases = {
        {"kind 4 among good rules", Value::array({code, rule(4, "chrome.exe", "Four"), hub}), named, {}},
        {"only unknown kinds", Value::array({rule(4, "code.exe", "Four"), rule(7, "chrome.exe", "Seven")}), by_file, {}},
        {"kind -1", Value::array({rule(-1, "code.exe", "Minus"), code, hub}), named, {}},
        {"the least 64-bit number", Value::array({code, rule(std::numeric_limits<std::int64_t>::min(), "GitHub", "Least"), hub}),
         named, {}},
        {"2^63, beyond signed", Value::array({rule(std::uint64_t{1} << 63, "code.exe", "Huge"), code, hub}), named, {}},
        {"2^64 - 1", Value::array({code, hub, rule(std::numeric_limits<std::uint64_t>::max(), "chrome.exe", "Max")}), named, {}},
        // What is no list of [whole number, text, text] still gives no rules.
        {"a kind as text", Value::array({code, rule("2", "GitHub", "Hub"), hub}), by_file, Value::array()},
        {"a kind as a fraction", Value::array({code, rule(2.5, "GitHub", "Hub"), hub}), by_file, Value::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the run before cached, so that each case is computed under its own rules.
        fs::remove_all(workdir_ / "cashdata");
        // Stops the test if the write fails, since the program would otherwise read the rules of
        // the case before.
        ASSERT_EQ(dat_func::dat_write_bin((dir_ / "dat" / "appset.dat").string(), c.rules), dat_func::WriteResult::written);
        const Value r = dump({"--today", "2024-01-10"});
        EXPECT_EQ(r["key"].get<std::vector<std::string>>(), c.key);
        EXPECT_EQ(r["appsetlst"], c.kept.is_null() ? c.rules : c.kept);
    }
}
