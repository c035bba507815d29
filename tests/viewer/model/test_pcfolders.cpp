// Other PCs' log folders: the setting, and what a build makes of several folders.
#include "viewer/model/pcfolders.hpp"

#include "viewer/model/cash.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/table_rows.hpp"

#include "model_fixture.hpp"
#include "tests/support/stalled_folder.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;

class PcFolders : public ModelFixture {
protected:
    // A day file in the sibling folder `folder` (a PC's own subfolder).
    void write_pc_day(const std::string& folder, const Date& d, const std::vector<Sample>& samples) {
        const std::string path = at("../" + folder + "/" + *format_date(d, "%Y%m%d") + "-log_bin");
        ASSERT_EQ(dat_func::dat_write_bin(path, day_value(samples)), dat_func::WriteResult::written);
    }
    void write_list(const Value& value) { dat_func::dat_write_bin(at(teisu::DAT_PCFOLDERS_PATH), value); }
};

// The list is read entry by entry: an entry of the wrong shape is left out and the others
// stand; only a file that is not a list, or a list past the limit, gives none.
TEST_F(PcFolders, EachWellShapedEntryIsRead) {
    EXPECT_TRUE(pcfolders::read_pcfolders(root_).empty()) << "missing file";
    const std::string longest = std::string(teisu::PCFOLDER_BYTES_MAX - 1, 'a') + "/";
    const std::string longest_name = std::string(teisu::PCNAME_BYTES_MAX - 3, 'n') + "名";
    using E = pcfolders::PcEntry;
    struct Case {
        const char* what;
        Value value;
        std::vector<E> read;
    };
    Value sixteen = Value::array(), seventeen = Value::array();
    std::vector<E> sixteen_read;
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back("../pc" + std::to_string(i) + "/");
        sixteen_read.push_back({"../pc" + std::to_string(i) + "/", ""});
    }
    seventeen = sixteen;
    seventeen.push_back("../pc16/");
    const Case cases[] = {
        {"two prefixes", Value::array({"../laptop/", "D:\\Sync\\desk\\"}), {{"../laptop/", ""}, {"D:\\Sync\\desk\\", ""}}},
        {"empty list", Value::array(), {}},
        {"sixteen", sixteen, sixteen_read},
        {"longest prefix", Value::array({longest}), {{longest, ""}}},
        {"seventeen", seventeen, {}},
        {"a text, not a list", Value("../laptop/"), {}},
        {"a mapping", Value::object({{"../laptop/", 1}}), {}},
        {"named and plain", Value::array({Value::array({"../laptop/", "ノートPC"}), "../desk/"}),
         {{"../laptop/", "ノートPC"}, {"../desk/", ""}}},
        {"longest name", Value::array({Value::array({"../laptop/", longest_name})}), {{"../laptop/", longest_name}}},
        // Each of these is left out; the entry after it stays.
        {"a prefix one byte too long", Value::array({"a" + longest, "../desk/"}), {{"../desk/", ""}}},
        {"no separator at the end", Value::array({"../laptop/", "../desk"}), {{"../laptop/", ""}}},
        {"an empty text", Value::array({"", "../desk/"}), {{"../desk/", ""}}},
        {"a number", Value::array({"../laptop/", 3}), {{"../laptop/", ""}}},
        {"a name one byte too long", Value::array({Value::array({"../laptop/", longest_name + "n"}), "../desk/"}),
         {{"../desk/", ""}}},
        {"a blank name", Value::array({Value::array({"../laptop/", "  "}), "../desk/"}), {{"../desk/", ""}}},
        {"a name with a line break", Value::array({Value::array({"../laptop/", "a\nb"}), "../desk/"}), {{"../desk/", ""}}},
        {"a number for a name", Value::array({Value::array({"../laptop/", 7}), "../desk/"}), {{"../desk/", ""}}},
        {"a pair of three", Value::array({Value::array({"../laptop/", "a", "b"}), "../desk/"}), {{"../desk/", ""}}},
        {"a pair without a separator", Value::array({Value::array({"../laptop", "a"}), "../desk/"}), {{"../desk/", ""}}},
        {"a nested list", Value::array({Value::array({Value::array({"../laptop/"}), "a"}), "../desk/"}), {{"../desk/", ""}}},
    };
    for (const auto& c : cases) {
        write_list(c.value);
        EXPECT_EQ(pcfolders::read_pc_entries(root_), c.read) << c.what;
        std::vector<std::string> prefixes;
        for (const auto& e : c.read) prefixes.push_back(e.prefix);
        EXPECT_EQ(pcfolders::read_pcfolders(root_), prefixes) << c.what;
    }
}

// Names are written beside their folders; a list without any is written as before names
// existed, and a change of folders keeps the names of those that stay.
TEST_F(PcFolders, NamesAreStoredWithTheirFolders) {
    using E = pcfolders::PcEntry;
    ASSERT_TRUE(pcfolders::write_pc_entries(root_, {{"../laptop/", ""}, {"../desk/", ""}}));
    EXPECT_EQ(slurp(at(teisu::DAT_PCFOLDERS_PATH)),
              value_codec::encode_value(Value::array({"../laptop/", "../desk/"})));
    ASSERT_TRUE(pcfolders::write_pc_entries(root_, {{"../laptop/", "ノートPC"}, {"../desk/", ""}}));
    EXPECT_EQ(slurp(at(teisu::DAT_PCFOLDERS_PATH)),
              value_codec::encode_value(Value::array({Value::array({"../laptop/", "ノートPC"}), "../desk/"})));
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../desk/", "../laptop/", "../new/"}));
    EXPECT_EQ(pcfolders::read_pc_entries(root_),
              (std::vector<E>{{"../desk/", ""}, {"../laptop/", "ノートPC"}, {"../new/", ""}}));
    // A name the reader would leave out is refused, and the file stays.
    for (const std::string bad : std::vector<std::string>{" ", "a\tb", std::string(teisu::PCNAME_BYTES_MAX + 1, 'x'), "\xff"}) {
        EXPECT_FALSE(pcfolders::write_pc_entries(root_, {{"../laptop/", bad}})) << bad;
        EXPECT_EQ(pcfolders::read_pc_entries(root_).size(), 3u) << bad;
    }

    // This PC's name is a file of its own; the empty text is none.
    EXPECT_EQ(pcfolders::read_own_name(root_), "");
    EXPECT_TRUE(pcfolders::write_own_name(root_, "仕事用"));
    EXPECT_EQ(pcfolders::read_own_name(root_), "仕事用");
    EXPECT_FALSE(pcfolders::write_own_name(root_, "a\nb"));
    EXPECT_EQ(pcfolders::read_own_name(root_), "仕事用");
    EXPECT_TRUE(pcfolders::write_own_name(root_, ""));
    EXPECT_EQ(pcfolders::read_own_name(root_), "");
    dat_func::dat_write_bin(at(teisu::DAT_PCNAME_PATH), Value(3));
    EXPECT_EQ(pcfolders::read_own_name(root_), "") << "not a text";
}

TEST_F(PcFolders, ADamagedListCountsAsNoneAndIsKeptBesideWhenReplaced) {
    const std::string damaged = "\x92\xa4zz";  // a list of two that ends after one cut text
    fs::create_directories(at("../dat"));
    spit(at("../dat/pcfolders.dat"), damaged);
    EXPECT_TRUE(pcfolders::read_pcfolders(root_).empty());
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../laptop/"}));
    EXPECT_EQ(pcfolders::read_pcfolders(root_), std::vector<std::string>{"../laptop/"});
    int kept = 0;
    for (const auto& e : fs::directory_iterator(at("../dat")))
        if (e.path().filename().string().starts_with("pcfolders.dat.damaged-")) {
            ++kept;
            EXPECT_EQ(slurp(e.path()), damaged);
        }
    EXPECT_EQ(kept, 1);
    // A list of the wrong shape is refused, and the file stays as it was.
    EXPECT_FALSE(pcfolders::write_pcfolders(root_, {"../no-separator"}));
    EXPECT_EQ(pcfolders::read_pcfolders(root_), std::vector<std::string>{"../laptop/"});
}

TEST_F(PcFolders, PrefixesAndNames) {
    // "../log/" is the log folder beside the viewer's folder: its PC is that folder's
    // parent.
    const std::string here_parent = dir_.filename().string();
    struct Case {
        std::string folder, prefix, name;
    };
    const Case cases[] = {
        {"/home/me/OneDrive/Vexmora/laptop", "/home/me/OneDrive/Vexmora/laptop/", "laptop"},
        {"/home/me/OneDrive/Vexmora/laptop//", "/home/me/OneDrive/Vexmora/laptop/", "laptop"},
        {"/home/me/OneDrive/desk/log", "/home/me/OneDrive/desk/log/", "desk"},
        {"/srv/sync/desk/Logs", "/srv/sync/desk/Logs/", "desk"},
        {"/srv/sync/desk/LOG", "/srv/sync/desk/LOG/", "desk"},
        {"/srv/sync/catalog", "/srv/sync/catalog/", "catalog"},
        {"/srv/sync/logbook", "/srv/sync/logbook/", "logbook"},
        {"/log", "/log/", "log"},
        {"../log", "../log/", here_parent},
        {"../laptop", "../laptop/", "laptop"},
        {"/", "/", "/"},
        {"", "", ""},
#ifdef _WIN32
        {"C:\\Users\\me\\OneDrive\\Vexmora\\desktop", "C:/Users/me/OneDrive/Vexmora/desktop/", "desktop"},
        {"D:\\Sync\\desk\\log", "D:/Sync/desk/log/", "desk"},
        {"D:\\log", "D:/log/", "log"},
        {"D:\\", "D:/", "D:"},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfolders::folder_prefix(c.folder), c.prefix) << c.folder;
        EXPECT_EQ(pcfolders::pc_name(root_, c.prefix), c.name) << c.prefix;
    }
    EXPECT_EQ(pcfolders::pc_name(root_, "D:\\Sync\\desk\\"), "desk");
    EXPECT_EQ(pcfolders::pc_name(root_, "D:\\Sync\\desk\\logs\\"), "desk");
}

TEST_F(PcFolders, EachFolderIsReadOnceThisPcsFirst) {
    const std::string here = fs::path(root_.folder()).generic_string();
    const auto prefixes = [](const std::vector<pcfolders::LogFolder>& folders) {
        std::vector<std::string> out;
        for (const auto& f : folders) out.push_back(f.prefix);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(prefixes(pcfolders::log_folders(root_, "../log/", {})), V{"../log/"});
    EXPECT_EQ(prefixes(pcfolders::log_folders(
                  root_, "../log/",
                  {"../laptop/", "../log/", here + "/../laptop/", "../Vexmora_Reader/../log//", "../desk/"})),
              (V{"../log/", "../laptop/", "../desk/"}));
    const auto folders = pcfolders::log_folders(root_, "../log/", {"../laptop/"});
    EXPECT_EQ(folders[0].name, dir_.filename().string());
    EXPECT_EQ(folders[1].name, "laptop");
    // Names given by the user stand for the default ones.
    const auto named =
        pcfolders::log_folders(root_, "../log/", "仕事用", {{"../laptop/", "ノートPC"}, {"../desk/", ""}});
    ASSERT_EQ(named.size(), 3u);
    EXPECT_EQ(named[0].name, "仕事用");
    EXPECT_EQ(named[1].name, "ノートPC");
    EXPECT_EQ(named[2].name, "desk");
}

TEST_F(PcFolders, TheSameMinuteOnTwoPcsCountsTwiceAndRowsKeepTheClockOrder) {
    const Date today{2024, 3, 6};
    write_pc_day("log", today, {{"09:00:10", "code.exe", "main.cpp"}, {"09:01:10", "code.exe", "main.cpp"},
                                {"09:05:00", "chrome.exe", "news"}});
    write_pc_day("laptop", today, {{"09:00:10", "mail.exe", "inbox"}, {"09:02:30", "code.exe", "main.cpp"}});
    const DataSet one = build_report(today, today);
    EXPECT_TRUE(one.tabledata.days[2].pcs.empty());
    for (const auto& row : tabledata_calk(one.tabledata)) EXPECT_EQ(row.pc, "");

    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../laptop/"}));
    const DataSet both = build_report(today, today);
    EXPECT_DOUBLE_EQ(both.total, 5 / 60.0);
    EXPECT_DOUBLE_EQ(both.totals[0].second, 5 / 60.0);
    EXPECT_EQ(both.key, (std::vector<std::string>{"code.exe", "chrome.exe", "mail.exe"}));
    EXPECT_DOUBLE_EQ(both.entry_hours(0), 3 / 60.0);
    EXPECT_TRUE(both.unreadable_pcs.empty());

    const auto rows = tabledata_calk(both.tabledata);
    struct Row {
        const char* start;
        const char* app;
        const char* pc;
        double minutes;
    };
    // This PC's run of code.exe goes on across the laptop's sample; rows in order of start.
    // This PC is named after the folder that holds its "log".
    const std::string here = dir_.filename().string();
    const Row expected[] = {{"09:00:10", "code.exe", here.c_str(), 2.0},
                            {"09:00:10", "mail.exe", "laptop", 1.0},
                            {"09:02:30", "code.exe", "laptop", 1.0},
                            {"09:05:00", "chrome.exe", here.c_str(), 1.0}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].start, expected[i].start) << i;
        EXPECT_EQ(rows[i].app, expected[i].app) << i;
        EXPECT_EQ(rows[i].pc, expected[i].pc) << i;
        EXPECT_DOUBLE_EQ(rows[i].minutes, expected[i].minutes) << i;
        EXPECT_TRUE(rows[i].breaks) << i;  // each run ends with another application or a gap of its PC
    }
}

TEST_F(PcFolders, AMissingFolderCountsAsEmptyDaysAndIsNamed) {
    const Date today{2024, 3, 6};
    write_pc_day("log", today, run_of(9, 0, 10, "code.exe", "main.cpp"));
    write_pc_day("laptop", add_days(today, -1), run_of(9, 0, 4, "code.exe", "main.cpp"));
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../offline/", "../laptop/", "../offline/"}));
    const DataSet ds = build_report(today, today);
    EXPECT_EQ(ds.unreadable_pcs, std::vector<std::string>{"offline"});
    // The laptop has no file today: an ordinary day without activity, not an unreadable PC.
    EXPECT_DOUBLE_EQ(ds.totals[0].second, 10 / 60.0);
    EXPECT_DOUBLE_EQ(ds.totals[1].second, 4 / 60.0);
    EXPECT_DOUBLE_EQ(ds.total, 14 / 60.0);
    // Once the folder is there again, the next build reads it and names nothing.
    fs::create_directories(at("../offline"));
    EXPECT_TRUE(build_report(today, today).unreadable_pcs.empty());
}

TEST_F(PcFolders, ChangingTheListClearsTheYearCacheAndVoidsARunningBuildsEntry) {
    const Date today{2024, 3, 6};
    write_pc_day("log", {2024, 2, 1}, run_of(9, 0, 30, "code.exe", "main.cpp"));
    write_pc_day("laptop", {2024, 2, 1}, run_of(9, 0, 12, "code.exe", "main.cpp"));
    EXPECT_DOUBLE_EQ(build_report(today, today).totals[2].second, 30 / 60.0);
    ASSERT_TRUE(fs::exists(fs::path(at(teisu::PATH_CASH)) / "20240101_app"));

    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../laptop/"}));
    EXPECT_FALSE(fs::exists(at(teisu::PATH_CASH)));
    EXPECT_DOUBLE_EQ(build_report(today, today).totals[2].second, 42 / 60.0);
    ASSERT_TRUE(fs::exists(fs::path(at(teisu::PATH_CASH)) / "20240101_app"));

    // The list changes while a build sums the year: that build's entry is never written.
    // (A day of the laptop changes first, so that the build has a new entry to write.)
    write_pc_day("laptop", {2024, 2, 2}, run_of(9, 0, 5, "code.exe", "main.cpp"));
    bool changed = false;
    cash::set_before_write([&] {
        if (!changed) changed = pcfolders::write_pcfolders(root_, {});
    });
    const DataSet during = build_report(today, today);
    cash::set_before_write(nullptr);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(fs::exists(at(teisu::PATH_CASH)));
    EXPECT_DOUBLE_EQ(build_report(today, today).totals[2].second, 30 / 60.0);
}

// A program's folder comes from this PC whenever this PC has samples of it in the period,
// whichever PC ran it last; a program only other PCs ran takes the last of theirs.
TEST_F(PcFolders, AProgramsPathIsThisPcsWhenThisPcRanIt) {
    const Date monday{2024, 3, 4};
    const auto sample = [](const char* stamp, const char* exe, const std::string& path) {
        return Sample{stamp, exe, "t", path};
    };
    // Same day: this PC first, the laptop later on the clock and later in the folder list.
    write_pc_day("log", monday,
                 {sample("09:00:10", "code.exe", "C:\\Here\\code.exe"),
                  sample("09:01:10", "edit.exe", "C:\\Old\\edit.exe"),
                  sample("09:02:10", "edit.exe", "C:\\New\\edit.exe")});
    write_pc_day("laptop", monday,
                 {sample("10:00:10", "code.exe", "D:\\Laptop\\code.exe"),
                  sample("10:01:10", "mail.exe", "D:\\Laptop\\mail.exe")});
    write_pc_day("desk", monday, {sample("11:00:10", "mail.exe", "E:\\Desk\\mail.exe")});
    // Later days: only the other PCs run code.exe; this PC runs mail.exe on Wednesday.
    write_pc_day("laptop", add_days(monday, 1),
                 {sample("10:00:10", "code.exe", "D:\\Laptop2\\code.exe"),
                  sample("10:01:10", "note.exe", "D:\\Laptop\\note.exe")});
    write_pc_day("desk", add_days(monday, 1), {sample("08:00:10", "note.exe", "E:\\Desk\\note.exe")});
    write_pc_day("log", add_days(monday, 2), {sample("09:00:10", "mail.exe", "C:\\Here\\mail.exe")});
    write_pc_day("laptop", add_days(monday, 3), {sample("09:00:10", "mail.exe", "D:\\Late\\mail.exe")});

    const auto path_of = [](const DataSet& ds, const std::string& name) {
        for (const auto& [n, p] : ds.pathdata)
            if (n == name) return p;
        return std::string("(none)");
    };
    struct Case {
        const char* what;
        std::vector<std::string> listed;
        Date base;
        SpanType span;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"other PCs later the same day and on later days",
         {"../laptop/", "../desk/"},
         monday,
         SpanType::week,
         "code.exe",
         "C:\\Here\\code.exe"},
        {"this PC's last path", {"../laptop/", "../desk/"}, monday, SpanType::week, "edit.exe", "C:\\New\\edit.exe"},
        {"this PC on a later day than others",
         {"../laptop/", "../desk/"},
         monday,
         SpanType::week,
         "mail.exe",
         "C:\\Here\\mail.exe"},
        {"only other PCs: the later PC of the day",
         {"../laptop/", "../desk/"},
         monday,
         SpanType::week,
         "note.exe",
         "E:\\Desk\\note.exe"},
        {"only other PCs in the period",
         {"../laptop/", "../desk/"},
         monday,
         SpanType::month,
         "note.exe",
         "E:\\Desk\\note.exe"},
        {"the same over a year", {"../laptop/", "../desk/"}, monday, SpanType::year, "mail.exe", "C:\\Here\\mail.exe"},
        {"this PC alone", {}, monday, SpanType::week, "mail.exe", "C:\\Here\\mail.exe"},
        {"this PC alone, its last path", {}, monday, SpanType::week, "edit.exe", "C:\\New\\edit.exe"},
        {"this PC alone has no path of another PC's program", {}, monday, SpanType::week, "note.exe", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pcfolders::write_pcfolders(root_, c.listed));
        const DataSet ds = build_report(add_days(monday, 6), c.base, c.span);
        EXPECT_EQ(path_of(ds, c.name), c.path);
    }
    // A search that matches nothing keeps the rule: the path map holds every named program.
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {"../laptop/"}));
    const DataSet none = build_report(add_days(monday, 6), monday, SpanType::week, "nothing", SearchType::keyword);
    EXPECT_EQ(path_of(none, "code.exe"), "C:\\Here\\code.exe");
    EXPECT_EQ(path_of(none, "note.exe"), "D:\\Laptop\\note.exe");
}

#if defined(__linux__)
namespace {

std::size_t thread_count() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/task")) ++n;
    return n;
}

}  // namespace

// A listed folder that never answers (a dead network share) counts as unreadable for the
// build, which goes on without it and names it; the next build does not start a second
// look at it while the first still hangs. Once the share is back, it is read again.
TEST_F(PcFolders, AFolderThatNeverAnswersCountsAsUnreadableAndNeverHangsTheBuild) {
    const Date today{2024, 3, 6};
    write_pc_day("log", today, run_of(9, 0, 30, "code.exe", "main.cpp"));
    write_pc_day("laptop", today, run_of(10, 0, 60, "mail.exe", "inbox"));
    test_support::StalledFolder stuck(at("../stuck"));
    if (!stuck.ready()) GTEST_SKIP() << "this machine does not let the test mount a file system";
    ASSERT_TRUE(pcfolders::write_pc_entries(root_, {{"../stuck/", "自宅"}, {"../laptop/", ""}}));

    const DataSet first = build_report(today, today);
    EXPECT_EQ(first.unreadable_pcs, std::vector<std::string>{"自宅"});
    EXPECT_DOUBLE_EQ(first.total, 1.5) << "this PC and the laptop";
    const std::size_t threads = thread_count();

    const DataSet second = build_report(today, today);
    EXPECT_EQ(second.unreadable_pcs, std::vector<std::string>{"自宅"});
    EXPECT_DOUBLE_EQ(second.total, 1.5);
    EXPECT_EQ(thread_count(), threads) << "no second look at a folder whose first still hangs";

    // The share comes back (here: the mount goes, leaving the empty folder).
    stuck.release();
    DataSet again = build_report(today, today);
    for (int i = 0; i < 100 && !again.unreadable_pcs.empty(); ++i) again = build_report(today, today);
    EXPECT_TRUE(again.unreadable_pcs.empty());
    EXPECT_DOUBLE_EQ(again.total, 1.5);
}
#endif
