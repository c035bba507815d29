// The settings window on a real display: its tabs, the rule editor and list, the NG box,
// and what their saves leave on disk.
#include "tests/viewer/settings_window_fixture.hpp"

#include "tests/viewer/list_heading.hpp"
#include "viewer/fonts.hpp"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <future>
#include <thread>

namespace fs = std::filesystem;

// Both files are written before the window opens, because opening is what fills the rule list and
// the NG box. The expected texts, sizes and fonts are fixed values, so a change of layout has to
// be made here as well.
TEST_F(SettingsWindow, BuildsItsTabsAndListFromTheModel) {
    write_rules({{RuleKind::exe_equals, "code.exe", "Code"}, {RuleKind::title_ends, " - Mozilla Firefox", "Firefox"}});
    write_ng({"a.exe", " b.exe"});
    ConfigWindow& w = open_settings();
    EXPECT_EQ(w.GetTitle().utf8_string(), "設定 - Vexmora");
    EXPECT_EQ(w.GetClientSize(), wxSize(640, 720));
    EXPECT_EQ(w.GetParent(), frame_) << "owned by the main window";
    ASSERT_EQ(w.nb->GetPageCount(), 4u);
    const char* tabs[] = {"アプリ名設定", "NG設定", "その他", "ほかのPC"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w.nb->GetPageText(i).utf8_string(), tabs[i]);
    EXPECT_EQ(w.nb->GetSelection(), 0);

    // Rows come in the order of the file, and the first column shows the kind as text. The
    // title_ends rule appears as kKind3, the same index 3 that its radio button and entry have in
    // the editor.
    EXPECT_EQ(w.exetable->rows(), (std::vector<RuleRow>{{kKind0, "code.exe", "Code"},
                                                         {kKind3, " - Mozilla Firefox", "Firefox"}}));
    const wxRect list_frame = w.exetable->frame->GetRect();
    EXPECT_EQ(list_frame, wxRect(11, 404, 613, 214));
    // The inline array holds the expected width of each column, picked by c. Together they take
    // 194 + 246 + 141 = 581 pixels, which fits in the 613 of the frame checked above.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(w.exetable->table->GetColumnWidth(c), (std::array{194, 246, 141})[c]);
    const wxFont heading = test_support::list_heading_font(w.exetable->table);
    ASSERT_TRUE(heading.IsOk());
    EXPECT_EQ(heading.GetFaceName(), font_face("Meiryo UI"));
    EXPECT_EQ(heading.GetPointSize(), 12);
    EXPECT_EQ(w.exetable->table->GetFont().GetPointSize(), 11);
    // Names are joined by single line breaks with none after the last, and the leading space of
    // the second name survives the trip from the file to the box.
    EXPECT_EQ(w.ngtxtbox->GetValue().utf8_string(), "a.exe\n b.exe");
    // Kind 0 selected: only its entry takes input.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.ent_rdo[k]->IsEnabled(), k == 0) << k;
    EXPECT_EQ(w.rdo[0]->GetFont().GetPointSize(), 11);
    EXPECT_EQ(w.rdo[1]->GetFont().GetPointSize(), 10);
}

TEST_F(SettingsWindow, SelectingARowLoadsItIntoTheEditor) {
    write_rules({{RuleKind::exe_equals, "code.exe", "Code"}, {RuleKind::title_ends, " - Mozilla Firefox", "Firefox"}});
    ConfigWindow& w = open_settings();
    // Text is left in entry 0 on purpose: the row loaded next is of kind 3, so the loop below
    // shows that loading empties the other entries and does not merely fill its own.
    w.ent_rdo[0]->ChangeValue("typed");
    w.exetable->focus_row(1);
    // Calling the handler directly loads the focused row without waiting for the list's event. The
    // path through the event itself is covered by the test on moving a row.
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
    // One attempt to add a rule: what is typed, the replies queued for the message boxes, the
    // messages expected and the rows left afterwards. The replies stay empty where no question
    // should be asked.
    struct Case {
        const char* what;
        int kind;
        std::string word, name;
        std::deque<int> answers;
        std::vector<std::string> boxes;  // messages shown
        std::vector<RuleRow> rows;
    };
    // Blank means empty or made only of spaces, the ideographic U+3000 included, yet spaces around
    // real text are kept. A duplicate needs the same kind and the same word, so code.exe under
    // kind 2 becomes a third row. Overwriting does not edit in place: the old row goes and the new
    // one is appended, which is why Code, A turns into A, VS Code.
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
        // One window serves all cases, so the list is refilled from the same two rows each time;
        // otherwise a row added by one case would count as a duplicate or an extra row in the
        // next.
        w.exetable->clear();
        for (const auto& r : start) w.exetable->add(rule_of(r));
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
        // The entries are checked after refused and accepted additions alike, so a refused rule
        // can be corrected without typing it again.
        EXPECT_EQ(w.ent_rdo[c.kind]->GetValue().utf8_string(), c.word) << c.what << ": the entries keep their text";
    }
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value("missing")) << "adding saves nothing";
}

TEST_F(SettingsWindow, MovingAndDeletingWorkOnTheFocusedRow) {
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}, {RuleKind::exe_equals, "b.exe", "B"}, {RuleKind::exe_equals, "c.exe", "C"}});
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    // Joins the name column of all rows, so that the order of the list reads as one short string
    // such as ABC.
    const auto names = [&] {
        std::string s;
        for (const auto& r : w.exetable->rows()) s += r[2];
        return s;
    };

    // No row has the focus yet, so up, down and delete must each report that instead of acting.
    // Delete has a message of its own.
    press(w.exe_btns[0]);
    press(w.exe_btns[1]);
    press(w.exe_btns[2]);
    EXPECT_EQ(boxes.messages(), (std::vector<std::string>{"項目が選択されていません。", "項目が選択されていません。",
                                                        "削除する項目が選択されていません。"}));
    // Emptied here so that the later check for no messages covers the moves alone, including the
    // two at the ends of the list, which must do nothing without a box.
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

    // Row A has the focus at index 1 of BAC, so deleting it leaves BC. The focus goes with the row
    // and does not pass to a neighbour, so the second press deletes nothing and only raises the
    // message.
    press(w.exe_btns[2]);
    EXPECT_EQ(names(), "BC");
    press(w.exe_btns[2]);
    EXPECT_EQ(names(), "BC") << "the deleted row had the focus";
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"削除する項目が選択されていません。"});
}

TEST_F(SettingsWindow, MovingARowLeavesWhatWasTypedInTheEditor) {
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}, {RuleKind::title_ends, "b title", "B"}, {RuleKind::exe_equals, "c.exe", "C"}});
    ConfigWindow& w = open_settings();
    // The user's own selection loads a row, through the list's own event.
    w.exetable->focus_row(1);
    // The selection event has to be handled before anything is typed. Left pending, it would load
    // the row later and replace the typed text.
    test_support::run_event_loop_until_idle();
    ASSERT_EQ(w.radio_v, 3) << "selecting a row loads it";
    ASSERT_EQ(w.ent_name->GetValue().utf8_string(), "B");

    type_rule(w, 2, "half typed", "my name");
    // Puts the chosen kind, the four entries and the name into one string, so a single comparison
    // notices a change in any of them.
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
    // The row B starts at index 1 of A, B, C. Down takes it to 2, up back to 1 and up again to 0,
    // which gives B, A, C. Both directions are covered because either could select the row anew
    // and so load it into the editor.
    for (const Move m : {Move{1, 2}, Move{0, 1}, Move{0, 0}}) {
        SCOPED_TRACE(m.button == 0 ? "up" : "down");
        press(w.exe_btns[m.button]);
        // Selection events raised by the move are handled before the editor is compared; without
        // this a reload that arrives late would go unnoticed.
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
    write_rules({{RuleKind::exe_equals, "a.exe", "A"}});
    ConfigWindow& w = open_settings();
    make_cache();
    // Quotes, a backslash, shell syntax, an ideographic space at the end, a tab and a name of over
    // 5000 characters: each would show up in the stored value if saving escaped, trimmed or
    // shortened the text.
    const std::string word = "\"; $(rm -rf ~) `x` \\ \u3000", name = std::string(5000, 'n') + "\t改行なし";
    type_rule(w, 3, word, name);
    press(w.aply_btn);
    test_support::settle(w);
    press(w.exe_btns[3]);
    // The notice is expected a quarter of the way across and halfway down the 640 by 720 client
    // area. Its position is compared in screen coordinates, with two pixels allowed either way.
    const wxPoint notice_at = w.ClientToScreen(wxPoint(160, 360));

    ASSERT_EQ(w.exetable->count(), 2);
    // A native list shows only the first few hundred characters of a long text; what is
    // saved is the text as typed, not what the row shows.
    const Value typed = Value::array({Value::array({0, "a.exe", "A"}), Value::array({3, word, name})});
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), typed) << "stored exactly as typed, in list order";
    // The running session must hold the same rules as the file, since a save that reached only the
    // disk would leave the open program working with the old ones.
    EXPECT_EQ(session_->settings().appsetlst, binaryset::rules_from_value(typed));
    // Cleared; the report built again with the rules may have written its entry anew.
    EXPECT_NE(test_support::slurp(std::string(teisu::PATH_CASH) + "/20240101_app"), "x");
    const auto notices = notices_of(&w);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, "保存しました");
    EXPECT_LE(std::abs(notices[0].second.x - notice_at.x), 2) << notices[0].second.x << " " << notice_at.x;
    EXPECT_LE(std::abs(notices[0].second.y - notice_at.y), 2) << notices[0].second.y << " " << notice_at.y;
    // The event loop has to run for the notice to disappear, so this waits on a condition while
    // handling events.
    EXPECT_TRUE(test_support::run_events_until([&] { return notices_of(&w).empty(); }))
        << "the notice goes by itself";

    // An empty list is saved as one.
    w.exetable->clear();
    press(w.exe_btns[3]);
    // Saving an empty list writes an empty array; the old rules must not stay in the file.
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value::array());
    EXPECT_TRUE(session_->settings().appsetlst.empty());
}

// A rule of a kind the editor has no choice for (a later version's, a hand edit) shows its
// number; it moves and deletes like any other, and a save writes it back as the file held it.
TEST_F(SettingsWindow, RulesOfUnknownKindsAreShownAndSavedAsTheyWere) {
    // Takes the kind as a raw Value so that numbers outside the four known kinds can be put in the
    // file.
    const auto rule = [](Value kind, const char* word, const char* name) { return Value::array({std::move(kind), word, name}); };
    // The largest unsigned 64-bit number and -1 are both present because they share a bit pattern:
    // passing the kind through a signed 64-bit integer would turn the first into the second.
    const Value code = rule(0, "code.exe", "Code"), four = rule(4, "four.exe", "Four"), minus = rule(-1, "minus", "Minus"),
                max = rule(std::numeric_limits<std::uint64_t>::max(), "max", "Max"), mail = rule(2, "Inbox", "Mail");
    const Value file = Value::array({code, four, minus, max, mail});
    fs::create_directories("../dat");
    test_support::spit(teisu::DAT_APPSET_PATH, value_codec::encode_value(file));
    ConfigWindow& w = open_settings();
    BoxRecorder boxes;
    ASSERT_EQ(w.exetable->count(), 5) << "every rule is in the list";
    EXPECT_EQ(w.exetable->rows(), (std::vector<RuleRow>{{kKind0, "code.exe", "Code"},
                                                         {"4", "four.exe", "Four"},
                                                         {"-1", "minus", "Minus"},
                                                         {"18446744073709551615", "max", "Max"},
                                                         {kKind2, "Inbox", "Mail"}}));

    // No choice holds the kind: only its name comes into the editor.
    w.exetable->focus_row(1);
    test_support::run_event_loop_until_idle();
    // With no matching choice the editor falls back to kind 0 and leaves all four entries empty,
    // so the word of the unknown rule is not shown under a wrong kind.
    EXPECT_EQ(w.radio_v, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(w.ent_rdo[k]->GetValue().utf8_string(), "") << k;
    EXPECT_EQ(w.ent_name->GetValue().utf8_string(), "Four");

    // Saved unchanged, the file is byte for byte what it was.
    press(w.exe_btns[3]);
    // Compares the encoded bytes and not only the decoded value, so a kind rewritten in another
    // form would fail too.
    EXPECT_EQ(test_support::slurp(teisu::DAT_APPSET_PATH), value_codec::encode_value(file));
    EXPECT_EQ(session_->settings().appsetlst, binaryset::rules_from_value(file));

    // Moved up and deleted like any rule.
    w.exetable->focus_row(2);
    // Moving index 2 up turns code, four, minus, max, mail into code, minus, four, max, mail.
    // Index 3 is then max, the row deleted next.
    press(w.exe_btns[0]);
    w.exetable->focus_row(3);
    press(w.exe_btns[2]);
    press(w.exe_btns[3]);
    EXPECT_EQ(stored(teisu::DAT_APPSET_PATH), Value::array({code, minus, four, mail}));
    EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(SettingsWindow, NgSaveKeepsLinesAsTypedAndDropsEmptyOnes) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // Only lines of length zero are dropped. A line of three spaces counts as a name, duplicates
    // stay, and a line break at the end adds no entry. An empty box gives an empty list.
    const Case cases[] = {
        {"a.exe\n\n\nb.exe\n", {"a.exe", "b.exe"}},
        {" explorer.exe\n   \nx.exe\nx.exe", {" explorer.exe", "   ", "x.exe", "x.exe"}},
        {"", {}},
        {"\n\n", {}},
        {"$(touch pwned); \"q\" 'r' |&\t\u3000名前.exe", {"$(touch pwned); \"q\" 'r' |&\t\u3000名前.exe"}},
    };
    ConfigWindow& w = open_settings();
    for (const Case& c : cases) {
        // Each save clears the cache, so it is made again for every case; otherwise only the first
        // would test the clearing.
        make_cache();
        w.ngtxtbox->ChangeValue(wxString::FromUTF8(c.text));
        press(w.ng_btn);
        EXPECT_EQ(session_->settings().nglst, c.names) << c.text;
        EXPECT_EQ(stored(teisu::DAT_NG_PATH), Value(c.names)) << c.text;
        // Cleared; the report built again with the list may have written its entry anew.
        EXPECT_NE(test_support::slurp(std::string(teisu::PATH_CASH) + "/20240101_app"), "x") << c.text;
    }
    // The file would exist if the name containing the touch command had ever been run by a shell.
    EXPECT_FALSE(fs::exists("pwned"));
    ASSERT_FALSE(notices_of(&w).empty());
    // Several saves were made in a row and earlier notices may still be up, so the last one is
    // examined.
    EXPECT_EQ(notices_of(&w).back().first, "保存しました");
}

TEST_F(SettingsWindow, ASaveThatCannotDeleteTheCacheKeepsTheListAndSaysWhatIsLeft) {
    ConfigWindow& w = open_settings();
    // The two saves share one course of events, so each case supplies only the action that saves
    // and the file it must write.
    struct Case {
        const char* what;
        std::function<void()> save;
        const char* file;
    };
    const Case cases[] = {
        {"rules", [&] { press(w.exe_btns[3]); }, teisu::DAT_APPSET_PATH},
        {"NG list",
         [&] {
             w.ngtxtbox->ChangeValue("a.exe");
             press(w.ng_btn);
         },
         teisu::DAT_NG_PATH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both list files are removed first, so that finding the file afterwards proves this save
        // wrote it and not an earlier case.
        fs::remove_all(teisu::DAT_APPSET_PATH);
        fs::remove_all(teisu::DAT_NG_PATH);
        // A plain file where the cache folder goes: the save cannot clear it.
        fs::remove_all(teisu::PATH_CASH);
        test_support::spit(teisu::PATH_CASH, "not a folder");
        // A new recorder for each case keeps the count of exactly one box independent of the case
        // before.
        BoxRecorder boxes;
        c.save();
        EXPECT_TRUE(fs::exists(c.file)) << "the list is saved all the same";
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "警告");
        EXPECT_EQ(
            boxes.boxes[0].message,
            "設定は保存しましたが、キャッシュを削除できませんでした。年累計には前の設定での集計が残ることがあります。"
            "「その他」タブの「キャッシュを削除」を試してください。");
        EXPECT_EQ(boxes.boxes[0].icon, wxICON_WARNING);
    }
    // Takes away the plain file so that the cache folder's path is free again.
    fs::remove_all(teisu::PATH_CASH);
}
