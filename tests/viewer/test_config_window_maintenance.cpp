// The settings window's maintenance commands, re-opening it from the icon and from the
// entry menu, and what the user changes while a rebuild runs.
#include "tests/viewer/settings_window_fixture.hpp"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

TEST_F(SettingsWindow, MaintenanceCommandsAskAndDoNothingOnNo) {
    dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                            Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL, "code.exe"})},
                                           {"suggest", Value::array({"alpha", "beta"})}}));
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}});
    write_ng({"x.exe"});
    GUI_design& g = open_main();
    ConfigWindow& w = open_settings();
    make_cache();
    const Value history = stored(teisu::DAT_SUGGEST_PATH);
    BoxRecorder boxes;
    boxes.answers = {wxID_NO, wxID_NO, wxID_NO};
    for (wxButton* b : w.other_btns) press(b);
    EXPECT_EQ(boxes.titles(), (std::vector<std::string>{"確認", "確認", "確認"}));
    EXPECT_EQ(boxes.messages(), (std::vector<std::string>{"アプリ・キーワードの検索履歴を削除しますか？",
                                                        "キャッシュを削除しますか？", "設定を初期化しますか？"}));
    EXPECT_EQ(stored(teisu::DAT_SUGGEST_PATH), history);
    EXPECT_EQ(listbox_items(g.listbox_histry), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_TRUE(fs::exists(teisu::PATH_CASH));
    EXPECT_EQ(w.exetable->count(), 1);
    EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(std::vector<std::string>{"x.exe"}));
}

TEST_F(SettingsWindow, DeletingTheHistoryLeavesTheDefaultEveryTime) {
    dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                            Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL, "code.exe"})},
                                           {"suggest", Value::array({"alpha", "beta"})}}));
    GUI_design& g = open_main();
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    for (int round = 0; round < 2; ++round) {
        boxes.boxes.clear();
        boxes.answers = {wxID_YES};
        press(w.other_btns[0]);
        EXPECT_EQ(boxes.boxes.back().message, "検索履歴を削除しました。");
        EXPECT_EQ(boxes.boxes.back().title, "");
        EXPECT_EQ(stored(teisu::DAT_SUGGEST_PATH), ConfigSet::default_data()) << round;
        EXPECT_EQ(listbox_items(g.listbox_app), std::vector<std::string>{"- -ALL DATA- -"}) << round;
        EXPECT_TRUE(listbox_items(g.listbox_histry).empty()) << round;
    }
}

TEST_F(SettingsWindow, DeletingTheCacheSaysSoEvenWithoutOne) {
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    for (bool with_cache : {true, false}) {
        if (with_cache) make_cache();
        boxes.boxes.clear();
        boxes.answers = {wxID_YES};
        press(w.other_btns[1]);
        EXPECT_FALSE(fs::exists(teisu::PATH_CASH));
        EXPECT_EQ(boxes.boxes.back().message, "キャッシュを削除しました。") << with_cache;
    }
}

TEST_F(SettingsWindow, ResetRestoresTheDefaultsOnDiskInTheModelAndOnScreen) {
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}, {RuleKind::title_starts, "Title", "T"}});
    write_ng({"x.exe"});
    ConfigWindow& w = open_settings();
    ASSERT_EQ(session_->hide("added-by-menu.exe"), HideOutcome::done);  // as the entry menu does
    type_rule(w, 2, "kept word", "kept name");
    make_cache();
    BoxRecorder boxes;
    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    const std::vector<std::string> defaults{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
    EXPECT_EQ(w.exetable->count(), 0);
    EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), "LockApp.exe\nexplorer.exe\nShellExperienceHost.exe");
    EXPECT_TRUE(session_->settings().appsetlst.empty());
    EXPECT_EQ(session_->settings().nglst, defaults);
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value::array());
    EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(defaults));
    EXPECT_FALSE(fs::exists(teisu::PATH_CASH));
    EXPECT_EQ(boxes.boxes.back().message, "設定を初期化しました。");
    EXPECT_EQ(w.radio_v, 2) << "the editor is left as it was";
    EXPECT_EQ(w.ent_rdo[2]->GetValue().utf8_string(), "kept word");
}

TEST_F(SettingsWindow, TheIconEmptiesTheEditorOfAnOpenWindowAndAClosedOneComesBackNew) {
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}});
    GUI_design& g = open_main();
    g.config_window_open(3, {"", "", "", "word"}, "Name");
    ConfigWindow* first = g.root_config;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->radio_v, 3);
    EXPECT_EQ(first->ent_rdo[3]->GetValue().utf8_string(), "word");
    first->exetable->add({RuleKind::title_starts, "unsaved", "U"});
    first->nb->SetSelection(2);

    open_settings();
    EXPECT_EQ(g.root_config.get(), first) << "no second window";
    EXPECT_EQ(first->radio_v, 0);
    EXPECT_TRUE(first->rdo[0]->GetValue());
    for (auto* entry : first->ent_rdo) EXPECT_TRUE(entry->GetValue().empty());
    EXPECT_TRUE(first->ent_name->GetValue().empty());
    EXPECT_EQ(first->nb->GetSelection(), 0);
    EXPECT_EQ(first->exetable->count(), 2) << "unsaved rows stay";

    first->Close();
    test_support::run_event_loop_until_idle();
    EXPECT_FALSE(g.root_config) << "closing destroys the window";
    ConfigWindow& again = open_settings();
    EXPECT_TRUE(again.existflag);
    EXPECT_EQ(again.exetable->count(), 1) << "a new window reads the model again";
}

// A reset of the history while a rebuild runs: the report drawn afterwards adds its
// search to the reset history and does not write the old history back.
TEST_F(SettingsWindow, HistoryDeletedDuringARebuildStaysDeleted) {
    for (bool delete_during : {false, true}) {
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                                Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL})},
                                               {"suggest", Value::array({"alpha", "beta"})}}));
        GUI_design& g = open_main();
        ConfigWindow& w = open_settings();
        std::promise<void> loaded, release;
        auto released = release.get_future().share();
        // The first build waits; the one after it (the settings changed meanwhile) does not.
        services_.report_builder = [&loaded, released, first = true](const Date& t, const DataRoot& root,
                                                                     const ReportRequest& r, const Settings& s,
                                                                     const std::atomic<bool>*) mutable {
            DataSet built(t, root, r, s);  // counts with the history it was given
            if (std::exchange(first, false)) {
                loaded.set_value();
                released.wait();
            }
            return built;
        };
        g.search_click("main");
        loaded.get_future().wait();
        BoxRecorder boxes;
        if (delete_during) {
            boxes.answers = {wxID_YES};
            press(w.other_btns[0]);
        }
        release.set_value();
        wait_idle();

        const std::vector<std::string> expected =
            delete_during ? std::vector<std::string>{"main"} : std::vector<std::string>{"main", "alpha", "beta"};
        EXPECT_EQ(listbox_items(g.listbox_histry), expected) << delete_during;
        EXPECT_EQ(stored(teisu::DAT_SUGGEST_PATH)[teisu::SET_SUGGEST_KEY], Value(expected)) << delete_during;

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// A clearing of the cache while a rebuild is about to store its year total: the build's
// entry, computed under the old settings, must not appear afterwards.
TEST_F(SettingsWindow, CacheClearedDuringARebuildLeavesNoStaleEntry) {
    GUI_design& g = open_main();
    ConfigWindow& w = open_settings();
    ASSERT_TRUE(fs::exists(teisu::PATH_CASH)) << "the first report stored its year total";
    std::promise<void> reached, release;
    auto released = release.get_future().share();
    std::atomic<int> writes{0};
    cash::set_before_write([&] {
        if (writes++ == 0) {
            reached.set_value();
            released.wait();
        }
    });
    g.datebtn_click(add_days(g.shown().date, -1));
    reached.get_future().wait();
    BoxRecorder boxes;
    boxes.answers = {wxID_YES};
    press(w.other_btns[1]);
    EXPECT_EQ(boxes.boxes.back().message, "キャッシュを削除しました。");
    release.set_value();
    wait_idle();
    EXPECT_GE(writes.load(), 1);
    EXPECT_FALSE(fs::exists(teisu::PATH_CASH)) << "the build's entry was dropped";

    // The next build stores a fresh one.
    g.datebtn_click(add_days(g.shown().date, 7));
    wait_idle();
    EXPECT_TRUE(fs::exists(teisu::PATH_CASH));
}

TEST_F(SettingsWindow, TheEntryMenuHandsItsRuleToTheSettingsWindow) {
    write_rules({{RuleKind::title_ends, " - Code", "Code Editor"}});
    GUI_design& g = open_main();
    ASSERT_EQ(g.apptime_top_labels[0]->GetLabel().utf8_string(), "Code Editor");
    g.appname_menus[0]->run(1);  // "アプリの表示名を変更"
    ASSERT_TRUE(g.root_config);
    ConfigWindow& w = *g.root_config;
    EXPECT_EQ(w.radio_v, 3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.ent_rdo[k]->GetValue().utf8_string(), k == 3 ? " - Code" : "") << k;
    EXPECT_EQ(w.ent_name->GetValue().utf8_string(), "Code Editor");

    // An open window comes forward on its rules tab with the new rule.
    w.nb->SetSelection(1);
    w.ent_rdo[3]->ChangeValue("edited");
    g.appname_menus[0]->run(1);
    EXPECT_EQ(g.root_config.get(), &w);
    EXPECT_EQ(w.nb->GetSelection(), 0);
    EXPECT_EQ(w.ent_rdo[3]->GetValue().utf8_string(), " - Code");
}

// A program hidden from the report's menu while the window is open joins the NG box under
// what the user typed there, so the box's save keeps it; a program the box lists already
// is not added twice.
TEST_F(SettingsWindow, AnAppHiddenFromTheMenuWhileOpenJoinsTheNgBoxAndItsSaveKeepsIt) {
    struct Case {
        const char* what;
        const char* typed;  // the box's text before the hide; nullptr: as the window filled it
        const char* after;  // the box's text after the hide
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"untouched box", nullptr, "x.exe\ncode.exe", {"x.exe", "code.exe"}},
        {"unsaved lines kept", "x.exe\ny.exe\n", "x.exe\ny.exe\ncode.exe", {"x.exe", "y.exe", "code.exe"}},
        {"empty box", "", "code.exe", {"code.exe"}},
        {"listed already, unsaved", "code.exe\nz.exe", "code.exe\nz.exe", {"code.exe", "z.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_ng({"x.exe"});
        GUI_design& g = open_main();
        ConfigWindow& w = open_settings();
        ASSERT_EQ(g.apptime_top_labels[0]->GetLabel().utf8_string(), "code.exe");
        if (c.typed) w.ngtxtbox->ChangeValue(wxString::FromUTF8(c.typed));
        BoxRecorder boxes;
        g.appname_menus[0]->run(2);  // "このアプリを非表示にする"
        EXPECT_EQ(boxes.messages(), std::vector<std::string>{"「code.exe」をNG設定にしました。"});
        EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(std::vector<std::string>{"x.exe", "code.exe"}));
        EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), c.after);
        press(w.ng_btn);
        EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(c.saved));
        EXPECT_EQ(session_->settings().nglst, c.saved);

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// The NG list and the rules changed while a rebuild runs (from the entry menu or the
// settings window): the rebuild counted with the old ones, so the report is built again
// with the new ones. The session keeps the new lists, the next write of either file
// carries them, and a settings window opened afterwards shows them.
TEST_F(SettingsWindow, ListsChangedDuringARebuildSurviveIt) {
    const NgList old_ng{"old.exe"};
    const RuleList old_rules{{RuleKind::exe_equals, "old.exe", "Old"}};
    const NgList defaults{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
    struct Case {
        const char* what;
        std::function<void(GUI_design&, ConfigWindow&, BoxRecorder&)> change;
        NgList ng;
        RuleList rules;
    };
    const Case cases[] = {
        {"hidden from the entry menu",
         [](GUI_design& g, ConfigWindow&, BoxRecorder&) { g.appname_menus[0]->run(2); },
         {"old.exe", "code.exe"},
         old_rules},
        {"NG list saved in the settings window",
         [](GUI_design&, ConfigWindow& w, BoxRecorder&) {
             w.ngtxtbox->ChangeValue("x.exe\ny.exe");
             press(w.ng_btn);
         },
         {"x.exe", "y.exe"},
         old_rules},
        {"rules saved in the settings window",
         [](GUI_design&, ConfigWindow& w, BoxRecorder&) {
             w.exetable->add({RuleKind::title_starts, "main", "Main"});
             press(w.exe_btns[3]);
         },
         old_ng,
         {{RuleKind::exe_equals, "old.exe", "Old"}, {RuleKind::title_starts, "main", "Main"}}},
        {"all settings reset",
         [](GUI_design&, ConfigWindow& w, BoxRecorder& boxes) {
             boxes.answers = {wxID_YES};
             press(w.other_btns[2]);
         },
         defaults,
         {}},
    };
    // Two applications in the report, so one can still be hidden after the build.
    write_day({2024, 1, 10}, run_of(10, 0, 10, "other.exe", "other main"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_ng(old_ng);
        write_rules(old_rules);
        GUI_design& g = open_main();
        ConfigWindow& w = open_settings();
        ASSERT_EQ(g.apptime_top_labels[0]->exp_exe, "code.exe");
        std::promise<void> loaded, release;
        auto released = release.get_future().share();
        // The first build waits; the one after it (the settings changed meanwhile) does not.
        services_.report_builder = [&loaded, released, first = true](const Date& t, const DataRoot& root,
                                                                     const ReportRequest& r, const Settings& s,
                                                                     const std::atomic<bool>*) mutable {
            DataSet built(t, root, r, s);  // counts with the NG list and the rules it was given
            if (std::exchange(first, false)) {
                loaded.set_value();
                released.wait();
            }
            return built;
        };
        g.search_click("main");
        loaded.get_future().wait();
        BoxRecorder boxes;
        c.change(g, w, boxes);
        release.set_value();
        wait_idle();
        ASSERT_EQ(g.shown().searchkey, "main") << "the rebuild was installed";

        EXPECT_EQ(shown().nglst, c.ng);
        EXPECT_EQ(shown().appsetlst, c.rules);

        // The next hide writes the whole list from the model. (After a hide of code.exe the
        // report built again shows other.exe first.)
        const std::size_t other = g.apptime_top_labels[0]->exp_exe == "other.exe" ? 0 : 1;
        ASSERT_EQ(g.apptime_top_labels[other]->exp_exe, "other.exe");
        g.appname_menus[other]->run(2);
        NgList hidden = c.ng;
        hidden.push_back("other.exe");
        EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(hidden));

        // A settings window opened now shows the lists, and its saves write them.
        w.Close();
        test_support::run_event_loop_until_idle();
        ASSERT_FALSE(g.root_config);
        ConfigWindow& again = open_settings();
        std::string joined;
        for (const std::string& name : hidden) joined += (joined.empty() ? "" : "\n") + name;
        EXPECT_EQ(again.ngtxtbox->GetValue().utf8_string(), joined);
        std::vector<RuleRow> rows;
        for (const AppNameRule& r : c.rules) rows.push_back({kKinds[index_of(r.kind)], r.word, r.name});
        EXPECT_EQ(again.exetable->rows(), rows);
        press(again.exe_btns[3]);
        EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), binaryset::rules_to_value(c.rules));

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// A rule or NG-list save shows at once: the report on show is built again with the saved
// lists, also when the save came while another build ran (that build read the old ones).
// A save that could not delete the cache says so in its own words, and is shown all the same.
TEST_F(SettingsWindow, ARuleOrNgSaveRebuildsTheReportOnShow) {
    enum class Save { rules, ng };
    struct Case {
        const char* what;
        Save save;
        bool during_build;
        bool cache_stuck;  // a plain file where the cache's folder goes
        const char* first;  // the first row's name afterwards
    };
    const Case cases[] = {
        {"rules", Save::rules, false, false, "Code Editor"},
        {"NG list", Save::ng, false, false, "other.exe"},
        {"rules during a build", Save::rules, true, false, "Code Editor"},
        {"NG list during a build", Save::ng, true, false, "other.exe"},
        {"rules, cache stuck", Save::rules, false, true, "Code Editor"},
        {"NG list, cache stuck", Save::ng, false, true, "other.exe"},
    };
    write_day({2024, 1, 10}, run_of(10, 0, 10, "other.exe", "other main"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("cashdata");
        write_ng({"x.exe"});
        write_rules({});
        services_ = {};
        GUI_design& g = open_main();
        ConfigWindow& w = open_settings();
        ASSERT_EQ(g.apptime_top_labels[0]->GetLabel().utf8_string(), "code.exe");
        if (c.cache_stuck) {
            fs::remove_all(teisu::PATH_CASH);  // the first report wrote its entry there
            test_support::spit(teisu::PATH_CASH, "not a folder");
        }
        std::promise<void> loaded, release;
        auto released = release.get_future().share();
        if (c.during_build) {
            // The first build waits, having read the lists; the ones after it do not.
            services_.report_builder = [&loaded, released, first = true](const Date& t, const DataRoot& root,
                                                                         const ReportRequest& r, const Settings& s,
                                                                         const std::atomic<bool>*) mutable {
                DataSet built(t, root, r, s);
                if (std::exchange(first, false)) {
                    loaded.set_value();
                    released.wait();
                }
                return built;
            };
            g.search_click("main");
            loaded.get_future().wait();
        }
        BoxRecorder boxes;
        if (c.save == Save::rules) {
            w.exetable->add({RuleKind::exe_equals, "code.exe", "Code Editor"});
            press(w.exe_btns[3]);
        } else {
            w.ngtxtbox->ChangeValue("x.exe\ncode.exe");
            press(w.ng_btn);
        }
        if (c.during_build) release.set_value();
        wait_idle();
        EXPECT_EQ(g.apptime_top_labels[0]->GetLabel().utf8_string(), c.first);
        if (c.during_build) {
            EXPECT_EQ(shown().searchkey, "main") << "the search stays";
        }
        if (c.cache_stuck) {
            EXPECT_EQ(boxes.titles(), std::vector<std::string>{"警告"});
            EXPECT_EQ(boxes.messages(),
                      std::vector<std::string>{"設定は保存しましたが、キャッシュを削除できませんでした。"
                                               "年累計には前の設定での集計が残ることがあります。"
                                               "「その他」タブの「キャッシュを削除」を試してください。"});
        } else {
            EXPECT_TRUE(boxes.messages().empty());
        }

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}
