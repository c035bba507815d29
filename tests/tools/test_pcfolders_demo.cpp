// Several PCs' demo logs read as one report: every figure is the sum of the PCs' own
// reports. Built in this process (no display) and through vexmora_report_dump.
#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "tests/support/process.hpp"
#include "tests/support/build_report.hpp"
#include "tests/support/scratch.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/dataset.hpp"
#include "common/file_io.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/model/table_pages.hpp"
#include "viewer/model/table_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const Date TODAY{2024, 3, 10};

// What a report shows, in whole seconds where it can be, so that sums compare exactly.
struct Figures {
    std::vector<double> bar_hours;
    std::map<std::string, std::int64_t> seconds_per_name;  // from the matched samples
    std::vector<std::size_t> samples_per_day;
    std::set<std::string> path_names;
    double total = 0, ave = 0;
    std::vector<double> totals;
};

Figures figures_of(const DataSet& ds) {
    Figures f;
    f.bar_hours.assign(static_cast<std::size_t>(ds.bars), 0.0);
    for (const auto& entry : ds.val)
        for (std::size_t b = 0; b < entry.size(); ++b) f.bar_hours[b] += entry[b];
    for (const auto& day : ds.tabledata.days) {
        f.samples_per_day.push_back(day.records.size());
        for (const auto& s : day.records)
            f.seconds_per_name[std::string(ds.tabledata.texts->view(s.record.app))] += s.record.timespan;
    }
    for (const auto& [name, path] : ds.pathdata) f.path_names.insert(name);
    f.total = ds.total;
    f.ave = ds.ave;
    for (const auto& [label, hours] : ds.totals) f.totals.push_back(hours);
    return f;
}

Figures sum_of(const std::vector<Figures>& parts) {
    Figures sum = parts.at(0);
    for (std::size_t p = 1; p < parts.size(); ++p) {
        const Figures& f = parts[p];
        for (std::size_t b = 0; b < sum.bar_hours.size(); ++b) sum.bar_hours[b] += f.bar_hours[b];
        for (const auto& [name, s] : f.seconds_per_name) sum.seconds_per_name[name] += s;
        for (std::size_t d = 0; d < sum.samples_per_day.size(); ++d) sum.samples_per_day[d] += f.samples_per_day[d];
        sum.path_names.insert(f.path_names.begin(), f.path_names.end());
        sum.total += f.total;
        sum.ave += f.ave;
        for (std::size_t t = 0; t < sum.totals.size(); ++t) sum.totals[t] += f.totals[t];
    }
    return sum;
}

void expect_same(const Figures& got, const Figures& want, const std::string& what) {
    ASSERT_EQ(got.bar_hours.size(), want.bar_hours.size()) << what;
    for (std::size_t b = 0; b < got.bar_hours.size(); ++b) EXPECT_NEAR(got.bar_hours[b], want.bar_hours[b], 1e-9) << what << " bar " << b;
    EXPECT_EQ(got.seconds_per_name, want.seconds_per_name) << what;
    EXPECT_EQ(got.samples_per_day, want.samples_per_day) << what;
    EXPECT_EQ(got.path_names, want.path_names) << what;
    EXPECT_NEAR(got.total, want.total, 1e-9) << what;
    EXPECT_NEAR(got.ave, want.ave, 1e-9) << what;
    ASSERT_EQ(got.totals.size(), 3u) << what;
    for (std::size_t t = 0; t < 3; ++t) EXPECT_NEAR(got.totals[t], want.totals[t], 1e-9) << what << " total " << t;
}

struct Search {
    SpanType span;
    Date base;
    const char* key;
    SearchType type;
};
const Search SEARCHES[] = {
    {SpanType::week, {2024, 3, 6}, teisu::ALL_LABEL, SearchType::app},
    {SpanType::month, {2024, 2, 14}, teisu::ALL_LABEL, SearchType::app},
    {SpanType::year, {2024, 3, 10}, teisu::ALL_LABEL, SearchType::app},
    {SpanType::month, {2024, 1, 20}, "github|YouTube", SearchType::keyword},
};

}  // namespace

class PcFoldersDemo : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        workdir_ = dir_ / "Vexmora_Reader";
        fs::create_directories(workdir_);
        root_ = DataRoot(workdir_);
        int seed = 1;
        for (const char* pc : {"log", "laptop", "desk"})
            test_support::run_capture({VEXMORA_GEN_DEMO_LOGS, "--out", (dir_ / pc).string(), "--from", "2024-01-01",
                                       "--days", "70", "--seed", std::to_string(seed++)},
                                      60s);
    }

    // The reports of one PC alone: its folder as the log directory, no other PC, no cache.
    Figures alone(const std::string& prefix, const Search& s) {
        dat_func::dat_write_txt(root_.at(teisu::DAT_LOGDIR_PATH), prefix);
        pcfolders::write_pcfolders(root_, {});  // clears the cache too
        return figures_of(build_report(root_, TODAY, s.base, s.span, s.key, s.type));
    }
    // This PC is "../log/"; the others are listed.
    DataSet together(const std::vector<std::string>& listed, const Search& s) {
        dat_func::dat_write_txt(root_.at(teisu::DAT_LOGDIR_PATH), "../log/");
        EXPECT_TRUE(pcfolders::write_pcfolders(root_, listed));
        return build_report(root_, TODAY, s.base, s.span, s.key, s.type);
    }

    fs::path workdir_;
    DataRoot root_{fs::path("/")};  // the viewer's folder, set for each test
};

TEST_F(PcFoldersDemo, EveryFigureIsTheSumOfEachPcsReport) {
    for (const auto& s : SEARCHES) {
        const std::string what = std::string(span_label(s.span)) + " " + s.key;
        const Figures log = alone("../log/", s), laptop = alone("../laptop/", s), desk = alone("../desk/", s);
        ASSERT_GT(log.total, 0) << what;
        ASSERT_GT(laptop.total, 0) << what;

        expect_same(figures_of(together({"../laptop/"}, s)), sum_of({log, laptop}), what + ", two PCs");
        const DataSet three = together({"../laptop/", "../desk/"}, s);
        expect_same(figures_of(three), sum_of({log, laptop, desk}), what + ", three PCs");
        EXPECT_TRUE(three.unreadable_pcs.empty());
        // The year total again from the cache the build above wrote.
        expect_same(figures_of(build_report(root_, TODAY, s.base, s.span, s.key, s.type)), sum_of({log, laptop, desk}),
                    what + ", three PCs, cached");
        // Listed twice, or this PC's own folder listed: each folder counts once.
        expect_same(figures_of(together({"../laptop/", "../desk/", "../laptop/", "../log/", "../Vexmora_Reader/../desk/"}, s)),
                    sum_of({log, laptop, desk}), what + ", listed twice");
        // A folder that is not there: empty days, and named.
        const DataSet missing = together({"../laptop/", "../gone/"}, s);
        expect_same(figures_of(missing), sum_of({log, laptop}), what + ", a missing folder");
        EXPECT_EQ(missing.unreadable_pcs, std::vector<std::string>{"gone"}) << what;
    }
}

TEST_F(PcFoldersDemo, RowsNameTheirPcAndKeepTheClockOrderWithinEachDay) {
    const Search week = SEARCHES[0];
    const DataSet ds = together({"../laptop/", "../desk/"}, week);
    const auto rows = tabledata_calk(ds.tabledata);
    ASSERT_FALSE(rows.empty());
    std::set<std::string> pcs;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        pcs.insert(rows[i].pc);
        if (i > 0 && rows[i].date == rows[i - 1].date) {
            EXPECT_LE(rows[i - 1].start, rows[i].start) << i;
        }
    }
    // This PC is named after the folder that holds its "log".
    EXPECT_EQ(pcs, (std::set<std::string>{dir_.filename().string(), "laptop", "desk"}));
    // The PCs were used in the same minutes: both samples of such a minute count (the sums
    // above), each in a row of its own PC, this PC's first.
    std::size_t shared_minutes = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const bool same_minute = rows[i].date == rows[i - 1].date &&
                                 rows[i].start.substr(0, 5) == rows[i - 1].start.substr(0, 5);
        if (!same_minute || rows[i].pc == rows[i - 1].pc) continue;
        ++shared_minutes;
        if (rows[i].start == rows[i - 1].start) {
            EXPECT_NE(rows[i].pc, dir_.filename().string()) << rows[i].date << " " << rows[i].start;
        }
    }
    EXPECT_GT(shared_minutes, 0u) << "the demo PCs never share a minute: the case is not covered";
    // With no other PC set, no row has a PC.
    for (const auto& row : tabledata_calk(together({}, week).tabledata)) EXPECT_EQ(row.pc, "");
}

// The dump of several PCs adds up the dumps of each PC alone, figure by figure.
TEST_F(PcFoldersDemo, TheReportDumpsFiguresAreTheSumsOfEachPcsDump) {
    const auto dump = [this](const Search& s) {
        fs::remove_all(root_.at(teisu::PATH_CASH));  // the year total from the day files each time
        const std::string day = *format_date(s.base, "%Y-%m-%d");
        return Value::parse(test_support::run_capture({VEXMORA_REPORT_DUMP, "--workdir", workdir_.string(), "--today",
                                                       "2024-03-10", "--day", day, "--span", span_label(s.span)},
                                                      60s));
    };
    struct Sums {
        double total = 0;
        std::vector<double> bars;
        std::map<std::string, double> totals;
    };
    const auto add = [](Sums& sums, const Value& r) {
        sums.total += r["total"].get<double>();
        for (const auto& entry : r["val"]) {
            sums.bars.resize(std::max(sums.bars.size(), entry.size()), 0.0);
            for (std::size_t b = 0; b < entry.size(); ++b) sums.bars[b] += entry[b].get<double>();
        }
        for (const auto& [label, hours] : r["totals"].items()) sums.totals[label] += hours.get<double>();
    };
    for (const Search& s : {SEARCHES[0], SEARCHES[2]}) {
        SCOPED_TRACE(span_label(s.span));
        Sums alone_sums, together_sums;
        for (const char* prefix : {"../log/", "../laptop/", "../desk/"}) {
            dat_func::dat_write_txt(root_.at(teisu::DAT_LOGDIR_PATH), prefix);
            ASSERT_TRUE(pcfolders::write_pcfolders(root_, {}));
            add(alone_sums, dump(s));
        }
        dat_func::dat_write_txt(root_.at(teisu::DAT_LOGDIR_PATH), "../log/");
        ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../laptop/", "../desk/"}));
        add(together_sums, dump(s));
        EXPECT_NEAR(together_sums.total, alone_sums.total, 1e-9);
        ASSERT_EQ(together_sums.bars.size(), alone_sums.bars.size());
        for (std::size_t b = 0; b < alone_sums.bars.size(); ++b)
            EXPECT_NEAR(together_sums.bars[b], alone_sums.bars[b], 1e-9) << "bar " << b;
        ASSERT_EQ(together_sums.totals.size(), 3u);
        for (const auto& [label, hours] : alone_sums.totals) EXPECT_NEAR(together_sums.totals[label], hours, 1e-9) << label;
    }
}

TEST_F(PcFoldersDemo, TheReportDumpReadsTheSettingAsTheViewerDoes) {
    const Search year = SEARCHES[2];
    const DataSet ds = together({"../laptop/", "../gone/", "../desk/"}, year);
    fs::remove_all(root_.at(teisu::PATH_CASH));
    const std::string out = test_support::run_capture(
        {VEXMORA_REPORT_DUMP, "--workdir", workdir_.string(), "--today", "2024-03-10", "--span", "Year"}, 60s);
    const Value r = Value::parse(out);
    EXPECT_EQ(r["total"].get<double>(), ds.total);
    EXPECT_EQ(r["key"].get<std::vector<std::string>>(), ds.key);
    EXPECT_EQ(r["totals"]["年累計"].get<double>(), ds.totals[2].second);
    EXPECT_EQ(r["unreadable_pcs"], Value::array({"gone"}));
}

// The year total "年累計" from the cache always equals the one summed from the day files
// as they are now: days a sync service delivers late, a day file rewritten, a folder that
// was offline when the cache was written.
class YearCacheDemo : public PcFoldersDemo {
protected:
    // The year total of a report, first from the cache as it is, then from the files
    // alone; the cache is put back as it was.
    std::pair<double, double> cached_and_fresh(const Search& s = SEARCHES[0]) {
        const double cached = build_report(root_, TODAY, s.base, s.span, s.key, s.type).totals[2].second;
        const fs::path kept = workdir_ / "kept-cache";
        fs::remove_all(kept);
        fs::rename(root_.at(teisu::PATH_CASH), kept);
        const double fresh = build_report(root_, TODAY, s.base, s.span, s.key, s.type).totals[2].second;
        fs::remove_all(root_.at(teisu::PATH_CASH));
        fs::rename(kept, root_.at(teisu::PATH_CASH));
        return {cached, fresh};
    }
    void generate(const char* pc, const char* from, int days, int seed) {
        test_support::run_capture({VEXMORA_GEN_DEMO_LOGS, "--out", (dir_ / pc).string(), "--from", from, "--days",
                                   std::to_string(days), "--seed", std::to_string(seed)},
                                  60s);
    }
};

TEST_F(YearCacheDemo, DaysThatArriveAfterACachedBuildAreCounted) {
    // The laptop's last ten days have not been synced yet.
    for (Date d{2024, 2, 29}; d <= Date{2024, 3, 10}; d = add_days(d, 1))
        fs::remove(dir_ / "laptop" / (*format_date(d, "%Y%m%d") + "-log_bin"));
    together({"../laptop/", "../desk/"}, SEARCHES[0]);
    const double before = build_report(root_, TODAY, TODAY).totals[2].second;
    ASSERT_TRUE(fs::exists(fs::path(root_.at(teisu::PATH_CASH)) / "20240101_app"));

    generate("laptop", "2024-02-29", 11, 2);  // the sync service catches up
    const auto [cached, fresh] = cached_and_fresh();
    EXPECT_GT(fresh, before);
    EXPECT_EQ(cached, fresh);
}

TEST_F(YearCacheDemo, ADayFileRewrittenOrRemovedIsCountedAgain) {
    together({"../laptop/"}, SEARCHES[0]);
    // Another seed's day in place of one of the laptop's past days, and one of this PC's gone.
    const std::string name = "20240115-log_bin";
    fs::remove(dir_ / "laptop" / name);
    generate("laptop", "2024-01-15", 1, 9);
    fs::remove(dir_ / "log" / "20240201-log_bin");
    const auto [cached, fresh] = cached_and_fresh();
    EXPECT_EQ(cached, fresh);
}

TEST_F(YearCacheDemo, AFolderThatCouldNotBeReadLeavesNoEmptyDaysBehind) {
    fs::rename(dir_ / "laptop", dir_ / "laptop-away");
    const DataSet offline = together({"../laptop/", "../desk/"}, SEARCHES[0]);
    ASSERT_EQ(offline.unreadable_pcs, std::vector<std::string>{"laptop"});
    fs::rename(dir_ / "laptop-away", dir_ / "laptop");
    const auto [cached, fresh] = cached_and_fresh();
    EXPECT_EQ(cached, fresh);
}

TEST_F(YearCacheDemo, EveryReportOfTheYearAgreesWithAFreshSum) {
    // The Year report reads every day for its bars; the Month report of a past year and
    // the Week report with a keyword search each keep entries of their own.
    together({"../laptop/", "../desk/"}, SEARCHES[0]);
    for (const auto& s : SEARCHES) build_report(root_, TODAY, s.base, s.span, s.key, s.type);
    generate("desk", "2024-01-01", 70, 11);  // every past day of the desk is another now
    for (const auto& s : SEARCHES) {
        SCOPED_TRACE(std::string(span_label(s.span)) + " " + s.key);
        const auto [cached, fresh] = cached_and_fresh(s);
        EXPECT_EQ(cached, fresh);
    }
}

// A folder counts once, whatever name it is listed under: this PC's own folder through a
// link adds nothing, and the other PC listed under a second name counts once.
TEST_F(PcFoldersDemo, AFolderListedUnderAnotherNameCountsOnce) {
#ifdef _WIN32
    // Windows spells one folder in any case; a link would need a privilege a user lacks.
    const std::string mine = "../LOG/", laptop_link = "../Laptop/";
#else
    fs::create_directory_symlink(dir_ / "log", dir_ / "mine");
    fs::create_directory_symlink(dir_ / "laptop", dir_ / "laptop-link");
    const std::string mine = "../mine/", laptop_link = "../laptop-link/";
#endif
    for (const auto& s : SEARCHES) {
        const std::string what = std::string(span_label(s.span)) + " " + s.key;
        const Figures log = alone("../log/", s), laptop = alone("../laptop/", s);
        expect_same(figures_of(together({mine}, s)), log, what + ", this PC through a link");
        const DataSet twice = together({"../laptop/", laptop_link, (dir_ / "laptop").string() + "/"}, s);
        expect_same(figures_of(twice), sum_of({log, laptop}), what + ", the laptop under three names");
        std::set<std::string> pcs;
        for (const auto& row : tabledata_calk(twice.tabledata)) pcs.insert(row.pc);
        EXPECT_EQ(pcs, (std::set<std::string>{dir_.filename().string(), "laptop"})) << what;
    }
    // The settings tab's check: this PC's folder and the listed ones, under any name.
    using pcfolders::FolderClash;
    const std::vector<std::string> listed{"../desk/", "../laptop/"};
    const struct {
        std::string prefix;
        FolderClash kind;
        std::size_t at;
    } cases[] = {
        {"../log/", FolderClash::own, 0},
        {mine, FolderClash::own, 0},
        {(dir_ / "log").string() + "/", FolderClash::own, 0},
        {laptop_link, FolderClash::listed, 1},
        {"../Vexmora_Reader/../desk/", FolderClash::listed, 0},
        {"../gone/", FolderClash::none, 0},
        {"../Vexmora_Reader/", FolderClash::none, 0},
    };
    for (const auto& c : cases) {
        const auto clash = pcfolders::folder_clash(root_, "../log/", listed, c.prefix);
        EXPECT_EQ(clash.kind, c.kind) << c.prefix;
        if (c.kind == FolderClash::listed) EXPECT_EQ(clash.listed_at, c.at) << c.prefix;
    }
}

// Two PCs used in the same hours: each PC's rows are the rows of that PC alone (a run
// goes on across the other PC's samples), in the simple view too, and every day's rows
// stand in order of their start.
TEST_F(PcFoldersDemo, EachPcsRunsGoOnAcrossTheOtherPcsSamples) {
    for (const Search& s : {SEARCHES[0], SEARCHES[3]}) {
        const std::string what = std::string(span_label(s.span)) + " " + s.key;
        std::map<std::string, std::vector<TableRow>> alone_rows;
        for (const char* pc : {"log", "laptop", "desk"}) {
            dat_func::dat_write_txt(root_.at(teisu::DAT_LOGDIR_PATH), std::string("../") + pc + "/");
            ASSERT_TRUE(pcfolders::write_pcfolders(root_, {}));
            // This PC is named after the folder that holds its "log".
            const std::string name = std::string(pc) == "log" ? dir_.filename().string() : pc;
            alone_rows[name] = tabledata_calk(build_report(root_, TODAY, s.base, s.span, s.key, s.type).tabledata);
            for (auto& row : alone_rows[name]) row.pc = name;
            ASSERT_FALSE(alone_rows[name].empty()) << what << " " << pc;
        }
        const auto rows = tabledata_calk(together({"../laptop/", "../desk/"}, s).tabledata);
        const auto easy = easy_rows(rows);
        std::size_t all = 0;
        for (const auto& [pc, own] : alone_rows) {
            std::vector<TableRow> mine, mine_easy;
            std::copy_if(rows.begin(), rows.end(), std::back_inserter(mine), [&](const TableRow& r) { return r.pc == pc; });
            std::copy_if(easy.begin(), easy.end(), std::back_inserter(mine_easy), [&](const TableRow& r) { return r.pc == pc; });
            EXPECT_EQ(mine, own) << what << " " << pc;
            EXPECT_EQ(mine_easy, easy_rows(own)) << what << " " << pc;
            all += own.size();
        }
        EXPECT_EQ(rows.size(), all) << what;
        for (std::size_t i = 1; i < rows.size(); ++i)
            if (rows[i].date == rows[i - 1].date) EXPECT_LE(rows[i - 1].start, rows[i].start) << what << " " << i;
        for (std::size_t i = 1; i < easy.size(); ++i)
            if (easy[i].date == easy[i - 1].date) EXPECT_LE(easy[i - 1].start, easy[i].start) << what << " " << i;
    }
}

// A report built from the day digests is the report built from the day files, figure for
// figure and byte for byte in its CSV, however the files changed since the digests were
// made: cold, warm, a day rewritten, a day that arrives late, a folder that cannot be read;
// for one PC and for three; under display-name rules of every kind, an NG list and
// searches of both kinds.
class DigestDemo : public YearCacheDemo {
protected:
    static void expect_identical(DataSet& digested, DataSet& plain, const std::string& what) {
        EXPECT_FALSE(digested.samples_read) << what;  // the year's figures came without samples
        digested.load_table();
        EXPECT_EQ(digested.key, plain.key) << what;
        EXPECT_EQ(digested.val, plain.val) << what;
        EXPECT_EQ(digested.total, plain.total) << what;
        EXPECT_EQ(digested.ave, plain.ave) << what;
        EXPECT_EQ(digested.pathdata, plain.pathdata) << what;
        EXPECT_EQ(digested.totals, plain.totals) << what;
        EXPECT_EQ(digested.unreadable_pcs, plain.unreadable_pcs) << what;
        EXPECT_EQ(report_csv(digested), report_csv(plain)) << what;
    }
    // Every year search, once from the digests as they are and once from the files alone
    // (neither digests nor year-total cache kept).
    void compare_all(const std::string& state) {
        for (const auto& s : YEAR_SEARCHES) {
            const std::string what = state + ": " + s.key + " " + search_label(s.type);
            DataSet digested = build_report(root_, TODAY, s.base, SpanType::year, s.key, s.type, nullptr, true);
            const fs::path kept = workdir_ / "kept-cashdata";
            fs::remove_all(kept);
            fs::rename(root_.at("cashdata"), kept);
            DataSet plain = build_report(root_, TODAY, s.base, SpanType::year, s.key, s.type);
            fs::remove_all(root_.at("cashdata"));
            fs::rename(kept, root_.at("cashdata"));
            ASSERT_GT(plain.total, 0) << what;
            expect_identical(digested, plain, what);
        }
    }
    static constexpr Search YEAR_SEARCHES[] = {
        {SpanType::year, {2024, 3, 10}, teisu::ALL_LABEL, SearchType::app},
        {SpanType::year, {2024, 3, 10}, "github|YouTube", SearchType::keyword},
        {SpanType::year, {2024, 3, 10}, "ブラウザ", SearchType::app},
    };
};

TEST_F(DigestDemo, EveryFigureIsTheSameWithAndWithoutDigests) {
    dat_func::dat_write_bin(
        root_.at(teisu::DAT_APPSET_PATH),
        Value::array({Value::array({0, "chrome.exe", "ブラウザ"}),
                      Value::array({1, R"(C:\Windows\System32\notepad.exe)", "メモ"}),
                      Value::array({2, "Slack", "チャット"}), Value::array({3, " - Microsoft Edge", "ブラウザ"})}));
    dat_func::dat_write_bin(root_.at(teisu::DAT_NG_PATH), Value::array({"LockApp.exe", "explorer.exe", "Spotify.exe"}));
    struct Case {
        std::vector<std::string> listed;
        const char* late_pc;
    };
    for (const Case& c : {Case{{}, "log"}, Case{{"../laptop/", "../desk/"}, "laptop"}}) {
        const std::string pcs = std::to_string(1 + c.listed.size()) + " PC";
        together(c.listed, SEARCHES[0]);
        fs::remove_all(root_.at("cashdata"));
        compare_all(pcs + " cold");
        ASSERT_TRUE(fs::exists(root_.at(teisu::PATH_DIGEST))) << pcs;
        compare_all(pcs + " warm");

        fs::remove(dir_ / "log" / "20240115-log_bin");
        generate("log", "2024-01-15", 1, 9);  // another day in place of a past one
        compare_all(pcs + " one file changed");

        const fs::path late = dir_ / c.late_pc / "20240220-log_bin";
        fs::rename(late, dir_ / "away");
        compare_all(pcs + " a day not synced yet");
        fs::rename(dir_ / "away", late);
        compare_all(pcs + " the day arrived late");

        if (c.listed.empty()) continue;
        fs::rename(dir_ / "desk", dir_ / "desk-away");
        compare_all(pcs + " a folder unreadable");
        fs::rename(dir_ / "desk-away", dir_ / "desk");
        compare_all(pcs + " the folder back");
    }
}

// A click that changed nothing writes nothing: neither the digests nor the year total.
TEST_F(DigestDemo, AWarmReportWritesNoFile) {
    together({"../laptop/", "../desk/"}, SEARCHES[0]);
    build_report(root_, TODAY, TODAY, SpanType::year, teisu::ALL_LABEL, SearchType::app, nullptr, true);
    std::map<std::string, std::int64_t> before;
    for (const auto& e : fs::recursive_directory_iterator(root_.at("cashdata")))
        if (e.is_regular_file()) before[e.path().string()] = file_io::file_fingerprint(e.path().string());
    ASSERT_EQ(before.size(), 4u);  // three folders' digests and the year total
    build_report(root_, TODAY, TODAY, SpanType::year, teisu::ALL_LABEL, SearchType::app, nullptr, true);
    build_report(root_, TODAY, {2024, 2, 10}, SpanType::month, teisu::ALL_LABEL, SearchType::app, nullptr, true);
    for (const auto& [path, fingerprint] : before) EXPECT_EQ(file_io::file_fingerprint(path), fingerprint) << path;
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_.at("cashdata"))) files += e.is_regular_file();
    EXPECT_EQ(files, before.size());

    // A changed past day rewrites its folder's digests, and no other folder's.
    fs::remove(dir_ / "desk" / "20240115-log_bin");
    generate("desk", "2024-01-15", 1, 9);
    build_report(root_, TODAY, TODAY, SpanType::year, teisu::ALL_LABEL, SearchType::app, nullptr, true);
    int rewritten = 0;
    for (const auto& [path, fingerprint] : before)
        if (path.find("digest") != std::string::npos) rewritten += file_io::file_fingerprint(path) != fingerprint;
    EXPECT_EQ(rewritten, 1);
}
