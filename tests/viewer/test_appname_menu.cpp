// The application entry menu of a report row, on a small frame of its own: which clicks
// open it, and what its three commands do to the settings hand-over, the NG list file,
// the year-total cache and the file manager.
#include "viewer/appname_menu.hpp"

#include "common/dat_func.hpp"
#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/viewer_folder.hpp"
#include "tests/viewer/put_on_show.hpp"
#include "viewer/label.hpp"
#include "viewer/model/session.hpp"
#include "viewer/teisu.hpp"

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::BoxRecorder;

namespace {

// One call of the callback that opens the settings, with its arguments copied so a test can check
// them after the menu has returned. The tests read `words` by rule kind: 0 executable, 1 path, 2
// start of title, 3 end of title.
struct ConfigCall {
    int kind = -1;
    std::array<std::string, 4> words;
    std::string name;
};

// The menu under test is real, but its three ways out (showing the menu, handing over to the
// settings, starting the file manager) are replaced by lambdas that record into the members below.
// The records pile up across calls, so a test that loops over cases clears them itself.
class AppnameMenu : public ViewerFolder {
protected:
    void SetUp() override {
        ViewerFolder::SetUp();
        REQUIRE_TOOLKIT();
        session_ = std::make_unique<Session>(start_session(Date{2024, 1, 10}, Date{2024, 1, 10}));
        frame_ = new wxFrame(nullptr, wxID_ANY, "row", wxPoint(50, 50), wxSize(400, 200));
        name_ = new Label_Exp(frame_, "", wxPoint(10, 10), wxSize(200, 30));
        hours_ = new ClickLabel(frame_, "", wxPoint(10, 50), wxSize(200, 30));
        // The callbacks capture `this` and read the fixture's members when they are called, not
        // when the menu is built. That is why a test can replace `open_folder_` or `choice_`
        // afterwards.
        menu_ = std::make_unique<PopUp_AppnameSET>(
            name_, hours_, teisu::MENU_FONT, *session_, frame_,
            [this](int kind, const std::array<std::string, 4>& words, const std::string& name) {
                config_calls_.push_back({kind, words, name});
            },
            [this](const std::string& folder) { return open_folder_(folder); });
        // Records the menu it was asked to show and chooses the entry named `choice_`.
        menu_->show_menu = [this](wxWindow& window, wxMenu& menu) {
            shown_on_.push_back(&window);
            shown_texts_.clear();
            // Stays wxID_NONE when no entry has the text in `choice_`, which is how a dismissed
            // menu answers. The empty default therefore opens the menu and runs no command.
            int chosen = wxID_NONE;
            for (size_t i = 0; i < menu.GetMenuItemCount(); ++i) {
                const wxMenuItem* item = menu.FindItemByPosition(i);
                shown_texts_.push_back(item->GetItemLabelText().utf8_string());
                // The label text is compared without mnemonic marks or accelerators, so `choice_`
                // must be the plain text as listed in `kCommands`.
                if (shown_texts_.back() == choice_) chosen = item->GetId();
            }
            return chosen;
        };
        frame_->Show();
    }
    void TearDown() override {
        // The menu goes first because it was given raw pointers to the labels and the frame.
        // Destroying the frame also destroys both labels, which are its children.
        menu_.reset();
        if (frame_) frame_->Destroy();
        // wxWidgets puts off deleting a top-level window until idle time, so the loop has to run
        // for the frame to be gone before the next test.
        if (test_support::toolkit_ready()) test_support::run_event_loop_until_idle();
        ViewerFolder::TearDown();
    }

    // Puts a row's texts and its executable and path on the two labels. An empty name blanks the
    // hours as well, giving the unused row that must not open a menu.
    void show_row(const std::string& name, const std::string& exe, const std::string& path) {
        name_->SetLabel(wxString::FromUTF8(name));
        hours_->SetLabel(name.empty() ? "" : "1.5");
        name_->exp_exe = exe;
        name_->exp_path = path;
    }

    // A real mouse press on `window`, through its own event handler.
    void press(wxWindow* window, wxEventType button) {
        wxMouseEvent event(button);
        event.SetEventObject(window);
        // ProcessEvent runs the handlers before it returns, so whatever the menu recorded can be
        // checked right after the press.
        window->GetEventHandler()->ProcessEvent(event);
    }

    // The command chosen from the menu that a left click on the name label opens.
    void choose(const std::string& command) {
        choice_ = command;
        press(name_, wxEVT_LEFT_DOWN);
        // Needs `shown_on_` to be empty beforehand, since it counts every menu shown so far. A
        // failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(shown_on_.size(), 1u) << "the menu did not open";
    }

    // The report's lists as a build read them.
    void show_lists(const std::function<void(DataSet&)>& change) { put_on_show(*session_, change); }
    // The session's NG list, which the menu's hiding changes.
    const NgList& nglst() const { return session_->settings().nglst; }
    // The session's NG list set to `names`, its file removed again.
    void set_ng(const NgList& names) {
        // Saving also updates the list the session holds in memory. With the file then removed, a
        // file found later can only come from the command under test. The error_code overload
        // keeps a missing file from throwing.
        session_->save_ng(names);
        std::error_code ec;
        fs::remove(teisu::DAT_NG_PATH, ec);
    }

    std::unique_ptr<Session> session_;
    wxFrame* frame_ = nullptr;
    Label_Exp* name_ = nullptr;
    ClickLabel* hours_ = nullptr;
    std::unique_ptr<PopUp_AppnameSET> menu_;
    // The file manager the menu starts: records the folder and starts nothing, until a
    // test puts another there.
    std::vector<std::string> opened_;
    // The default reports success, so a test that doesn't replace it gets no warning about a file
    // manager that failed to start.
    std::function<bool(const std::string&)> open_folder_ = [this](const std::string& folder) {
        opened_.push_back(folder);
        return true;
    };
    std::string choice_;
    std::vector<wxWindow*> shown_on_;
    std::vector<std::string> shown_texts_;
    std::vector<ConfigCall> config_calls_;
};

// The menu's entries, in order.
const std::vector<std::string> kCommands = {"アプリの場所を開く", "アプリの表示名を変更", "このアプリを非表示にする"};

// Runs three rows by two labels by two buttons, twelve presses in all. `choice_` stays empty
// throughout, so each menu that opens is dismissed at once.
TEST_F(AppnameMenu, EitherButtonOnNameOrHoursOpensTheMenuUnlessTheRowIsEmptyOrOthers) {
    struct Case {
        const char* name;
        bool opens;
    };
    const Case rows[] = {{"code.exe", true}, {"", false}, {teisu::OTHER_LABEL, false}};
    for (const auto& row : rows) {
        show_row(row.name, "code.exe", "/opt/code/code.exe");
        for (wxWindow* window : {static_cast<wxWindow*>(name_), static_cast<wxWindow*>(hours_)}) {
            for (const wxEventType button : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
                SCOPED_TRACE(std::string("row [") + row.name + "] on " + (window == name_ ? "name" : "hours") +
                             (button == wxEVT_LEFT_DOWN ? ", left" : ", right"));
                shown_on_.clear();
                shown_texts_.clear();
                press(window, button);
                if (row.opens) {
                    ASSERT_EQ(shown_on_, std::vector<wxWindow*>{window});
                    EXPECT_EQ(shown_texts_, kCommands);
                } else {
                    EXPECT_TRUE(shown_on_.empty());
                    // Asks the menu directly as well, so the refusal is seen in its return value
                    // and not only in the missing record.
                    EXPECT_FALSE(menu_->popup_open(*window));
                }
            }
        }
    }
    EXPECT_TRUE(config_calls_.empty()) << "dismissing the menu runs no command";
}

// Checks which kind and words are handed over. A rule whose display name equals the row's name
// decides first; without one, a row with an executable gives kind 0 and a row without one gives
// kind 2.
TEST_F(AppnameMenu, ChangingTheNameHandsTheSettingsWindowARuleForTheRow) {
    struct Case {
        const char* what;
        RuleList rules;
        std::string name, exe, path;
        int kind;
        std::array<std::string, 4> words;
    };
    // "App" appears twice with different kinds, path before executable, so the order of the list
    // decides between them. "code.exe" is only a rule's word, never a display name, so a row named
    // "code.exe" matches no rule by name.
    const RuleList usual = {{RuleKind::exe_equals, "chrome.exe", "Chrome"}, {RuleKind::title_ends, " - Notes", "Notes"}, {RuleKind::path_equals, "/opt/a/app", "App"},
                            {RuleKind::exe_equals, "app", "App"}, {RuleKind::exe_equals, "code.exe", "VS Code"}};
    // With a matching rule only that rule's word is filled: "Notes" gives kind 3 and " - Notes",
    // and its executable is left out. Without one, the words for both kinds of the group are
    // filled: executable and path for kind 0, or the name twice for the two title kinds. The last
    // case repeats the "Notes" row without rules and falls back to kind 0.
    const Case cases[] = {
        {"a name made by a kind-3 rule", usual, "Notes", "notes.exe", "/usr/bin/notes.exe", 3,
         {"", "", "", " - Notes"}},
        {"the first of two rules with the name", usual, "App", "app", "/opt/a/app", 1, {"", "/opt/a/app", "", ""}},
        {"a plain executable", usual, "code.exe", "code.exe", "/opt/code/code.exe", 0,
         {"code.exe", "/opt/code/code.exe", "", ""}},
        {"an application named by its window title", usual, "会議 - Zoom", "", "", 2,
         {"", "", "会議 - Zoom", "会議 - Zoom"}},
        {"no rules at all", {}, "Notes", "notes.exe", "/usr/bin/notes.exe", 0,
         {"notes.exe", "/usr/bin/notes.exe", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show_lists([&](DataSet& d) { d.appsetlst = c.rules; });
        show_row(c.name, c.exe, c.path);
        // Both records must be emptied for each case, because `choose` and the check after it
        // expect exactly one entry.
        config_calls_.clear();
        shown_on_.clear();
        choose(kCommands[1]);
        ASSERT_EQ(config_calls_.size(), 1u);
        EXPECT_EQ(config_calls_[0].kind, c.kind);
        EXPECT_EQ(config_calls_[0].words, c.words);
        EXPECT_EQ(config_calls_[0].name, c.name);
    }
    EXPECT_FALSE(fs::exists("../dat/appset.dat")) << "the command writes nothing";
}

TEST_F(AppnameMenu, HidingAppendsTheExecutableToTheNgListFileAndClearsTheYearCache) {
    // The session's list; the file itself is not there.
    set_ng({"LockApp.exe", "explorer.exe"});
    // A cache entry has to exist first, or its absence at the end would prove nothing.
    dat_func::dat_write_bin(std::string(teisu::PATH_CASH) + "/20240101_app", Value::object());
    show_row("メモ帳", "notepad.exe", "/opt/notepad/notepad.exe");
    BoxRecorder boxes;
    choose(kCommands[2]);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "");
    EXPECT_EQ(boxes.boxes[0].message, "「notepad.exe」をNG設定にしました。");
    EXPECT_EQ(boxes.boxes[0].icon, wxICON_INFORMATION);
    EXPECT_EQ(boxes.boxes[0].owner, frame_) << "the box belongs to the main window";
    const std::vector<std::string> expected = {"LockApp.exe", "explorer.exe", "notepad.exe"};
    // The file was missing, yet it ends up with all three names: the command writes the session's
    // whole list with the new name at the end, not just the addition.
    EXPECT_EQ(dat_func::dat_read_bin(teisu::DAT_NG_PATH, Value::array()), Value(expected));
    EXPECT_EQ(nglst(), expected);
    EXPECT_FALSE(fs::exists(teisu::PATH_CASH));
    EXPECT_EQ(name_->GetLabel(), wxString::FromUTF8("メモ帳")) << "the report on show is left as it is";

    // Again: already on the list, and nothing is written or cleared this time.
    write_ng({"sentinel"});
    dat_func::dat_write_bin(std::string(teisu::PATH_CASH) + "/20240101_app", Value::object());
    // Called directly because `shown_on_` still holds the first menu, and a second one would fail
    // the count in `choose`. The file now holds only "sentinel", which differs from the session's
    // list, so any rewrite would show.
    menu_->popupmenu_ng();
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].title, "警告");
    EXPECT_EQ(boxes.boxes[1].message, "すでにNG設定にされています。");
    EXPECT_EQ(boxes.boxes[1].icon, wxICON_WARNING);
    EXPECT_EQ(boxes.boxes[1].owner, frame_) << "the box belongs to the main window";
    EXPECT_EQ(dat_func::dat_read_bin(teisu::DAT_NG_PATH, Value::array()), Value(std::vector<std::string>{"sentinel"}));
    EXPECT_TRUE(fs::exists(std::string(teisu::PATH_CASH) + "/20240101_app"));
    EXPECT_EQ(nglst(), expected);
}

// Each case ends in one warning box, but the list may still have changed: in the last two the name
// joins the session's list and only a later step fails.
TEST_F(AppnameMenu, HidingWarnsWhenTheApplicationCannotBeHidden) {
    struct Case {
        const char* what;
        std::string exe;
        const char* blocker;  // a plain file where a folder must go; nullptr: none
        const char* message;
        bool appended;  // on the session's NG list afterwards
    };
    const Case cases[] = {
        {"no executable", "", nullptr, "このアプリはNG設定にできません。", false},
        {"on the default list already", "explorer.exe", nullptr, "すでにNG設定にされています。", false},
        {"the NG list's folder cannot be made", "code.exe", "../dat", "このアプリはNG設定にできません。", true},
        // Saved: only the cached year totals may still count it, and the box says just that.
        {"the cache cannot be deleted", "code.exe", teisu::PATH_CASH,
         "「code.exe」をNG設定にしましたが、キャッシュを削除できませんでした。年累計にはこのアプリの時間が残ることがあります。"
         "設定の「その他」から「キャッシュを削除」を試してください。",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left a plain file here, which would stand in the way of the
        // save in `set_ng`. It is removed again after that save so that the blocker can take the
        // folder's place.
        fs::remove_all("../dat");
        set_ng({teisu::DAT_NG_DEF.begin(), teisu::DAT_NG_DEF.end()});
        fs::remove_all("../dat");
        fs::remove_all("cashdata");
        if (c.blocker) {
            // Only the parent is created. The blocker itself becomes a plain file, so making or
            // using a folder of that name fails.
            fs::create_directories(fs::path(c.blocker).parent_path());
            test_support::spit(c.blocker, "not a folder");
        }
        show_row("Row", c.exe, c.exe.empty() ? "" : "/opt/x/" + c.exe);
        BoxRecorder boxes;
        choose(kCommands[2]);
        shown_on_.clear();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "警告");
        EXPECT_EQ(boxes.boxes[0].message, c.message);
        EXPECT_EQ(boxes.boxes[0].icon, wxICON_WARNING);
        EXPECT_EQ(boxes.boxes[0].owner, frame_) << "the box belongs to the main window";
        // Looks for "code.exe" alone, the one name these cases can add. It is false for the
        // "explorer.exe" case, where nothing is appended.
        const bool listed = std::find(nglst().begin(), nglst().end(), "code.exe") != nglst().end();
        EXPECT_EQ(listed, c.appended);
        // The null test comes first because a std::string must not be built from a null pointer.
        // The "../dat" case is left out since the name is on the session's list there while no
        // file could be written.
        if (!c.blocker || std::string(c.blocker) != "../dat") {
            // Where the folder could be made, the list is written only when it changed.
            EXPECT_EQ(fs::exists(teisu::DAT_NG_PATH), c.appended);
        }
    }
}

#ifndef _WIN32
// The file manager stand-in is read only by the Linux build; Windows starts explorer.exe itself.
TEST_F(AppnameMenu, OpeningTheFolderStartsTheFileManagerOnTheExecutablesFolder) {
    // The name is full of shell syntax: quotes, a space, a semicolon and a command substitution.
    // Passed on as a plain argument it arrives unchanged; expanded by a shell it would create a
    // file named "pwned".
    const fs::path apps = dir_ / "it's $(touch pwned); \"Apps\"";
    fs::create_directories(apps);
    test_support::FileManagerStandIn stand_in(dir_);
    open_folder_ = [&stand_in](const std::string& folder) { return stand_in.open_folder(folder); };
    show_row("tool", "tool.bin", (apps / "tool.bin").string());
    BoxRecorder boxes;
    choose(kCommands[0]);
    // The file manager is a process of its own, so its arguments are waited for rather than read
    // at once.
    const auto arguments = stand_in.wait_arguments();
    ASSERT_TRUE(arguments.has_value()) << "the file manager was not started";
    // Exactly one argument is expected, so a path split at its space would fail here too.
    EXPECT_EQ(*arguments, std::vector<std::string>{apps.string()});
    EXPECT_TRUE(boxes.boxes.empty());
    // A relative "pwned" would land in the working directory of whichever process ran it, so both
    // the test's folder and the current one are checked.
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}
#endif

// The first four cases must be refused before the file manager is asked, so nothing is recorded
// for them. Their `starts` is true, which rules out a failed start as the source of the box. The
// last case has a real folder and fails only at the start.
TEST_F(AppnameMenu, OpeningTheFolderWarnsWhenThereIsNoFolderOrNoFileManager) {
    const fs::path apps = dir_ / "Apps";
    fs::create_directories(apps);
    test_support::spit(apps / "plain-file", "x");
    struct Case {
        const char* what;
        std::string path;
        bool starts;  // whether the file manager can be started
        const char* message;
        std::vector<std::string> opened;  // the folders handed to the file manager
    };
    // The callback's folder is compared as UTF-8 text. u8string gives that on every platform, but
    // in a character type that has to be copied over into a std::string.
    const std::u8string apps_text = apps.u8string();
    const std::string folder(apps_text.begin(), apps_text.end());
    const Case cases[] = {
        {"no path known", "", true, "ファイルが存在しません。", {}},
        {"the folder is gone", (dir_ / "gone" / "tool.bin").string(), true, "ファイルが存在しません。", {}},
        {"the folder is a file", (apps / "plain-file" / "tool.bin").string(), true, "ファイルが存在しません。", {}},
        {"a bare file name", "tool.bin", true, "ファイルが存在しません。", {}},
        {"the file manager cannot start", (apps / "tool.bin").string(), false, "ファイルの場所を開けません。",
         {folder}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened_.clear();
        // Still records the folder before answering, so a refused start can be told from one that
        // was never tried.
        open_folder_ = [this, starts = c.starts](const std::string& folder) {
            opened_.push_back(folder);
            return starts;
        };
        show_row("tool", c.path.empty() ? "" : "tool.bin", c.path);
        BoxRecorder boxes;
        // Calls the command without opening the menu, so neither `choice_` nor `shown_on_` needs
        // setting up for each case.
        menu_->popupmenu_openfolder();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "警告");
        EXPECT_EQ(boxes.boxes[0].message, c.message);
        EXPECT_EQ(boxes.boxes[0].icon, wxICON_WARNING);
        EXPECT_EQ(boxes.boxes[0].owner, frame_) << "the box belongs to the main window";
        EXPECT_EQ(opened_, c.opened);
    }
}

}  // namespace
