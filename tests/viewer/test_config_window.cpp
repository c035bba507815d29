// The settings window on a real display: the rule editor and list, the NG box, the
// maintenance commands, re-opening from the icon, and the saves' effects on disk.
#include "viewer/config_window.hpp"
#include "viewer/widget_make.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/list_heading.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/fonts.hpp"
#include "viewer/teisu.hpp"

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

namespace fs = std::filesystem;
using test_support::BoxRecorder;

namespace {

// The rule kinds as the list shows them, by kind number.
const std::string kKinds[] = {"EXEファイル", "EXEファイル（パス含む）", "ウィンドウタイトル - 前方一致",
                              "ウィンドウタイトル - 後方一致"};
const std::string kKind0 = kKinds[0];
const std::string kKind2 = kKinds[2];
const std::string kKind3 = kKinds[3];

Value stored(const char* path) { return binaryset::read_binaryfile(path).value_or(Value("missing")); }

Value stored_rules(const std::vector<RuleRow>& rows) {
    Value v = Value::array();
    for (const auto& r : rows) v.push_back(Value::array({*kind_of_text(r[0]), r[1], r[2]}));
    return v;
}

void make_cache() {
    fs::create_directories(teisu::PATH_CASH);
    std::ofstream(std::string(teisu::PATH_CASH) + "/20240101_app") << "x";
}

std::vector<std::string> listbox_items(const HistoryList* list) { return list->items(); }

using test_support::notices_of;

}  // namespace

class SettingsWindow : public ModelFixture {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ModelFixture::SetUp();
        fs::copy(fs::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", "picture", fs::copy_options::recursive);
        write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        cash::set_before_write({});
        gui_.reset();
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        data_.reset();
        ModelFixture::TearDown();
    }

    GUI_design& open_main() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->SetClientSize(1280, 720);
        frame_->Show();
        data_ = std::make_unique<DataSet>(today_, today_);
        gui_ = std::make_unique<GUI_design>(*data_, frame_, [this] { return today_; });
        return *gui_;
    }

    ConfigWindow& open_settings() {
        GUI_design& g = gui_ ? *gui_ : open_main();
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        g.can_icons[0]->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g.root_config);
        return *g.root_config;
    }

    void wait_idle() {
        ASSERT_TRUE(test_support::deliver_while(gui_->process_flag)) << "the rebuild did not finish";
    }

    static void type_rule(ConfigWindow& w, int kind, const std::string& word, const std::string& name) {
        w.rdo[kind]->SetValue(true);
        w.radio_v = kind;
        w.radio_click();
        w.ent_rdo[kind]->ChangeValue(wxString::FromUTF8(word));
        w.ent_name->ChangeValue(wxString::FromUTF8(name));
    }

    static void press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    Date today_{2024, 1, 10};
    wxFrame* frame_ = nullptr;
    std::unique_ptr<DataSet> data_;
    std::unique_ptr<GUI_design> gui_;
};

TEST_F(SettingsWindow, BuildsItsTabsAndListFromTheModel) {
    write_rules({{0, "code.exe", "Code"}, {3, " - Mozilla Firefox", "Firefox"}});
    write_ng({"a.exe", " b.exe"});
    ConfigWindow& w = open_settings();
    EXPECT_EQ(w.GetTitle().utf8_string(), "設定 - Vexmora");
    EXPECT_EQ(w.GetClientSize(), wxSize(640, 720));
    EXPECT_EQ(w.GetParent(), frame_) << "owned by the main window";
    ASSERT_EQ(w.nb->GetPageCount(), 3u);
    const char* tabs[] = {"アプリ名設定", "NG設定", "その他"};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(w.nb->GetPageText(i).utf8_string(), tabs[i]);
    EXPECT_EQ(w.nb->GetSelection(), 0);

    EXPECT_EQ(w.exetable->rows(), (std::vector<RuleRow>{{kKind0, "code.exe", "Code"},
                                                         {kKind3, " - Mozilla Firefox", "Firefox"}}));
    const wxRect list_frame = w.exetable->frame->GetRect();
    EXPECT_EQ(list_frame, wxRect(11, 404, 613, 214));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(w.exetable->table->GetColumnWidth(c), (std::array{194, 246, 141})[c]);
    const wxFont heading = test_support::list_heading_font(w.exetable->table);
    ASSERT_TRUE(heading.IsOk());
    EXPECT_EQ(heading.GetFaceName(), font_face("Meiryo UI"));
    EXPECT_EQ(heading.GetPointSize(), 12);
    EXPECT_EQ(w.exetable->table->GetFont().GetPointSize(), 11);
    EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), "a.exe\n b.exe");
    // Kind 0 selected: only its entry takes input.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.ent_rdo[k]->IsEnabled(), k == 0) << k;
    EXPECT_EQ(w.rdo[0]->GetFont().GetPointSize(), 11);
    EXPECT_EQ(w.rdo[1]->GetFont().GetPointSize(), 10);
}

TEST_F(SettingsWindow, SelectingARowLoadsItIntoTheEditor) {
    write_rules({{0, "code.exe", "Code"}, {3, " - Mozilla Firefox", "Firefox"}});
    ConfigWindow& w = open_settings();
    w.ent_rdo[0]->ChangeValue("typed");
    w.exetable->focus_row(1);
    w.select_appitem();
    EXPECT_EQ(w.radio_v, 3);
    EXPECT_TRUE(w.rdo[3]->GetValue());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(w.ent_rdo[k]->GetValue().utf8_string(), k == 3 ? " - Mozilla Firefox" : "") << k;
        EXPECT_EQ(w.ent_rdo[k]->IsEnabled(), k == 3) << k;
    }
    EXPECT_EQ(w.ent_name->GetValue().utf8_string(), "Firefox");
}

TEST_F(SettingsWindow, AddingFollowsTheRules) {
    const std::vector<RuleRow> start = {{kKind0, "code.exe", "Code"}, {kKind0, "a.exe", "A"}};
    struct Case {
        const char* what;
        int kind;
        std::string word, name;
        std::deque<int> answers;
        std::vector<std::string> boxes;  // messages shown
        std::vector<RuleRow> rows;
    };
    const std::vector<Case> cases = {
        {"word of ideographic spaces", 0, "\u3000 \u3000", "X", {}, {"判別条件のワードが入力されていません。"}, start},
        {"empty word", 1, "", "X", {}, {"判別条件のワードが入力されていません。"}, start},
        {"empty name", 0, "x.exe", "", {}, {"表示名が入力されていません。"}, start},
        {"name of spaces", 0, "x.exe", "  \u3000", {}, {"表示名が入力されていません。"}, start},
        {"same kind and word, No", 0, "code.exe", "VS Code", {wxID_NO},
         {"同じ判別条件がリストにあります。上書きしますか？"}, start},
        {"same kind and word, Yes", 0, "code.exe", "VS Code", {wxID_YES},
         {"同じ判別条件がリストにあります。上書きしますか？"},
         {{kKind0, "a.exe", "A"}, {kKind0, "code.exe", "VS Code"}}},
        {"same word, other kind", 2, "code.exe", "Title", {}, {},
         {{kKind0, "code.exe", "Code"}, {kKind0, "a.exe", "A"}, {kKind2, "code.exe", "Title"}}},
        {"spaces around are kept", 3, " x ", " y\u3000", {}, {},
         {{kKind0, "code.exe", "Code"}, {kKind0, "a.exe", "A"}, {kKind3, " x ", " y\u3000"}}},
    };
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    for (const Case& c : cases) {
        w.exetable->clear();
        for (const auto& r : start) w.exetable->add(r);
        boxes.boxes.clear();
        boxes.answers = c.answers;
        type_rule(w, c.kind, c.word, c.name);
        press(w.aply_btn);
        EXPECT_EQ(boxes.messages(), c.boxes) << c.what;
        for (std::size_t i = 0; i < boxes.boxes.size(); ++i) {
            EXPECT_EQ(boxes.boxes[i].title, "警告") << c.what;
            EXPECT_EQ(boxes.boxes[i].owner, &w) << c.what;
        }
        EXPECT_EQ(w.exetable->rows(), c.rows) << c.what;
        EXPECT_EQ(w.ent_rdo[c.kind]->GetValue().utf8_string(), c.word) << c.what << ": the entries keep their text";
    }
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value("missing")) << "adding saves nothing";
}

TEST_F(SettingsWindow, MovingAndDeletingWorkOnTheFocusedRow) {
    write_rules({{0, "a.exe", "A"}, {0, "b.exe", "B"}, {0, "c.exe", "C"}});
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    const auto names = [&] {
        std::string s;
        for (const auto& r : w.exetable->rows()) s += r[2];
        return s;
    };

    press(w.exe_btns[0]);
    press(w.exe_btns[1]);
    press(w.exe_btns[2]);
    EXPECT_EQ(boxes.messages(), (std::vector<std::string>{"項目が選択されていません。", "項目が選択されていません。",
                                                        "削除する項目が選択されていません。"}));
    boxes.boxes.clear();

    w.exetable->focus_row(0);
    press(w.exe_btns[0]);  // up on the first row
    EXPECT_EQ(names(), "ABC");
    press(w.exe_btns[1]);
    EXPECT_EQ(names(), "BAC");
    EXPECT_EQ(w.exetable->focused(), 1) << "the moved row keeps the focus";
    EXPECT_TRUE(w.exetable->table->GetItemState(1, wxLIST_STATE_SELECTED));
    press(w.exe_btns[1]);
    EXPECT_EQ(names(), "BCA");
    press(w.exe_btns[1]);  // down on the last row
    EXPECT_EQ(names(), "BCA");
    press(w.exe_btns[0]);
    EXPECT_EQ(names(), "BAC");
    EXPECT_TRUE(boxes.messages().empty());

    press(w.exe_btns[2]);
    EXPECT_EQ(names(), "BC");
    press(w.exe_btns[2]);
    EXPECT_EQ(names(), "BC") << "the deleted row had the focus";
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"削除する項目が選択されていません。"});
}

TEST_F(SettingsWindow, MovingARowLeavesWhatWasTypedInTheEditor) {
    write_rules({{0, "a.exe", "A"}, {3, "b title", "B"}, {0, "c.exe", "C"}});
    ConfigWindow& w = open_settings();
    // The user's own selection loads a row, through the list's own event.
    w.exetable->focus_row(1);
    test_support::run_event_loop_until_idle();
    ASSERT_EQ(w.radio_v, 3) << "selecting a row loads it";
    ASSERT_EQ(w.ent_name->GetValue().utf8_string(), "B");

    type_rule(w, 2, "half typed", "my name");
    const auto editor = [&] {
        std::string s = std::to_string(w.radio_v);
        for (int k = 0; k < 4; ++k) s += "|" + w.ent_rdo[k]->GetValue().utf8_string();
        return s + "|" + w.ent_name->GetValue().utf8_string();
    };
    const std::string typed = editor();
    struct Move {
        int button;  // up or down
        int focused_after;
    };
    for (const Move m : {Move{1, 2}, Move{0, 1}, Move{0, 0}}) {
        SCOPED_TRACE(m.button == 0 ? "up" : "down");
        press(w.exe_btns[m.button]);
        test_support::run_event_loop_until_idle();
        EXPECT_EQ(w.exetable->focused(), m.focused_after);
        EXPECT_TRUE(w.exetable->table->GetItemState(m.focused_after, wxLIST_STATE_SELECTED));
        EXPECT_EQ(editor(), typed) << "a move leaves the editor as it was";
        EXPECT_TRUE(w.rdo[2]->GetValue());
    }
    EXPECT_EQ(w.exetable->row(0), (RuleRow{kKind3, "b title", "B"}));

    // Choosing a row afterwards still loads it.
    w.exetable->focus_row(2);
    test_support::run_event_loop_until_idle();
    EXPECT_EQ(w.radio_v, 0);
    EXPECT_EQ(w.ent_rdo[0]->GetValue().utf8_string(), "c.exe");
    EXPECT_EQ(w.ent_name->GetValue().utf8_string(), "C");
}

TEST_F(SettingsWindow, SavingWritesTheRulesClearsTheCacheAndSaysSo) {
    write_rules({{0, "a.exe", "A"}});
    ConfigWindow& w = open_settings();
    make_cache();
    type_rule(w, 3, "\"; $(rm -rf ~) `x` \\ \u3000", std::string(5000, 'n') + "\t改行なし");
    press(w.aply_btn);
    test_support::settle(w);
    press(w.exe_btns[3]);
    const wxPoint notice_at = w.ClientToScreen(wxPoint(160, 360));

    const std::vector<RuleRow> rows = w.exetable->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), stored_rules(rows)) << "stored exactly as typed, in list order";
    EXPECT_EQ(data_->appsetlst, binaryset::rules_from_value(stored_rules(rows)));
    EXPECT_FALSE(fs::exists(teisu::PATH_CASH));
    const auto shown = notices_of(&w);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "保存しました");
    EXPECT_LE(std::abs(shown[0].second.x - notice_at.x), 2) << shown[0].second.x << " " << notice_at.x;
    EXPECT_LE(std::abs(shown[0].second.y - notice_at.y), 2) << shown[0].second.y << " " << notice_at.y;
    EXPECT_TRUE(test_support::run_events_until([&] { return notices_of(&w).empty(); }))
        << "the notice goes by itself";

    // An empty list is saved as one.
    w.exetable->clear();
    press(w.exe_btns[3]);
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value::array());
    EXPECT_TRUE(data_->appsetlst.empty());
}

TEST_F(SettingsWindow, NgSaveKeepsLinesAsTypedAndDropsEmptyOnes) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a.exe\n\n\nb.exe\n", {"a.exe", "b.exe"}},
        {" explorer.exe\n   \nx.exe\nx.exe", {" explorer.exe", "   ", "x.exe", "x.exe"}},
        {"", {}},
        {"\n\n", {}},
        {"$(touch pwned); \"q\" 'r' |&\t\u3000名前.exe", {"$(touch pwned); \"q\" 'r' |&\t\u3000名前.exe"}},
    };
    ConfigWindow& w = open_settings();
    for (const Case& c : cases) {
        make_cache();
        w.ngtxtbox->ChangeValue(wxString::FromUTF8(c.text));
        press(w.ng_btn);
        EXPECT_EQ(data_->nglst, c.names) << c.text;
        EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(c.names)) << c.text;
        EXPECT_FALSE(fs::exists(teisu::PATH_CASH)) << c.text;
    }
    EXPECT_FALSE(fs::exists("pwned"));
    ASSERT_FALSE(notices_of(&w).empty());
    EXPECT_EQ(notices_of(&w).back().first, "保存しました");
}

TEST_F(SettingsWindow, MaintenanceCommandsAskAndDoNothingOnNo) {
    dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                            Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL, "code.exe"})},
                                           {"suggest", Value::array({"alpha", "beta"})}}));
    write_rules({{0, "a.exe", "A"}});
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
    write_rules({{0, "a.exe", "A"}, {2, "Title", "T"}});
    write_ng({"x.exe"});
    ConfigWindow& w = open_settings();
    data_->nglst.push_back("added-by-menu.exe");
    type_rule(w, 2, "kept word", "kept name");
    make_cache();
    BoxRecorder boxes;
    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    const std::vector<std::string> defaults{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
    EXPECT_EQ(w.exetable->count(), 0);
    EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), "LockApp.exe\nexplorer.exe\nShellExperienceHost.exe");
    EXPECT_TRUE(data_->appsetlst.empty());
    EXPECT_EQ(data_->nglst, defaults);
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value::array());
    EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(defaults));
    EXPECT_FALSE(fs::exists(teisu::PATH_CASH));
    EXPECT_EQ(boxes.boxes.back().message, "設定を初期化しました。");
    EXPECT_EQ(w.radio_v, 2) << "the editor is left as it was";
    EXPECT_EQ(w.ent_rdo[2]->GetValue().utf8_string(), "kept word");
}

TEST_F(SettingsWindow, TheIconEmptiesTheEditorOfAnOpenWindowAndAClosedOneComesBackNew) {
    write_rules({{0, "a.exe", "A"}});
    GUI_design& g = open_main();
    g.config_window_open(3, {"", "", "", "word"}, "Name");
    ConfigWindow* first = g.root_config;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->radio_v, 3);
    EXPECT_EQ(first->ent_rdo[3]->GetValue().utf8_string(), "word");
    first->exetable->add({kKind2, "unsaved", "U"});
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
        g.report_builder = [&loaded, released](const Date& t, const Date& d, const std::string& ty,
                                               const std::string& k, const std::string& st) {
            DataSet built(t, d, ty, k, st);  // has read the history by now
            loaded.set_value();
            released.wait();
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
    g.datebtn_click(add_days(g.data.date, -1));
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
    g.datebtn_click(add_days(g.data.date, 7));
    wait_idle();
    EXPECT_TRUE(fs::exists(teisu::PATH_CASH));
}

TEST_F(SettingsWindow, TheEntryMenuHandsItsRuleToTheSettingsWindow) {
    write_rules({{3, " - Code", "Code Editor"}});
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

TEST_F(SettingsWindow, AnAppHiddenFromTheMenuWhileOpenIsNotInTheNgBox) {
    write_ng({"x.exe"});
    GUI_design& g = open_main();
    ConfigWindow& w = open_settings();
    ASSERT_EQ(g.apptime_top_labels[0]->GetLabel().utf8_string(), "code.exe");
    BoxRecorder boxes;
    g.appname_menus[0]->run(2);  // "このアプリを非表示にする"
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"「code.exe」をNG設定にしました。"});
    EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(std::vector<std::string>{"x.exe", "code.exe"}));
    EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), "x.exe") << "the box was filled when the window was made";
    press(w.ng_btn);
    EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(std::vector<std::string>{"x.exe"}));
    EXPECT_EQ(data_->nglst, std::vector<std::string>{"x.exe"});
}

// The NG list and the rules changed while a rebuild runs (from the entry menu or the
// settings window): the rebuild read the old ones before the change, and must not put
// them back. The model keeps the new lists, the next write of either file carries them,
// and a settings window opened afterwards shows them.
TEST_F(SettingsWindow, ListsChangedDuringARebuildSurviveIt) {
    const NgList old_ng{"old.exe"};
    const RuleList old_rules{{0, "old.exe", "Old"}};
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
             w.exetable->add({kKind2, "main", "Main"});
             press(w.exe_btns[3]);
         },
         old_ng,
         {{0, "old.exe", "Old"}, {2, "main", "Main"}}},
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
        g.report_builder = [&loaded, released](const Date& t, const Date& d, const std::string& ty,
                                               const std::string& k, const std::string& st) {
            DataSet built(t, d, ty, k, st);  // has read the NG list and the rules by now
            loaded.set_value();
            released.wait();
            return built;
        };
        g.search_click("main");
        loaded.get_future().wait();
        BoxRecorder boxes;
        c.change(g, w, boxes);
        release.set_value();
        wait_idle();
        ASSERT_EQ(g.data.searchkey, "main") << "the rebuild was installed";

        EXPECT_EQ(data_->nglst, c.ng);
        EXPECT_EQ(data_->appsetlst, c.rules);

        // The next hide writes the whole list from the model.
        ASSERT_EQ(g.apptime_top_labels[1]->exp_exe, "other.exe");
        g.appname_menus[1]->run(2);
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
        for (const AppNameRule& r : c.rules) rows.push_back({kKinds[static_cast<std::size_t>(r.kind)], r.word, r.name});
        EXPECT_EQ(again.exetable->rows(), rows);
        press(again.exe_btns[3]);
        EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), binaryset::rules_to_value(c.rules));

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}
