// The viewer's folder given to the model as a value: every file of a report, a setting or a
// cache is found from it, whatever the process's working folder is.
#include "viewer/model/data_root.hpp"

#include "viewer/model/cash.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/model/session.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string text_of(const fs::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

fs::path made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
}

}  // namespace

TEST(DataRootAt, RelativeNamesGoUnderTheFolderAndAbsoluteOnesStay) {
    const fs::path scratch = fs::temp_directory_path() / "vexmora-root" / "Vexmora_Reader";
    const std::string folder = text_of(scratch);
    struct Case {
        std::string name, at;
    };
    const Case cases[] = {
        {"../dat/ngset.dat", folder + "/../dat/ngset.dat"},
        {"../log/", folder + "/../log/"},
        {"../log/%Y%m%d-log_bin", folder + "/../log/%Y%m%d-log_bin"},
        {"cashdata/y-time", folder + "/cashdata/y-time"},
        {"./x", folder + "/./x"},
        {"/srv/sync/desk/log/", "/srv/sync/desk/log/"},
#ifdef _WIN32
        {"D:/Sync/desk/log/", "D:/Sync/desk/log/"},
        {"D:\\Sync\\desk\\", "D:\\Sync\\desk\\"},
        {"D:relative\\log\\", "D:relative\\log\\"},  // a drive of its own: not under the folder
        {"\\Sync\\desk\\", "\\Sync\\desk\\"},
        {"\\\\server\\share\\log\\", "\\\\server\\share\\log\\"},
#endif
    };
    for (const DataRoot& root : {DataRoot(scratch), DataRoot(scratch / "")}) {
        EXPECT_EQ(root.folder().substr(0, folder.size()), folder);
        for (const auto& c : cases) EXPECT_EQ(root.at(c.name), c.at) << c.name;
    }
}

TEST(DataRootAt, ARelativeFolderIsMadeAbsoluteOnce) {
    const DataRoot root(fs::path("Vexmora_Reader"));
    EXPECT_TRUE(fs::path(root.folder()).is_absolute()) << root.folder();
    EXPECT_EQ(fs::path(root.folder()).filename(), "Vexmora_Reader");
    EXPECT_EQ(root, DataRoot(fs::absolute("Vexmora_Reader")));
}

// A Vexmora/ folder of its own, named `name`, with the viewer's folder inside: several of
// them side by side in one scratch folder, none of them the process's working folder.
class Home {
public:
    explicit Home(const fs::path& top) : top_(top), root_(made(top / "Vexmora_Reader")) {}

    const DataRoot& root() const { return root_; }
    const fs::path& top() const { return top_; }
    std::string at(const std::string& name) const { return root_.at(name); }

    void write_day(const std::string& prefix, const Date& d, const std::vector<Sample>& samples) const {
        ASSERT_EQ(dat_func::dat_write_bin(at(prefix + *format_date(d, "%Y%m%d") + "-log_bin"), day_value(samples)),
                  dat_func::WriteResult::written);
    }
    void write_ng(const NgList& ng) const { dat_func::dat_write_bin(at(teisu::DAT_NG_PATH), Value(ng)); }
    void write_rules(const RuleList& rules) const {
        dat_func::dat_write_bin(at(teisu::DAT_APPSET_PATH), binaryset::rules_to_value(rules));
    }

private:
    fs::path top_;
    DataRoot root_;
};

class DataRoots : public test_support::ScratchDir {};

// Two viewers' folders used in turn by one process: each report counts with its own NG
// list, rules and day files, fills its own year-total cache and digests, and a session's
// edit changes its own folder's files alone.
TEST_F(DataRoots, TwoFoldersSideBySideKeepTheirOwnSettingsAndFigures) {
    const Date today{2024, 3, 6}, day{2024, 3, 4}, earlier{2024, 2, 1};
    struct Case {
        const char* what;
        NgList ng;
        RuleList rules;
        std::vector<Sample> day, earlier;
        std::vector<std::string> key;  // the week's legend
        double week_hours, year_hours;
    };
    const std::vector<Sample> code = run_of(9, 0, 30, "code.exe", "main.cpp - Code");
    const std::vector<Sample> mail = run_of(10, 0, 20, "mail.exe", "Inbox - Mail");
    const Case cases[] = {
        {"alpha: mail hidden, code named",
         {"mail.exe"},
         {{RuleKind::exe_equals, "code.exe", "Code"}},
         concat({code, mail}),
         run_of(9, 0, 6, "code.exe", "t"),
         {"Code"},
         30 / 60.0,
         36 / 60.0},
        {"beta: code hidden, no rules",
         {"code.exe"},
         {},
         concat({code, mail, run_of(11, 0, 5, "edit.exe", "t")}),
         run_of(9, 0, 12, "edit.exe", "t"),
         {"mail.exe", "edit.exe"},
         25 / 60.0,
         37 / 60.0},
    };
    std::vector<Home> homes;
    for (const char* name : {"alpha", "beta"}) homes.emplace_back(dir_ / name);
    for (std::size_t i = 0; i < homes.size(); ++i) {
        homes[i].write_ng(cases[i].ng);
        homes[i].write_rules(cases[i].rules);
        homes[i].write_day("../log/", day, cases[i].day);
        homes[i].write_day("../log/", earlier, cases[i].earlier);
    }
    // In turn, twice (the second time from each folder's caches), with and without digests.
    for (const bool digests : {false, true}) {
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < homes.size(); ++i) {
                const Case& c = cases[i];
                SCOPED_TRACE(std::string(c.what) + (digests ? " digests" : "") + " round " + std::to_string(round));
                const DataSet ds = test_support::build_report(homes[i].root(), today, day, SpanType::week,
                                                              teisu::ALL_LABEL, SearchType::app, nullptr, digests);
                EXPECT_EQ(ds.nglst, c.ng);
                EXPECT_EQ(ds.appsetlst, c.rules);
                EXPECT_EQ(ds.key, c.key);
                EXPECT_DOUBLE_EQ(ds.total, c.week_hours);
                EXPECT_DOUBLE_EQ(ds.totals[2].second, c.year_hours) << "the year total";
                EXPECT_TRUE(fs::exists(fs::path(homes[i].at(teisu::PATH_CASH)) / "20240101_app"));
                EXPECT_EQ(fs::exists(homes[i].at(teisu::PATH_DIGEST)), digests);
                EXPECT_EQ(test_support::slurp(homes[i].at(teisu::DAT_LOGDIR_PATH)), "../log/") << "settled in place";
                const DataSet year = test_support::build_report(homes[i].root(), today, today, SpanType::year,
                                                                teisu::ALL_LABEL, SearchType::app, nullptr, digests);
                EXPECT_DOUBLE_EQ(year.total, c.year_hours);
            }
        }
    }

    // A session of beta: its edit writes beta's file and clears beta's cache alone.
    Session beta = test_support::start_session(homes[1].root(), today, day);
    ASSERT_EQ(beta.save_ng({}), SaveOutcome::done);
    EXPECT_FALSE(fs::exists(homes[1].at(teisu::PATH_CASH)));
    EXPECT_TRUE(fs::exists(homes[0].at(teisu::PATH_CASH)));
    EXPECT_EQ(load_settings(homes[1].root()).nglst, NgList{});
    EXPECT_EQ(load_settings(homes[0].root()).nglst, cases[0].ng);
    EXPECT_DOUBLE_EQ(test_support::build_report(homes[1].root(), today, day).total, (30 + 20 + 5) / 60.0);
    EXPECT_EQ(test_support::build_report(homes[0].root(), today, day).key, cases[0].key);
    // Its history went to its own folder.
    beta.delete_history();
    EXPECT_TRUE(fs::exists(homes[1].at(teisu::DAT_SUGGEST_PATH)));
    EXPECT_FALSE(fs::exists(homes[0].at(teisu::DAT_SUGGEST_PATH)));
}

// This PC's log folder (logdir.dat) and the other PCs' folders are found from the viewer's
// folder when relative, and where they say when absolute; the texts stay as written.
TEST_F(DataRoots, LogFoldersAreFoundFromTheRootUnlessAbsolute) {
    const Home home(dir_ / "home");
    const fs::path elsewhere = dir_ / "elsewhere";  // beside the home, not inside it
    const std::string abs_own = text_of(elsewhere / "own") + "/";
    const std::string abs_desk = text_of(elsewhere / "desk") + "/";
    const Date today{2024, 3, 6};
    // Each folder's programs are its own, so the legend tells which folders were read.
    home.write_day("../log/", today, run_of(9, 0, 10, "default.exe", "t"));
    home.write_day("../mylogs/", today, run_of(9, 0, 11, "mylogs.exe", "t"));
    home.write_day(abs_own, today, run_of(9, 0, 12, "own.exe", "t"));
    home.write_day("../laptop/", today, run_of(10, 0, 13, "laptop.exe", "t"));
    home.write_day(abs_desk, today, run_of(11, 0, 14, "desk.exe", "t"));
    struct Case {
        const char* what;
        std::string logdir;
        std::vector<std::string> listed;
        std::vector<std::string> key;
    };
    const Case cases[] = {
        {"default folder", "../log/", {}, {"default.exe"}},
        {"relative own folder", "../mylogs/", {}, {"mylogs.exe"}},
        {"absolute own folder", abs_own, {}, {"own.exe"}},
        {"relative other PC", "../log/", {"../laptop/"}, {"laptop.exe", "default.exe"}},
        {"absolute other PC", "../log/", {abs_desk}, {"desk.exe", "default.exe"}},
        {"both kinds", "../mylogs/", {"../laptop/", abs_desk}, {"desk.exe", "laptop.exe", "mylogs.exe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dat_func::dat_write_txt(home.at(teisu::DAT_LOGDIR_PATH), c.logdir);
        ASSERT_TRUE(pcfolders::write_pcfolders(home.root(), c.listed));
        EXPECT_EQ(pcfolders::own_prefix(home.root()), c.logdir);
        EXPECT_EQ(pcfolders::read_pcfolders(home.root()), c.listed) << "stored as given";
        const DataSet ds = test_support::build_report(home.root(), today, today);
        EXPECT_EQ(ds.logstyle, pcfolders::day_file_pattern(c.logdir)) << "the pattern as written";
        EXPECT_EQ(ds.key, c.key);
        EXPECT_TRUE(ds.unreadable_pcs.empty());
        for (const auto& prefix : c.listed) EXPECT_TRUE(pcfolders::folder_readable(home.root(), prefix)) << prefix;
    }
    // A folder's other spellings are the same folder, the relative ones taken from the root.
    using pcfolders::FolderClash;
    const std::vector<std::string> listed{"../laptop/", abs_desk};
    const struct {
        std::string prefix;
        FolderClash kind;
        std::size_t at;
    } clashes[] = {
        {text_of(home.top() / "log") + "/", FolderClash::own, 0},
        {"../Vexmora_Reader/../log/", FolderClash::own, 0},
        {text_of(home.top() / "laptop") + "/", FolderClash::listed, 0},
        {"../../elsewhere/desk/", FolderClash::listed, 1},
        {"../desk/", FolderClash::none, 0},
        {abs_own, FolderClash::none, 0},
    };
    for (const auto& c : clashes) {
        const auto clash = pcfolders::folder_clash(home.root(), "../log/", listed, c.prefix);
        EXPECT_EQ(clash.kind, c.kind) << c.prefix;
        EXPECT_EQ(clash.listed_at, c.at) << c.prefix;
    }
    // A relative folder that is not under this root is not read, and is named as written.
    ASSERT_TRUE(pcfolders::write_pcfolders(home.root(), {"../elsewhere/"}));
    EXPECT_FALSE(pcfolders::folder_readable(home.root(), "../elsewhere/"));
    EXPECT_EQ(test_support::build_report(home.root(), today, today).unreadable_pcs,
              std::vector<std::string>{"elsewhere"});
}

// A generic folder's PC is the folder above it: for a relative one, above it under the
// root, so two roots give two names for the same text.
TEST_F(DataRoots, APcNameOfARelativeGenericFolderComesFromTheRootsParent) {
    const Home desk(dir_ / "desk-pc"), laptop(dir_ / "laptop-pc" / "nested");
    const std::string scratch = dir_.filename().string();
    struct Case {
        std::string prefix;
        std::string desk_name, laptop_name;
    };
    const Case cases[] = {
        {"../log/", "desk-pc", "nested"},     {"../Logs/", "desk-pc", "nested"},
        {"../../log/", scratch, "laptop-pc"}, {"log/", "Vexmora_Reader", "Vexmora_Reader"},
        {"../laptop/", "laptop", "laptop"},   {"/srv/sync/desk/log/", "desk", "desk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfolders::pc_name(desk.root(), c.prefix), c.desk_name) << c.prefix;
        EXPECT_EQ(pcfolders::pc_name(laptop.root(), c.prefix), c.laptop_name) << c.prefix;
    }
    // A build names this PC so too, beside another PC.
    for (const Home* home : {&desk, &laptop}) {
        const std::string name = home->top().filename().string();
        EXPECT_EQ(pcfolders::log_folders(home->root(), "../log/", {"../laptop/"})[0].name, name);
        ASSERT_TRUE(pcfolders::write_pcfolders(home->root(), {"../gone/"}));
        home->write_day("../log/", {2024, 3, 6}, run_of(9, 0, 3, "a.exe", "t"));
        const DataSet ds = test_support::build_report(home->root(), {2024, 3, 6}, {2024, 3, 6});
        const auto& pcs = ds.tabledata.days[2].pcs;  // Wednesday
        ASSERT_EQ(pcs.size(), 3u) << name;
        for (const TextId pc : pcs) EXPECT_EQ(ds.tabledata.texts->view(pc), name);
        EXPECT_EQ(ds.unreadable_pcs, std::vector<std::string>{"gone"});
    }
}
