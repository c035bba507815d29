// The editing session: each edit changes the settings, writes its file and clears the
// year-total cache where the totals depend on it; a report built on the settings before an
// edit is not put on show but built again, and whatever the order of edits, builds and
// hand-offs, the report on show ends up counted with the latest settings.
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
#include <thread>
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

Value stored(const std::string& path) { return binaryset::read_binaryfile(path).value_or(Value("missing")); }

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
        remove_folder(at("../dat"));
        fs::remove_all(at("cashdata"));
        write_ng(kOldNg);
        write_rules(kOldRules);
        dat_func::dat_write_bin(at(teisu::DAT_SUGGEST_PATH), kOldHistory);
        dat_func::dat_write_bin(at(teisu::DAT_IDLESET_PATH), Value(5));
        if (!pcs.empty()) ASSERT_TRUE(pcfolders::write_pcfolders(root_, pcs));
    }
    void make_cache() const {
        fs::create_directories(at(teisu::PATH_CASH));
        spit(at(std::string(teisu::PATH_CASH) + "/20240101_app"), "x");
    }
    void apply(Fault fault, const char* faulty) const {
        switch (fault) {
            case Fault::none: break;
            case Fault::dat_folder_blocked:
                remove_folder(at("../dat"));
                spit(at("../dat"), "not a folder");
                break;
            case Fault::file_read_only: test_support::make_read_only(at(faulty)); break;
            case Fault::cache_stuck:
                fs::remove_all(at(teisu::PATH_CASH));
                spit(at(teisu::PATH_CASH), "not a folder");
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
        NgList ng;  // the session's after the edit, and the report's once on show
        RuleList rules;
        Strings keywords;
        bool changes = true;  // the settings changed: a build started before is built again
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
        {"rules saved",
         Fault::none,
         nullptr,
         {},
         rules,
         "done",
         {{APPSET, binaryset::rules_to_value(kNewRules)}},
         false,
         kOldNg,
         kNewRules,
         old_keys},
        // The store reports only a folder it cannot make; the save says so nowhere.
        {"rules saved, no data folder",
         Fault::dat_folder_blocked,
         nullptr,
         {},
         rules,
         "done",
         {{APPSET, missing}},
         false,
         kOldNg,
         kNewRules,
         old_keys},
        {"rules saved over a read-only file",
         Fault::file_read_only,
         APPSET,
         {},
         rules,
         "done",
         {{APPSET, binaryset::rules_to_value(kOldRules)}},
         false,
         kOldNg,
         kNewRules,
         old_keys},
        {"rules saved, cache stuck",
         Fault::cache_stuck,
         nullptr,
         {},
         rules,
         "cache_failed",
         {{APPSET, binaryset::rules_to_value(kNewRules)}},
         true,
         kOldNg,
         kNewRules,
         old_keys},
        {"NG list saved as given",
         Fault::none,
         nullptr,
         {},
         ng,
         "done",
         {{NG, Value(NgList{"x.exe", " y.exe", "x.exe"})}},
         false,
         {"x.exe", " y.exe", "x.exe"},
         kOldRules,
         old_keys},
        {"NG list saved over a read-only file",
         Fault::file_read_only,
         NG,
         {},
         ng,
         "done",
         {{NG, Value(kOldNg)}},
         false,
         {"x.exe", " y.exe", "x.exe"},
         kOldRules,
         old_keys},
        {"NG list saved, cache stuck",
         Fault::cache_stuck,
         nullptr,
         {},
         ng,
         "cache_failed",
         {{NG, Value(NgList{"x.exe", " y.exe", "x.exe"})}},
         true,
         {"x.exe", " y.exe", "x.exe"},
         kOldRules,
         old_keys},
        {"hidden",
         Fault::none,
         nullptr,
         {},
         hide("new.exe"),
         "done",
         {{NG, hidden}},
         false,
         {"old.exe", "new.exe"},
         kOldRules,
         old_keys},
        // The name stays on the session's list; the cache is not touched.
        {"hidden, no data folder",
         Fault::dat_folder_blocked,
         nullptr,
         {},
         hide("new.exe"),
         "write_failed",
         {{NG, missing}},
         true,
         {"old.exe", "new.exe"},
         kOldRules,
         old_keys},
        {"hidden over a read-only file",
         Fault::file_read_only,
         NG,
         {},
         hide("new.exe"),
         "done",
         {{NG, Value(kOldNg)}},
         false,
         {"old.exe", "new.exe"},
         kOldRules,
         old_keys},
        {"hidden, cache stuck",
         Fault::cache_stuck,
         nullptr,
         {},
         hide("new.exe"),
         "cache_failed",
         {{NG, hidden}},
         true,
         {"old.exe", "new.exe"},
         kOldRules,
         old_keys},
        {"hiding a row without an executable",
         Fault::none,
         nullptr,
         {},
         hide(""),
         "no_exe",
         {{NG, Value(kOldNg)}},
         true,
         kOldNg,
         kOldRules,
         old_keys,
         false},
        {"hiding what is hidden",
         Fault::none,
         nullptr,
         {},
         hide("old.exe"),
         "already_hidden",
         {{NG, Value(kOldNg)}},
         true,
         kOldNg,
         kOldRules,
         old_keys,
         false},
        {"settings reset",
         Fault::none,
         nullptr,
         {},
         reset,
         "done",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}, {PCS, Value::array()}},
         false,
         kDefaultNg,
         {},
         old_keys},
        {"settings reset with other PCs listed",
         Fault::none,
         nullptr,
         {"../laptop/"},
         reset,
         "done+pcs",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}, {PCS, Value::array()}},
         false,
         kDefaultNg,
         {},
         old_keys},
        {"settings reset, cache stuck",
         Fault::cache_stuck,
         nullptr,
         {},
         reset,
         "cache_failed",
         {{APPSET, Value::array()}, {NG, Value(kDefaultNg)}, {IDLE, Value(idleset::OFF)}},
         true,
         kDefaultNg,
         {},
         old_keys},
        {"settings reset, no data folder",
         Fault::dat_folder_blocked,
         nullptr,
         {},
         reset,
         "done",
         {{APPSET, missing}, {NG, missing}, {IDLE, missing}, {PCS, missing}},
         false,
         kDefaultNg,
         {},
         old_keys},
        {"history deleted",
         Fault::none,
         nullptr,
         {},
         [](Session& s) {
             s.delete_history();
             return std::string("done");
         },
         "done",
         {{teisu::DAT_SUGGEST_PATH, ConfigSet::default_data()}},
         true,
         kOldNg,
         kOldRules,
         {}},
        {"away option on",
         Fault::none,
         nullptr,
         {},
         [](Session& s) {
             s.set_idle(15);
             return std::string("done");
         },
         "done",
         {{IDLE, Value(15)}},
         true,
         kOldNg,
         kOldRules,
         old_keys},
        {"away option out of range",
         Fault::none,
         nullptr,
         {},
         [](Session& s) {
             s.set_idle(61);
             return std::string("done");
         },
         "done",
         {{IDLE, Value(idleset::OFF)}},
         true,
         kOldNg,
         kOldRules,
         old_keys},
        {"other PCs saved",
         Fault::none,
         nullptr,
         {},
         pcs({"../laptop/", "../desk/"}),
         "saved",
         {{PCS, Value(Strings{"../laptop/", "../desk/"})}},
         false,
         kOldNg,
         kOldRules,
         old_keys},
        {"other PCs over a read-only file",
         Fault::file_read_only,
         PCS,
         {"../desk/"},
         pcs({"../desk/", "../laptop/"}),
         "refused",
         {{PCS, Value(Strings{"../desk/"})}},
         false,
         kOldNg,
         kOldRules,
         old_keys,
         false},
        {"other PCs of the wrong shape",
         Fault::none,
         nullptr,
         {"../desk/"},
         pcs({"../laptop"}),
         "refused",
         {{PCS, Value(Strings{"../desk/"})}},
         true,
         kOldNg,
         kOldRules,
         old_keys,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_old_settings(c.pcs_before);
        // Searches that find nothing, so that no install touches the history.
        Session session = start_session(kToday, kToday, SpanType::week, "nowhere", SearchType::keyword);
        const ReportRequest request{{2024, 1, 3}, SpanType::week, SearchType::keyword, "nowhere"};
        DataSet fresh(kToday, root_, request, session.snapshot());  // counts with the old settings
        make_cache();
        apply(c.fault, c.faulty);

        EXPECT_EQ(c.edit(session), c.outcome);
        for (const auto& [path, value] : c.files) EXPECT_EQ(stored(at(path)), value) << path;
        EXPECT_EQ(fs::exists(at(teisu::PATH_CASH)), c.cache_left);
        const Settings& now = session.settings();
        EXPECT_EQ(now.nglst, c.ng);
        EXPECT_EQ(now.appsetlst, c.rules);
        EXPECT_EQ(now.cfg.app_history(), Strings{teisu::ALL_LABEL});
        EXPECT_EQ(now.cfg.keyword_history(), c.keywords);

        // The build that counted with the settings before the edit is put on show only when
        // the edit changed nothing; else it is built again on the current settings.
        const bool installed = session.install(std::move(fresh)).has_value();
        EXPECT_EQ(installed, !c.changes);
        if (!installed) {
            EXPECT_EQ(session.shown().date, (Date{2024, 1, 8})) << "the old build is not shown";
            ASSERT_TRUE(session.install(DataSet(kToday, root_, request, session.snapshot())));
        }
        EXPECT_EQ(session.shown().date, (Date{2024, 1, 1})) << "the build is on show";
        EXPECT_EQ(session.shown().nglst, c.ng);
        EXPECT_EQ(session.shown().appsetlst, c.rules);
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
        dat_func::dat_write_bin(at(teisu::DAT_SUGGEST_PATH), c.before);
        const std::string bytes = slurp(at(teisu::DAT_SUGGEST_PATH));
        Session session = start_session(kToday, kToday, SpanType::week, "nowhere", SearchType::keyword);
        ASSERT_EQ(slurp(at(teisu::DAT_SUGGEST_PATH)), bytes) << "the first report found nothing";
        const ReportRequest request{kToday, SpanType::week, c.type, c.key};
        const std::optional<HistoryChange> change =
            session.install(DataSet(kToday, root_, request, session.snapshot()));
        ASSERT_TRUE(change);
        EXPECT_EQ(word(*change), c.change);
        const ConfigSet& cfg = session.settings().cfg;
        EXPECT_EQ(history(cfg.app_history(), cfg.keyword_history()), c.after);
        EXPECT_EQ(stored(at(teisu::DAT_SUGGEST_PATH)), c.after);
        if (c.change == "none") EXPECT_EQ(slurp(at(teisu::DAT_SUGGEST_PATH)), bytes);
    }
}

// The first report enters the history as the session starts, as any installed one does.
TEST_F(SessionTest, TheFirstReportEntersTheHistory) {
    dat_func::dat_write_bin(at(teisu::DAT_SUGGEST_PATH), history({teisu::ALL_LABEL}, {"old"}));
    const Session session = start_session(kToday, kToday);
    const Value expected = history({teisu::ALL_LABEL, "code.exe", "mail.exe"}, {"old"});
    EXPECT_EQ(history(session.settings().cfg.app_history(), session.settings().cfg.keyword_history()), expected);
    EXPECT_EQ(stored(at(teisu::DAT_SUGGEST_PATH)), expected);
}

// The history deleted while a report is built: the report put on show afterwards adds its
// search to the deleted history, and the old one does not come back.
TEST_F(SessionTest, HistoryDeletedDuringABuildStaysDeleted) {
    for (const bool delete_during : {false, true}) {
        SCOPED_TRACE(delete_during);
        dat_func::dat_write_bin(at(teisu::DAT_SUGGEST_PATH), history({teisu::ALL_LABEL}, {"alpha", "beta"}));
        Session session = start_session(kToday, kToday, SpanType::week, "nowhere", SearchType::keyword);
        const ReportRequest request{kToday, SpanType::week, SearchType::keyword, "main"};
        DataSet fresh(kToday, root_, request, session.snapshot());
        if (delete_during) session.delete_history();
        std::optional<HistoryChange> change = session.install(std::move(fresh));
        EXPECT_EQ(change.has_value(), !delete_during) << "a build older than the deletion is built again";
        if (!change) change = session.install(DataSet(kToday, root_, request, session.snapshot()));
        ASSERT_TRUE(change);
        EXPECT_EQ(*change, HistoryChange::keywords);
        const Strings expected = delete_during ? Strings{"main"} : Strings{"main", "alpha", "beta"};
        EXPECT_EQ(stored(at(teisu::DAT_SUGGEST_PATH)), history({teisu::ALL_LABEL}, expected));
    }
}

// The settings are read as the session starts; a build counts with the copy it is given and
// reads no settings file, so that a file changed by hand meanwhile changes nothing on show.
TEST_F(SessionTest, ABuildCountsWithItsCopyOfTheSettingsAndReadsNoSettingsFile) {
    write_old_settings({});
    Session session = start_session(kToday, kToday);
    ASSERT_EQ(session.hide("code.exe"), HideOutcome::done);
    write_ng({"outside.exe"});  // changed by hand after the hide
    write_rules({{RuleKind::exe_equals, "mail.exe", "By hand"}});  // and the rules too
    ASSERT_TRUE(session.install(DataSet(kToday, root_, ReportRequest{kToday}, session.snapshot())));
    EXPECT_EQ(session.shown().nglst, (NgList{"old.exe", "code.exe"}));
    EXPECT_EQ(session.shown().appsetlst, kOldRules);
    EXPECT_EQ(session.shown().key, Strings{"mail.exe"}) << "counted with the hide, not the file";
    EXPECT_EQ(session.settings().nglst, (NgList{"old.exe", "code.exe"}));
}

// Whatever the order of an edit against a build and its hand-off (before the build's copy
// of the settings is taken, while the build runs on its own thread, after it finished,
// after its report went on show), the report on show ends up counted with the latest
// settings. The hand-off here does what the main window's does: it puts on show only a
// report built on the current settings and builds a stale one again; an edit after the
// hand-off starts a build of its own.
TEST_F(SessionTest, AnEditInAnyOrderAgainstABuildEndsInAReportOnTheLatestSettings) {
    enum class When { before_the_copy, during_the_build, before_the_hand_off, after_the_hand_off };
    struct Edit {
        const char* what;
        std::function<void(Session&)> apply;
        Strings key;  // the legend counted with the edit
    };
    const Edit edits[] = {
        {"rules",
         [](Session& s) {
             s.save_rules({{RuleKind::exe_equals, "mail.exe", "Mail"}});
         },
         {"code.exe", "Mail", "explorer.exe"}},
        {"hide", [](Session& s) { s.hide("code.exe"); }, {"mail.exe", "explorer.exe"}},
        {"NG list",
         [](Session& s) {
             s.save_ng({"mail.exe", "code.exe"});
         },
         {"explorer.exe"}},
        {"other PCs",
         [](Session& s) { s.save_pcfolders({"../laptop/"}); },
         {"note.exe", "code.exe", "mail.exe", "explorer.exe"}},
        {"settings reset", [](Session& s) { s.reset_settings(); }, {"code.exe", "mail.exe"}},
    };
    const When whens[] = {When::before_the_copy, When::during_the_build, When::before_the_hand_off,
                          When::after_the_hand_off};
    const ReportRequest request{kToday};
    for (const Edit& e : edits) {
        for (const When when : whens) {
            SCOPED_TRACE(std::string(e.what) + " " + std::to_string(static_cast<int>(when)));
            write_old_settings({});
            write_day({2024, 1, 9}, concat({run_of(9, 0, 30, "code.exe", "main.cpp - Code"),
                                            run_of(10, 0, 20, "mail.exe", "Inbox - Mail"),
                                            run_of(11, 0, 10, "explorer.exe", "Explorer")}));
            ASSERT_EQ(dat_func::dat_write_bin(at("../laptop/20240109-log_bin"),
                                              day_value(run_of(12, 0, 60, "note.exe", "Notes"))),
                      dat_func::WriteResult::written);
            Session session = start_session(kToday, kToday);
            ASSERT_EQ(session.shown().key, (Strings{"code.exe", "mail.exe", "explorer.exe"}));
            const auto hand_off = [&](DataSet built) {
                while (!session.install(std::move(built))) built = DataSet(kToday, root_, request, session.snapshot());
            };

            if (when == When::before_the_copy) e.apply(session);
            const Settings copy = session.snapshot();
            std::optional<DataSet> built;
            if (when == When::during_the_build) {
                std::thread worker([&] { built.emplace(kToday, root_, request, copy); });
                e.apply(session);
                worker.join();
            } else {
                built.emplace(kToday, root_, request, copy);
            }
            if (when == When::before_the_hand_off) e.apply(session);
            hand_off(std::move(*built));
            if (when == When::after_the_hand_off) {
                e.apply(session);
                hand_off(DataSet(kToday, root_, request, session.snapshot()));
            }

            const DataSet& shown = session.shown();
            EXPECT_EQ(shown.key, e.key);
            EXPECT_EQ(shown.nglst, session.settings().nglst);
            EXPECT_EQ(shown.appsetlst, session.settings().appsetlst);
            const DataSet latest(kToday, root_, request, session.snapshot());
            EXPECT_EQ(shown.val, latest.val);
            EXPECT_EQ(shown.totals, latest.totals) << "the year total too";
        }
    }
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
        remove_folder(at("../dat"));
        if (c.file)
            ASSERT_EQ(dat_func::dat_write_txt(at(teisu::DAT_TWTIME_PATH), *c.file), dat_func::WriteResult::written);
        Session session = start_session(kToday, kToday);
        EXPECT_EQ(session.read_share_wait().seconds, c.seconds);
        EXPECT_EQ(slurp(at(teisu::DAT_TWTIME_PATH)), c.written);
    }
}
