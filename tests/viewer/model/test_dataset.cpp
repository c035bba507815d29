/*
 * Builds reports from day files, settings and caches written into a scratch folder, then checks
 * the resulting DataSet and what the build left on disk. The usual path is write_day or a settings
 * file first, then build_report, which reads those files afresh and also fills the year-total
 * cache. The first half covers spans, labels, legend, averages and settings; the YearCache half
 * repeats builds over one folder, because there the result of one build is input to the next.
 * Expected hours are derived from one-minute samples, so a run of n samples is worth n/60 hours.
 */
#include "viewer/model/dataset.hpp"

#include "viewer/model/cash.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#ifdef __linux__
#include <sys/stat.h>
#endif

using teisu::ALL_LABEL;

namespace {

// Seconds of `n` one-minute samples in hours.
double hours(int minutes) { return minutes * 60 / 3600.0; }

// Lays the applications end to end from 8:00, so their order in the list is also their order of
// first appearance, which the tie case relies on. The clock is not wrapped at midnight: after 1000
// minutes of the first application, the next run starts at 480 + 1000 = 1480, passed on as 24:40.
std::vector<Sample> minutes_of(const std::vector<std::pair<std::string, int>>& apps) {
    std::vector<Sample> out;
    int at = 8 * 60;
    for (const auto& [exe, n] : apps) {
        auto run = run_of(at / 60, at % 60, n, exe, exe + " window");
        out.insert(out.end(), run.begin(), run.end());
        at += n;
    }
    return out;
}

}  // namespace

class DataSetTest : public ModelFixture {};

// The base date may lie anywhere in its span. Weeks begin on Monday: 7 January 2024 is a Sunday
// and still belongs to the week of the 1st, while the 8th opens the next one. The leap year shows
// in the 29 days of February and the 366 of the year.
TEST_F(DataSetTest, SpansAndTheirLabels) {
    const Date today{2024, 12, 31};
    struct Case {
        Date base;
        SpanType type;
        Date first;
        int days, bars;
        std::vector<std::string> some_labels;  // the first labels
        std::string last_label, analy, title, title_jp;
    };
    const Case cases[] = {
        {{2024, 1, 7},
         SpanType::week,
         {2024, 1, 1},
         7,
         7,
         {"1/1", "1/2"},
         "1/7",
         "",
         "2024/01/01 - 2024/01/07",
         "2024年01月01日 - 01月07日"},
        {{2024, 1, 8},
         SpanType::week,
         {2024, 1, 8},
         7,
         7,
         {"1/8"},
         "1/14",
         "",
         "2024/01/08 - 2024/01/14",
         "2024年01月08日 - 01月14日"},
        {{2024, 2, 14},
         SpanType::month,
         {2024, 2, 1},
         29,
         29,
         {"1", "", "", "4"},
         "",
         "  -  02月",
         "2024/02/01 - 2024/02/29",
         "2024年02月01日 - 02月29日"},
        {{2024, 6, 30},
         SpanType::year,
         {2024, 1, 1},
         366,
         12,
         {"Jan", "Feb"},
         "Dec",
         "  -  2024年",
         "2024/01/01 - 2024/12/31",
         "2024年01月01日 - 12月31日"},
    };
    for (const auto& c : cases) {
        const DataSet ds = build_report(today, c.base, c.type);
        EXPECT_EQ(ds.date, c.first) << span_label(c.type);
        EXPECT_EQ(ds.days, c.days) << span_label(c.type);
        EXPECT_EQ(ds.bars, c.bars) << span_label(c.type);
        // The count of days includes both ends, hence the minus one: 1 February plus 28 gives the
        // 29th.
        EXPECT_EQ(ds.lastdate, add_days(c.first, c.days - 1)) << span_label(c.type);
        // An assertion that stops the test, because the labels are indexed right after it.
        ASSERT_EQ(ds.date_label.size(), static_cast<std::size_t>(c.bars)) << span_label(c.type);
        for (std::size_t i = 0; i < c.some_labels.size(); ++i)
            EXPECT_EQ(ds.date_label[i], c.some_labels[i]) << span_label(c.type);
        EXPECT_EQ(ds.date_label.back(), c.last_label) << span_label(c.type);
        EXPECT_EQ(ds.analy_title, c.analy) << span_label(c.type);
        EXPECT_EQ(ds.graph_title, c.title) << span_label(c.type);
        EXPECT_EQ(ds.graph_title_jp, c.title_jp) << span_label(c.type);
        // The table keeps one entry per day even where bars are coarser: a year has 12 bars but
        // 366 table days.
        EXPECT_EQ(ds.tabledata.days.size(), static_cast<std::size_t>(c.days)) << span_label(c.type);
    }
    // Month labels step by three from the 1st, so index 27 is day 1 + 9 * 3 = 28 and carries a
    // label, while the leap day at index 28 stays blank.
    const DataSet feb = build_report({2024, 12, 31}, {2024, 2, 14}, SpanType::month);
    EXPECT_EQ(feb.date_label[27], "28");
    EXPECT_EQ(feb.date_label[28], "");
}

// The two February days fall at either end of the month and must meet in bar 1 as 10 + 20 = 30
// minutes; 1 March must already go to bar 2.
TEST_F(DataSetTest, YearBarsSumWholeMonths) {
    write_day({2024, 2, 1}, run_of(9, 0, 10, "a.exe", "t"));
    write_day({2024, 2, 29}, run_of(9, 0, 20, "a.exe", "t"));
    write_day({2024, 3, 1}, run_of(9, 0, 30, "a.exe", "t"));
    const DataSet ds = build_report({2024, 12, 31}, {2024, 5, 5}, SpanType::year);
    ASSERT_EQ(ds.val.size(), 1u);
    EXPECT_DOUBLE_EQ(ds.val[0][1], hours(30));
    EXPECT_DOUBLE_EQ(ds.val[0][2], hours(30));
    EXPECT_DOUBLE_EQ(ds.total, hours(60));
    // Table days stay daily in a year report: January's 31 days plus 28 of February put the 29th
    // at index 59.
    EXPECT_EQ(ds.tabledata.days[59].date, "2024/02/29");
    EXPECT_EQ(ds.tabledata.days[59].records.size(), 20u);
}

// At most seven names are shown, then Others. With exactly eight applications the last has 10 of
// 360 minutes, far above half a percent, and still goes to Others. The half-percent limit is
// inclusive: 5 of 1000 minutes is named, while 4 of 1504 (limit 7.52) is not. A negative
// others_hours means that no Others entry is expected.
TEST_F(DataSetTest, LegendGroupsIntoSevenAndOthers) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> minutes;
        std::vector<std::string> legend;
        double others_hours;  // the Others entry's period hours, if any
    };
    const Case cases[] = {
        {"nine applications",
         {{"a", 90}, {"b", 80}, {"c", 70}, {"d", 60}, {"e", 50}, {"f", 40}, {"g", 30}, {"h", 20}, {"i", 10}},
         {"a", "b", "c", "d", "e", "f", "g", "Others"}, hours(30)},
        {"exactly eight", {{"a", 80}, {"b", 70}, {"c", 60}, {"d", 50}, {"e", 40}, {"f", 30}, {"g", 20}, {"h", 10}},
         {"a", "b", "c", "d", "e", "f", "g", "Others"}, hours(10)},
        {"below half a percent ends the naming", {{"big", 1000}, {"mid", 500}, {"tiny", 4}}, {"big", "mid", "Others"}, hours(4)},
        {"exactly half a percent is named", {{"big", 995}, {"tiny", 5}}, {"big", "tiny"}, -1},
        {"ties keep first appearance", {{"later-alpha", 30}, {"earlier-beta", 30}, {"z", 40}}, {"z", "later-alpha", "earlier-beta"}, -1},
    };
    for (const auto& c : cases) {
        // The cases share one date, so the logs of the previous case are removed before the next
        // day file is written.
        std::filesystem::remove_all(at("../log"));
        write_day({2024, 1, 3}, minutes_of(c.minutes));
        const DataSet ds = build_report({2024, 1, 31}, {2024, 1, 3});
        EXPECT_EQ(ds.key, c.legend) << c.what;
        EXPECT_EQ(ds.apps, ds.key) << c.what;
        ASSERT_EQ(ds.val.size(), c.legend.size()) << c.what;
        double sum = 0;
        for (const auto& entry : ds.val) {
            // One value per day of the week, also for days without samples.
            ASSERT_EQ(entry.size(), 7u);
            for (double v : entry) sum += v;
        }
        EXPECT_NEAR(sum, ds.total, 1e-9) << c.what << ": the entries add up to the total";
        if (c.others_hours >= 0) {
            // 3 January 2024 is a Wednesday, index 2 in a week from Monday. It is the one day with
            // samples, so this bar holds the entry's hours for the whole period.
            EXPECT_NEAR(ds.val.back()[2], c.others_hours, 1e-12) << c.what;
        }
    }
}

// One sum for the main window's rows, the share text and the report file: the bars
// added unrounded in bar order (0.1 + 0.2 is not 0.3), 0 past the values.
TEST_F(DataSetTest, EntryHoursSumTheBarsUnrounded) {
    // The report merely supplies a complete object; its values are then replaced by made-up ones,
    // including an entry without bars. Index 3 below lies past the last entry.
    DataSet d = build_report(Date{2024, 1, 10}, Date{2024, 1, 10});
    d.val = {{0.1, 0.2, 0.0}, {1.5}, {}};
    // Exact comparison is needed here: EXPECT_DOUBLE_EQ accepts neighbouring doubles and could not
    // tell 0.1 + 0.2 from 0.3.
    EXPECT_EQ(d.entry_hours(0), 0.1 + 0.2);
    EXPECT_NE(d.entry_hours(0), 0.3);
    EXPECT_EQ(d.entry_hours(1), 1.5);
    EXPECT_EQ(d.entry_hours(2), 0.0);
    EXPECT_EQ(d.entry_hours(3), 0.0);
}

// A search without a match must still give a week that can be drawn: seven dated days with no
// records, and zeros for the total and the average.
TEST_F(DataSetTest, NothingMatchedGivesAnEmptyReportWithEveryDay) {
    write_day({2024, 1, 3}, run_of(9, 0, 5, "a.exe", "t"));
    const DataSet ds = build_report({2024, 1, 31}, {2024, 1, 3}, SpanType::week, "nothing", SearchType::keyword);
    EXPECT_TRUE(ds.key.empty());
    EXPECT_TRUE(ds.apps.empty());
    EXPECT_TRUE(ds.val.empty());
    EXPECT_EQ(ds.total, 0.0);
    EXPECT_EQ(ds.ave, 0.0);
    ASSERT_EQ(ds.tabledata.days.size(), 7u);
    for (const auto& day : ds.tabledata.days) EXPECT_TRUE(day.records.empty());
    EXPECT_EQ(ds.tabledata.days.front().date, "2024/01/01");
    // Paths are collected from the day's samples whether or not they match the search, so a.exe is
    // present although the legend is empty.
    EXPECT_EQ(ds.pathdata, (PathMap{{"a.exe", "C:\\Apps\\a.exe"}}));
}

// The divisor is the number of days in the span up to and including today, not the number of days
// with samples. The week holds 1 + 2 = 3 hours: seen on Wednesday that is 3 / 3 = 1.0, seen later
// 3 / 7. A week wholly in the future has no such days, and its average is 0 rather than a division
// by zero.
TEST_F(DataSetTest, AverageCountsDaysUpToToday) {
    write_day({2024, 1, 1}, run_of(9, 0, 60, "a.exe", "t"));
    write_day({2024, 1, 3}, run_of(9, 0, 120, "a.exe", "t"));
    struct Case {
        Date today;
        int days_enable;
        double ave;
    };
    const Case cases[] = {
        {{2024, 1, 3}, 3, 1.0},   // Wednesday of the week shown
        {{2024, 1, 20}, 7, 3.0 / 7},
        {{2023, 12, 20}, 0, 0.0},  // a week wholly after today
    };
    for (const auto& c : cases) {
        const DataSet ds = build_report(c.today, {2024, 1, 2});
        EXPECT_EQ(ds.days_enable, c.days_enable);
        EXPECT_DOUBLE_EQ(ds.ave, c.ave);
    }
}

// The base date is in January while the samples are in March, so the week and month shown contain
// none of them. The first two totals must therefore come from the calendar day, not from the span:
// 60 + 6 minutes today, 30 yesterday, 96 for the year.
TEST_F(DataSetTest, TodayAndYesterdayFollowTheCalendarAndTheSearch) {
    write_day({2024, 3, 9}, run_of(9, 0, 30, "a.exe", "alpha"));
    write_day({2024, 3, 10}, concat({run_of(9, 0, 60, "a.exe", "alpha"), run_of(10, 0, 6, "b.exe", "beta")}));
    const Date today{2024, 3, 10};
    for (const SpanType type : {SpanType::week, SpanType::month, SpanType::year}) {
        const DataSet ds = build_report(today, {2024, 1, 15}, type);
        ASSERT_EQ(ds.totals.size(), 3u);
        EXPECT_EQ(ds.totals[0].first, "今日");
        EXPECT_DOUBLE_EQ(ds.totals[0].second, hours(66)) << span_label(type);
        EXPECT_EQ(ds.totals[1].first, "昨日");
        EXPECT_DOUBLE_EQ(ds.totals[1].second, hours(30)) << span_label(type);
        EXPECT_EQ(ds.totals[2].first, "年累計");
        EXPECT_DOUBLE_EQ(ds.totals[2].second, hours(96)) << span_label(type);
    }
    // The same totals obey the search: just the 6 minutes of b.exe match today, and nothing
    // matches yesterday.
    const DataSet beta = build_report(today, today, SpanType::week, "beta", SearchType::keyword);
    EXPECT_DOUBLE_EQ(beta.totals[0].second, hours(6));
    EXPECT_DOUBLE_EQ(beta.totals[1].second, 0.0);
}

// One legend entry proves three settings at once: the samples are found through the folder in
// logdir.dat, hidden.exe is dropped by the NG list, and the title rule turns outlook.exe into
// Mail. Of logdir.dat the first line counts, without its line end, and that is what is written
// back.
TEST_F(DataSetTest, SettingsAreReadAndTheLogDirectoryWrittenBack) {
    std::filesystem::create_directories(at("../dat"));
    test_support::spit(at("../dat/logdir.dat"), "../elsewhere/\r\nignored\n");
    dat_func::dat_write_bin(at("../elsewhere/20240103-log_bin"),
                            day_value({{"09:00:10", "hidden.exe", "t"}, {"09:01:10", "outlook.exe", "Inbox"}}));
    write_ng({"hidden.exe"});
    write_rules({{RuleKind::title_starts, "Inbox", "Mail"}});
    const DataSet ds = build_report({2024, 1, 31}, {2024, 1, 3});
    EXPECT_EQ(test_support::slurp(at("../dat/logdir.dat")), "../elsewhere/");
    EXPECT_EQ(ds.logstyle, "../elsewhere/%Y%m%d-log_bin");
    EXPECT_EQ(ds.nglst, NgList{"hidden.exe"});
    EXPECT_EQ(ds.appsetlst, (RuleList{{RuleKind::title_starts, "Inbox", "Mail"}}));
    EXPECT_EQ(ds.key, std::vector<std::string>{"Mail"});
}

// The viewer's start reads the settings: the log-directory file is written only when it
// does not hold just the prefix already. An unchanged file keeps its inode and time, and nothing else
// appears beside it (no temporary file).
TEST_F(DataSetTest, TheLogDirectoryFileIsWrittenOnlyWhenItsContentChanges) {
    namespace fs = std::filesystem;
    const std::string damaged = "\x81\x7f\x85\x40\xff";  // the text of no code page
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: no file
        std::string after;
        bool written;
        // True where the old bytes could not be read as text and must survive in a
        // logdir.dat.damaged- file next to the new one.
        bool kept_beside;
    };
    const Case cases[] = {
        {"just the prefix", "../log/", "../log/", false, false},
        {"another folder", "../elsewhere/", "../elsewhere/", false, false},
        {"empty", "", "", false, false},
        {"missing", std::nullopt, "../log/", true, false},
        {"CR LF and a second line", "../log/\r\nold\r\n", "../log/", true, false},
        {"byte-order mark", "\xEF\xBB\xBF../log/", "../log/", true, false},
        {"damaged", damaged, "../log/", true, true},
    };
    const fs::path file = at("../dat/logdir.dat");
    const auto listing = [this] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(at("../dat"))) names.insert(e.path().filename().string());
        return names;
    };
    // Far enough in the past that any write during the test gives a clearly different time,
    // however coarse the file system's clock is.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files set aside by an earlier case cannot be
        // counted again.
        fs::remove_all(at("../dat"));
        fs::create_directories(at("../dat"));
        fs::file_time_type set_time{};
        if (c.bytes) {
            test_support::spit(file, *c.bytes);
            fs::last_write_time(file, old_time);
            set_time = fs::last_write_time(file);  // as the file system keeps it (Windows: 100 ns steps)
        }
        const auto names_before = listing();
#ifdef __linux__
        // Taken after the time was set above, since setting it changes the status-change time too.
        // From here on, nothing but the build may touch the file.
        struct stat before {};
        if (c.bytes) {
            ASSERT_EQ(stat(file.c_str(), &before), 0);
        }
#endif
        const DataSet ds = build_report({2024, 1, 31}, {2024, 1, 3});
        EXPECT_EQ(test_support::slurp(file), c.after);
        EXPECT_EQ(ds.logstyle, c.after + "%Y%m%d-log_bin");
        std::set<std::string> names_after = listing();
        if (!c.written) {
            EXPECT_EQ(names_after, names_before) << "nothing beside the file";
            EXPECT_EQ(fs::last_write_time(file), set_time);
#ifdef __linux__
            struct stat after {};
            ASSERT_EQ(stat(file.c_str(), &after), 0);
            // A file replaced by one with the same content and a restored time would pass the
            // checks above; the inode and the status-change time reveal it.
            EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by a rename";
            EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
            EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
#endif
            continue;
        }
        // The missing file had no earlier time to compare with.
        if (c.bytes) {
            EXPECT_NE(fs::last_write_time(file), old_time);
        }
        std::size_t kept = 0;
        for (const auto& name : names_after) {
            if (!name.starts_with("logdir.dat.damaged-")) continue;
            ++kept;
            EXPECT_EQ(test_support::slurp(fs::path(at("../dat")) / name), *c.bytes);
        }
        EXPECT_EQ(kept, c.kept_beside ? 1u : 0u);
        // With the file itself taken out, whatever remains must be a kept damaged copy; a leftover
        // temporary file would fail here.
        names_after.erase("logdir.dat");
        for (const auto& name : names_after) EXPECT_TRUE(name.starts_with("logdir.dat.damaged-")) << name;
    }
}

// Two kinds of damage: the NG file cannot be decoded, while the rules file decodes well but holds
// an entry that is not shaped like a rule. The first falls back to the built-in NG list, which
// hides explorer.exe and so leaves a.exe alone in the legend; the second gives no rules.
TEST_F(DataSetTest, DamagedSettingsGiveTheirDefaults) {
    std::filesystem::create_directories(at("../dat"));
    test_support::spit(at("../dat/ngset.dat"), "\x93\xa1");
    test_support::spit(at("../dat/appset.dat"), value_codec::encode_value(Value::array({Value::array({"x", 1})})));
    write_day({2024, 1, 3}, {{"09:00:10", "explorer.exe", "t"}, {"09:01:10", "a.exe", "t"}});
    const DataSet ds = build_report({2024, 1, 31}, {2024, 1, 3});
    EXPECT_EQ(ds.nglst, (NgList{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"}));
    EXPECT_TRUE(ds.appsetlst.empty());
    EXPECT_EQ(ds.key, std::vector<std::string>{"a.exe"});
    EXPECT_EQ(test_support::slurp(at("../dat/ngset.dat")), "\x93\xa1") << "a read leaves the damaged file alone";
}

// Move assignment cannot change an object's address, so holders of a pointer to the shown report
// see the new one. What matters is that nothing of the old report stays: the base of the 10th
// gives the week from Monday the 8th, and its legend is empty.
TEST_F(DataSetTest, RebuildByMoveKeepsTheObject) {
    write_day({2024, 1, 3}, run_of(9, 0, 5, "a.exe", "t"));
    DataSet shown = build_report({2024, 1, 31}, {2024, 1, 3});
    const DataSet* identity = &shown;
    shown = build_report({2024, 1, 31}, {2024, 1, 10});
    EXPECT_EQ(&shown, identity);
    EXPECT_EQ(shown.date, (Date{2024, 1, 8}));
    EXPECT_TRUE(shown.key.empty());
}

// With one minute on each day, a year total in minutes equals the number of the day in the year:
// 31 + 29 + 10 = 70 on 10 March. The tests can thus read from a total which days were counted.
class YearCache : public ModelFixture {
protected:
    // One minute on every day from 1 January 2024 to 15 March 2024.
    void SetUp() override {
        // This override replaces the base version, so the base has to be called explicitly, before
        // days are written through the fixture.
        ModelFixture::SetUp();
        for (Date d{2024, 1, 1}; d <= Date{2024, 3, 15}; d = add_days(d, 1)) write_day(d, run_of(9, 0, 1, "a.exe", "t"));
    }
    // Reads the cache file from disk, to check what a build stored rather than what it returned.
    Value cache(const std::string& name) {
        return dat_func::dat_read_bin(at("cashdata/y-time/" + name), Value::object());
    }
    // The year is that of the base date, counted no further than today. The call also writes the
    // cache as a side effect, and some tests make it for that alone.
    double year_total(const Date& today, const Date& base = {2024, 3, 10}, const std::string& key = ALL_LABEL,
                      SearchType type = SearchType::app) {
        return build_report(today, base, SpanType::week, key, type).totals[2].second;
    }
};

TEST_F(YearCache, FirstBuildThenSameDayThenNextDay) {
    EXPECT_NEAR(year_total({2024, 3, 10}), hours(70), 1e-12);
    // An entry starts with the number of days it covers and their hours. Today is left out because
    // its file is still growing: 69 days are stored although the total shows 70 minutes.
    EXPECT_EQ(cache("20240101_app")[ALL_LABEL][0], 69);
    EXPECT_NEAR(cache("20240101_app")[ALL_LABEL][1].get<double>(), hours(69), 1e-12);

    // A cached day whose file changed is read again; the others are not.
    write_day({2024, 2, 1}, run_of(9, 0, 31, "a.exe", "t"));
    // 1 February goes from 1 minute to 31, which adds 30 and makes 100.
    EXPECT_NEAR(year_total({2024, 3, 10}), hours(70 + 30), 1e-12);
    // Today is always read fresh.
    write_day({2024, 3, 10}, run_of(9, 0, 3, "a.exe", "t"));
    // Today goes from 1 minute to 3: 99 cached minutes plus 3.
    EXPECT_NEAR(year_total({2024, 3, 10}), hours(102), 1e-12);

    // Next day: the entry grows by the day before.
    EXPECT_NEAR(year_total({2024, 3, 11}), hours(99 + 3 + 1), 1e-12);
    // 10 March has now moved into the entry with its 3 minutes: 99 + 3 = 102 over 70 days. The
    // 103rd minute is that of the new today.
    EXPECT_EQ(cache("20240101_app")[ALL_LABEL][0], 70);
    EXPECT_NEAR(cache("20240101_app")[ALL_LABEL][1].get<double>(), hours(102), 1e-12);
}

// The edges of the stored day count. On 1 January no day precedes today, so an entry of 0 days is
// written. A past year stores 365 - 1 = 364 days, its last day being treated as today is in the
// current year. A future year totals 0 and still gets an entry.
TEST_F(YearCache, FirstOfJanuaryPastAndFutureYears) {
    EXPECT_NEAR(year_total({2024, 1, 1}, {2024, 1, 1}), hours(1), 1e-12);
    EXPECT_EQ(cache("20240101_app")[ALL_LABEL][0], 0);
    EXPECT_EQ(cache("20240101_app")[ALL_LABEL][1], 0.0);

    write_day({2023, 12, 31}, run_of(9, 0, 2, "a.exe", "t"));
    write_day({2023, 6, 1}, run_of(9, 0, 4, "a.exe", "t"));
    EXPECT_NEAR(year_total({2024, 3, 10}, {2023, 6, 1}), hours(6), 1e-12);
    EXPECT_EQ(cache("20230101_app")[ALL_LABEL][0], 364);
    write_day({2023, 12, 31}, run_of(9, 0, 5, "a.exe", "t"));  // 31 December is read every time
    EXPECT_NEAR(year_total({2024, 3, 10}, {2023, 6, 1}), hours(9), 1e-12);

    EXPECT_EQ(year_total({2024, 3, 10}, {2025, 2, 1}), 0.0);
    EXPECT_EQ(cache("20250101_app")[ALL_LABEL][0], 0);
    EXPECT_EQ(cache("20250101_app")[ALL_LABEL][1], 0.0);
}

// A second key added to a file must keep the first one, while the keyword search writes to a file
// of its own.
TEST_F(YearCache, EachSearchTypeHasItsOwnFileAndKeysShareIt) {
    year_total({2024, 3, 10}, {2024, 3, 10}, ALL_LABEL, SearchType::app);
    year_total({2024, 3, 10}, {2024, 3, 10}, ALL_LABEL, SearchType::keyword);
    year_total({2024, 3, 10}, {2024, 3, 10}, "a.exe", SearchType::app);
    EXPECT_TRUE(cache("20240101_app").contains(ALL_LABEL));
    EXPECT_TRUE(cache("20240101_app").contains("a.exe"));
    EXPECT_TRUE(cache("20240101_key").contains(ALL_LABEL));
    EXPECT_EQ(cache("20240101_key").size(), 1u);
}

// The first build stores 69 days, more than precede 5 March. The entry has to shrink to 31 + 29 +
// 4 = 64 days, or days after today would be counted.
TEST_F(YearCache, CalendarSetBackCountsOnlyTheDaysBeforeToday) {
    year_total({2024, 3, 10});
    EXPECT_NEAR(year_total({2024, 3, 5}), hours(64 + 1), 1e-12);
    EXPECT_EQ(cache("20240101_app")[ALL_LABEL][0], 64);
    EXPECT_NEAR(cache("20240101_app")[ALL_LABEL][1].get<double>(), hours(64), 1e-12);
}

// A file of the cache is read with distrust: an entry that does not agree with itself,
// or a file larger than any the viewer writes, counts as none, and every day is summed.
TEST_F(YearCache, AnEntryThatDisagreesWithItselfOrAnOversizedFileCountsAsNone) {
    year_total({2024, 3, 10});
    // A sound entry to forge from: day count, hours, and a mapping from log folder to a flat list
    // with two numbers per day, a fingerprint of the day's file and its seconds. Hence 2 * 69
    // numbers for one folder.
    const Value good = cache("20240101_app")[ALL_LABEL];
    ASSERT_EQ(good.size(), 3u);
    ASSERT_EQ(good[2].size(), 1u);
    const std::string folder = good[2].begin().key();
    ASSERT_EQ(good[2][folder].size(), 2u * 69);
    // Changes a copy of the sound entry, so each case differs from it in just the stated way and
    // good stays usable for the comparison at the end.
    const auto forged = [&](const std::function<void(Value&)>& change) {
        Value entry = good;
        change(entry);
        return Value::object({{ALL_LABEL, entry}});
    };
    const double minute = 1 / 60.0;
    struct Case {
        const char* what;
        Value file;
    };
    const Case cases[] = {
        {"a day's seconds raised, the hours not", forged([&](Value& e) { e[2][folder][1] = 600; })},
        {"the hours raised, no day's seconds", forged([&](Value& e) { e[1] = e[1].get<double>() + 1.0; })},
        {"one day short", forged([&](Value& e) {
             auto& flat = e[2][folder].get_ref<Value::array_t&>();
             flat.resize(flat.size() - 2);
         })},
        {"negative seconds made up for", forged([&](Value& e) {
             // The two days now give -60 + 180 = 120 seconds, the same as 60 + 60, so the sum
             // still agrees with the hours and only a check of the sign can refuse the entry.
             e[2][folder][1] = -60;
             e[2][folder][3] = 180;
         })},
        {"a fingerprint as text", forged([&](Value& e) { e[2][folder][0] = "1"; })},
        {"more days than a year, hours kept", forged([&](Value& e) {
             // 298 added pairs bring the list to 367 days with no more seconds, so both the count
             // and the hours agree; what is wrong is that no year has 367 days.
             e[0] = 367;
             for (int i = 69; i < 367; ++i) {
                 e[2][folder].push_back(1);
                 e[2][folder].push_back(0);
             }
         })},
        {"the older shape", Value::object({{ALL_LABEL, Value::array({69, 69 * minute + 5.0})}})},
        {"the folders not a mapping", forged([&](Value& e) { e[2] = Value::array(); })},
        // Consistent, but a file of more than 16 MiB is not read at all.
        {"oversized", [&] {
             // One day gains 3600 seconds and the hours gain 1.0, so the entry agrees with itself.
             // If the file were read, the total would be an hour too high, which shows that the
             // size alone must rule it out.
             Value file = forged([&](Value& e) {
                 e[2][folder][1] = 3600 + 60;
                 e[1] = e[1].get<double>() + 1.0;
             });
             file["pad"] = std::string(cash::CASH_FILE_BYTES_MAX, 'x');
             return file;
         }()},
    };
    for (const auto& c : cases) {
        dat_func::dat_write_bin(at("cashdata/y-time/20240101_app"), c.file);
        EXPECT_NEAR(year_total({2024, 3, 10}), hours(70), 1e-12) << c.what;
        // The day files did not change, so summing them again must restore the same entry,
        // fingerprints included.
        EXPECT_EQ(cache("20240101_app")[ALL_LABEL], good) << c.what;
    }
}

// Keys cached earlier cannot be recovered from a damaged file: the entry for a.exe is gone, and
// the rebuilt file holds just the key of this build.
TEST_F(YearCache, UnreadableCacheIsRebuiltWithOnlyTheCurrentKey) {
    year_total({2024, 3, 10}, {2024, 3, 10}, "a.exe");
    test_support::spit(at("cashdata/y-time/20240101_app"), "\xde\x00");
    EXPECT_NEAR(year_total({2024, 3, 10}), hours(70), 1e-12);
    EXPECT_EQ(cache("20240101_app").size(), 1u);
}

TEST_F(YearCache, ClearingMakesTheNextBuildSumAgain) {
    year_total({2024, 3, 10});
    write_ng({"a.exe"});
    ASSERT_TRUE(cash::clear_cache(root_));
    EXPECT_FALSE(std::filesystem::exists(at("cashdata/y-time")));
    EXPECT_EQ(year_total({2024, 3, 10}), 0.0);
}

TEST_F(YearCache, AWriteFromBeforeAClearingIsDropped) {
    // A build takes the generation before it sums and hands it to its write. A clearing in between
    // makes that number stale, so totals made under the old settings cannot reappear in the
    // cleared cache. The second write, with the current number, goes through.
    const auto generation = cash::clear_generation();
    ASSERT_TRUE(cash::clear_cache(root_));
    cash::cash_write(at("cashdata/y-time"), "20240101_app", Value::object({{ALL_LABEL, Value::array({69, 1.0})}}),
                     generation);
    EXPECT_FALSE(std::filesystem::exists(at("cashdata/y-time/20240101_app")));
    cash::cash_write(at("cashdata/y-time"), "20240101_app", Value::object({{ALL_LABEL, Value::array({69, 1.0})}}),
                     cash::clear_generation());
    EXPECT_TRUE(std::filesystem::exists(at("cashdata/y-time/20240101_app")));
}

// An entry needs a whole number of days followed by a number of hours. Hours stored as an integer
// are accepted, 2 being read as 2.0. A missing key, a malformed entry or a cache that is not a
// mapping gives zero days and zero hours, not an error.
TEST(SearchDict, EntriesAndMalformedOnes) {
    const Value cache = Value::object({{"a", Value::array({3, 1.5})},
                                       {"short", Value::array({3})},
                                       {"text", Value::array({"3", 1.5})},
                                       {"whole hours", Value::array({4, 2})}});
    EXPECT_EQ(cash::search_dict(cache, "a"), (std::pair<std::int64_t, double>{3, 1.5}));
    EXPECT_EQ(cash::search_dict(cache, "whole hours"), (std::pair<std::int64_t, double>{4, 2.0}));
    for (const char* k : {"short", "text", "missing"})
        EXPECT_EQ(cash::search_dict(cache, k), (std::pair<std::int64_t, double>{0, 0.0})) << k;
    EXPECT_EQ(cash::search_dict(Value::array(), "a"), (std::pair<std::int64_t, double>{0, 0.0}));
}
