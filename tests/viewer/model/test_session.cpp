// The editing session: each edit writes its file, clears the year-total cache where the
// totals depend on it, and records the change, so that a report whose build started before
// the edit does not bring the old settings back when it is installed.
#include "viewer/model/session.hpp"

#include "common/idleset.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/teisu.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;
using Strings = std::vector<std::string>;

namespace {

const Date kToday{2024, 1, 10};
const NgList kOldNg{"old.exe"};
const RuleList kOldRules{{RuleKind::exe_equals, "old.exe", "Old"}};
const RuleList kNewRules{{RuleKind::title_starts, "main", "Main"}, {RuleKind::exe_equals, "code.exe", "Code"}};
const NgList kDefaultNg{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};

Value history(const Strings& apps, const Strings& keywords) {
    return Value::object({{teisu::SET_SUGGESTAPP_KEY, Value(apps)}, {teisu::SET_SUGGEST_KEY, Value(keywords)}});
}
const Value kOldHistory = history({teisu::ALL_LABEL}, {"old"});

Value stored(const char* path) { return binaryset::read_binaryfile(path).value_or(Value("missing")); }

const char* word(SaveOutcome o) { return o == SaveOutcome::done ? "done" : "cache_failed"; }

const char* word(HideOutcome o) {
    switch (o) {
        case HideOutcome::done: return "done";
        case HideOutcome::no_exe: return "no_exe";
        case HideOutcome::already_hidden: return "already_hidden";
        case HideOutcome::write_failed: return "write_failed";
        case HideOutcome::cache_failed: return "cache_failed";
    }
    return "?";
}

const char* word(HistoryChange c) {
    switch (c) {
        case HistoryChange::none: return "none";
        case HistoryChange::keywords: return "keywords";
        case HistoryChange::apps: return "apps";
    }
    return "?";
}

std::string word(const ResetOutcome& o) { return std::string(word(o.saved)) + (o.pcfolders_changed ? "+pcs" : ""); }

// What can stand in an edit's way: the data folder cannot be made (a plain file has its
// name), the edited file is read-only, or the cache folder cannot be removed (a plain file
// has its name, which a folder removal leaves alone).
// Windows refuses to remove a read-only file: a case's read-only file is made writable
// before its folder goes.
void remove_folder(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(folder);
}

enum class Fault { none, dat_folder_blocked, file_read_only, cache_stuck };

}  // namespace

class SessionTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        write_day({2024, 1, 9}, concat({run_of(9, 0, 30, "code.exe", "main.cpp - Code"),
                                        run_of(10, 0, 20, "mail.exe", "Inbox - Mail")}));
    }
    void write_old_settings(const Strings& pcs) {
        remove_folder("../dat");
        fs::remove_all("cashdata");
        write_ng(kOldNg);
        write_rules(kOldRules);
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH, kOldHistory);
        dat_func::dat_write_bin(teisu::DAT_IDLESET_PATH, Value(5));
        if (!pcs.empty()) ASSERT_TRUE(pcfolders::write_pcfolders(pcs));
    }
    static void make_cache() {
        fs::create_directories(teisu::PATH_CASH);
        spit(std::string(teisu::PATH_CASH) + "/20240101_app", "x");
    }
    static void apply(Fault fault, const char* faulty) {
        switch (fault) {
            case Fault::none: break;
            case Fault::dat_folder_blocked:
                remove_folder("../dat");
                spit("../dat", "not a folder");
                break;
            case Fault::file_read_only: test_support::make_read_only(faulty); break;
            case Fault::cache_stuck:
                fs::remove_all(teisu::PATH_CASH);
                spit(teisu::PATH_CASH, "not a folder");
                break;
        }
    }
};

TEST_F(SessionTest, EachEditWritesItsFileClearsTheCacheAndOutlivesABuildStartedBeforeIt) {
    struct Case {
        const char* what;
        Fault fault;
        const char* faulty;  // the read-only file
        Strings pcs_before;  // other PCs listed before the edit
        std::function<std::string(Session&)> edit;
        std::string outcome;
        std::vector<std::pair<const char*, Value>> files;  // each file's value afterwards
        bool cache_left;                                    // the cache (or what blocks it) still there
        NgList ng;          // on show after the edit, and after the build is installed
        RuleList rules;
        Strings keywords;
        bool installs = true;
    };
    const auto rules = [](Session& s) { return std::string(word(s.save_rules(kNewRules))); };
    const auto ng = [](Session& s) { return std::string(word(s.save_ng({"x.exe", " y.exe", "x.exe"}))); };
    const auto hide = [](const char* exe) { return [exe](Session& s) { return std::string(word(s.hide(exe))); }; };
    const auto reset = [](Session& s) { return word(s.reset_settings()); };
    const auto pcs = [](Strings list) {
        return [list](Session& s) { return std::string(s.save_pcfolders(list) ? "saved" : "refused"); };
    };
    const char* const APPSET = teisu::DAT_APPSET_PATH;
    const char* const NG = teisu::DAT_NG_PATH;
    const char* const IDLE = teisu::DAT_IDLESET_PATH;
    const char* const PCS = teisu::DAT_PCFOLDERS_PATH;
    const Value missing("missing");
    const Strings old_keys{"old"};
    const Value hidden = Value(NgList{"old.exe", "new.exe"});
    const Case cases[] = {
        {"rules saved", Fault::none, nullptr, {}, rules, "done",
         {{APPSET, binaryset::rules_to_value(kNewRules)}}, false, kOldNg, kNewRules, old_keys},
        // The store reports only a folder it cannot make; the save says so nowhere.
        {"rules saved, no data folder", Fault::dat_folder_blocked, nullptr, {}, rules, "done",
         {{APPSET, missing}}, false, kOldNg, kNewRules, old_keys},
        {"rules saved over a read-only file", Fault::file_read_only, APPSET, {}, rules, "done",
         {{APPSET, binaryset::rules_to_value(kOldRules)}}, false, kOldNg, kNewRules, old_keys},
        {"rules saved, cache stuck", Fault::cache_stuck, nullptr, {}, rules, "cache_failed",
         {{APPSET, binaryset::rules_to_value(kNewRules)}}, true, kOldNg, kNewRules, old_keys},
        {"NG list saved as given", Fault::none, nullptr, {}, ng, "done",
         {{NG, Value(NgList{"x.exe", " y.exe", "x.exe"})}}, false, {"x.exe", " y.exe", "x.exe"}, kOldRules,
         old_keys},
        {"NG list saved over a read-only file", Fault::file_read_only, NG, {}, ng, "done", {{NG, Value(kOldNg)}},
         false, {"x.exe", " y.exe", "x.exe"}, kOldRules, old_keys},
        {"NG list saved, cache stuck", Fault::cache_stuck, nullptr, {}, ng, "cache_failed",
         {{NG, Value(NgList{"x.exe", " y.exe", "x.exe"})}}, true, {"x.exe", " y.exe", "x.exe"}, kOldRules,
         old_keys},
        {"hidden", Fault::none, nullptr, {}, hide("new.exe"), "done", {{NG, hidden}}, false,
         {"old.exe", "new.exe"}, kOldRules, old_keys},
        // The name stays on the list on show; the cache is not touched.
        {"hidden, no data folder", Fault::dat_folder_blocked, nullptr, {}, hide("new.exe"), "write_failed",
         {{NG, missing}}, true, {"old.exe", "new.exe"}, kOldRules, old_keys},
        {"hidden over a read-only file", Fault::file_read_only, NG, {}, hide("new.exe"), "done",
         {{NG, Value(kOldNg)}}, false, {"old.exe", "new.exe"}, kOldRules, old_keys},
        {"hidden, cache stuck", Fault::cache_stuck, nullptr, {}, hide("new.exe"), "cache_failed", {{NG, hidden}},
         true, {"old.exe", "new.exe"}, kOldRules, old_keys},
        {"hiding a row without an executable", Fault::none, nullptr, {}, hide(""), "no_exe", {{NG, Value(kOldNg)}},
         true, kOldNg, kOldRules, old_keys},
        {"hiding what is hidden", Fault::none, nullptr, {}, hide("old.exe"), "already_hidden",
         {{NG, Value(kOldNg)}}, true, kOldNg, kOldRules, old_keys},
        {"settings reset", Fault::none, nullptr, {}, reset, "done",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}, {PCS, Value::array()}},
         false, kDefaultNg, {}, old_keys},
        {"settings reset with other PCs listed", Fault::none, nullptr, {"../laptop/"}, reset, "done+pcs",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}, {PCS, Value::array()}},
         false, kDefaultNg, {}, old_keys, false},
        {"settings reset, cache stuck", Fault::cache_stuck, nullptr, {}, reset, "cache_failed",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}}, true, kDefaultNg, {},
         old_keys},
        {"settings reset, no data folder", Fault::dat_folder_blocked, nullptr, {}, reset, "done",
         {{APPSET, missing}, {NG, missing}, {IDLE, missing}, {PCS, missing}}, false, kDefaultNg, {}, old_keys},
        {"history deleted", Fault::none, nullptr, {},
         [](Session& s) {
             s.delete_history();
             return std::string("done");
         },
         "done", {{teisu::DAT_SUGGEST_PATH, ConfigSet::default_data()}}, true, kOldNg, kOldRules, {}},
        {"away option on", Fault::none, nullptr, {},
         [](Session& s) {
             s.set_idle(15);
             return std::string("done");
         },
         "done", {{IDLE, Value(15)}}, true, kOldNg, kOldRules, old_keys},
        {"away option out of range", Fault::none, nullptr, {},
         [](Session& s) {
             s.set_idle(61);
             return std::string("done");
         },
         "done", {{IDLE, Value(idleset::OFF)}}, true, kOldNg, kOldRules, old_keys},
        {"other PCs saved", Fault::none, nullptr, {}, pcs({"../laptop/", "../desk/"}), "saved",
         {{PCS, Value(Strings{"../laptop/", "../desk/"})}}, false, kOldNg, kOldRules, old_keys, false},
        {"other PCs over a read-only file", Fault::file_read_only, PCS, {"../desk/"}, pcs({"../desk/", "../laptop/"}),
         "refused", {{PCS, Value(Strings{"../desk/"})}}, false, kOldNg, kOldRules, old_keys},
        {"other PCs of the wrong shape", Fault::none, nullptr, {"../desk/"}, pcs({"../laptop"}), "refused",
         {{PCS, Value(Strings{"../desk/"})}}, true, kOldNg, kOldRules, old_keys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_old_settings(c.pcs_before);
        Session session(DataSet(kToday, kToday));
        const UserChanges::Mark since = session.mark();
        DataSet fresh(kToday, {2024, 1, 3});  // has read the old settings
        make_cache();
        apply(c.fault, c.faulty);

        EXPECT_EQ(c.edit(session), c.outcome);
        for (const auto& [path, value] : c.files) EXPECT_EQ(stored(path), value) << path;
        EXPECT_EQ(fs::exists(teisu::PATH_CASH), c.cache_left);
        const auto expect_shown = [&](const char* when) {
            EXPECT_EQ(session.shown().nglst, c.ng) << when;
            EXPECT_EQ(session.shown().appsetlst, c.rules) << when;
            EXPECT_EQ(session.shown().cfg.app_history(), Strings{teisu::ALL_LABEL}) << when;
            EXPECT_EQ(session.shown().cfg.keyword_history(), c.keywords) << when;
        };
        expect_shown("after the edit");

        const bool installed = session.install(std::move(fresh), since);
        EXPECT_EQ(installed, c.installs);
        if (installed) EXPECT_EQ(session.shown().date, (Date{2024, 1, 1})) << "the build is on show";
        else EXPECT_EQ(session.shown().date, (Date{2024, 1, 8})) << "a build of the old PCs is not shown";
        expect_shown("after the install");
    }
}

// A finished report enters the history as the main window drew it: a keyword search its
// key, any other search its legend without "Others", after the key itself when that joins
// names with "|"; a report that found nothing changes and writes nothing.
TEST_F(SessionTest, AFinishedReportEntersTheHistory) {
    write_day({2024, 1, 8}, concat({run_of(9, 0, 10, "a.exe", "A"), run_of(10, 0, 9, "b.exe", "B"),
                                    run_of(11, 0, 8, "c.exe", "C"), run_of(12, 0, 7, "d.exe", "D"),
                                    run_of(13, 0, 6, "e.exe", "E"), run_of(14, 0, 5, "f.exe", "F"),
                                    run_of(15, 0, 4, "g.exe", "G")}));
    const std::string ALL = teisu::ALL_LABEL;
    struct Case {
        const char* what;
        std::string key;
        SearchType type;
        Value before;
        std::string change;
        Value after;  // the list on show and the file
    };
    const Value earlier = history({ALL, "x.exe"}, {"old"});
    const Case cases[] = {
        {"keyword", "main", SearchType::keyword, earlier, "keywords", history({ALL, "x.exe"}, {"main", "old"})},
        {"keyword again", "Inbox", SearchType::keyword, history({ALL}, {"main", "Inbox"}), "keywords",
         history({ALL}, {"Inbox", "main"})},
        {"keyword on the application list", "main", SearchType::keyword, history({ALL, "main"}, {"old"}), "keywords",
         history({ALL, "main"}, {"old"})},
        {"keyword that found nothing", "nowhere", SearchType::keyword, earlier, "none", earlier},
        {"all data", ALL, SearchType::app, earlier, "apps",
         history({ALL, "code.exe", "mail.exe", "a.exe", "b.exe", "c.exe", "d.exe", "e.exe", "x.exe"}, {"old"})},
        {"several names", "mail.exe|code.exe", SearchType::app, earlier, "apps",
         history({ALL, "mail.exe|code.exe", "code.exe", "mail.exe", "x.exe"}, {"old"})},
        {"application that found nothing", "zzz.exe", SearchType::app, earlier, "none", earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH, c.before);
        const std::string bytes = slurp(teisu::DAT_SUGGEST_PATH);
        Session session(DataSet(kToday, kToday, SpanType::week, c.key, c.type));
        EXPECT_EQ(word(session.record_search()), c.change);
        const ConfigSet& cfg = session.shown().cfg;
        EXPECT_EQ(history(cfg.app_history(), cfg.keyword_history()), c.after);
        EXPECT_EQ(stored(teisu::DAT_SUGGEST_PATH), c.after);
        if (c.change == "none") EXPECT_EQ(slurp(teisu::DAT_SUGGEST_PATH), bytes);
    }
}

// The history deleted while a report is built: the report drawn afterwards adds its search
// to the deleted history, and the old one does not come back.
TEST_F(SessionTest, HistoryDeletedDuringABuildStaysDeleted) {
    for (const bool delete_during : {false, true}) {
        SCOPED_TRACE(delete_during);
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH, history({teisu::ALL_LABEL}, {"alpha", "beta"}));
        Session session(DataSet(kToday, kToday));
        const UserChanges::Mark since = session.mark();
        DataSet fresh(kToday, kToday, SpanType::week, "main", SearchType::keyword);
        if (delete_during) session.delete_history();
        ASSERT_TRUE(session.install(std::move(fresh), since));
        EXPECT_EQ(session.record_search(), HistoryChange::keywords);
        const Strings expected = delete_during ? Strings{"main"} : Strings{"main", "alpha", "beta"};
        EXPECT_EQ(stored(teisu::DAT_SUGGEST_PATH), history({teisu::ALL_LABEL}, expected));
    }
}

// An edit before a build started is in the files the build reads: the build's lists are
// the newer ones then.
TEST_F(SessionTest, OnlyEditsSinceTheBuildStartedAreKept) {
    write_old_settings({});
    Session session(DataSet(kToday, kToday));
    ASSERT_EQ(session.hide("new.exe"), HideOutcome::done);
    const UserChanges::Mark since = session.mark();
    write_ng({"outside.exe"});  // changed by hand after the hide
    ASSERT_TRUE(session.install(DataSet(kToday, kToday), since));
    EXPECT_EQ(session.shown().nglst, NgList{"outside.exe"});
}

TEST_F(SessionTest, TheShareWaitIsReadFromItsFileAndWrittenBack) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        double seconds;
        std::string written;
    };
    const Case cases[] = {
        {"no file", std::nullopt, 3.5, "3.5"},
        {"a whole number", "7", 7.0, "7.0"},
        {"too long a wait", "600", 3.5, "3.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_folder("../dat");
        if (c.file) ASSERT_EQ(dat_func::dat_write_txt(teisu::DAT_TWTIME_PATH, *c.file), dat_func::WriteResult::written);
        Session session(DataSet(kToday, kToday));
        EXPECT_EQ(session.read_share_wait().seconds, c.seconds);
        EXPECT_EQ(slurp(teisu::DAT_TWTIME_PATH), c.written);
    }
}
