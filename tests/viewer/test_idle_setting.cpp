// The logger's away option on the settings window's maintenance tab, on a real display:
// where the group sits, the state it reads, the file it writes, the notice, and what the
// maintenance commands do to it.
#include "viewer/config_window.hpp"
#include "viewer/label.hpp"
#include "viewer/present_setting.hpp"
#include "viewer/widget_make.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/main_window_fixture.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/teisu.hpp"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace fs = std::filesystem;
using test_support::BoxRecorder;
using test_support::notices_of;
using test_support::slurp;
using test_support::spit;

namespace {

// Relative to the working directory. The tests that need the file create ../dat themselves before
// writing it.
const char* const kSetting = "../dat/idleset.dat";

// What the file should hold for a number of minutes, with 0 meaning off. It goes through the
// program's own codec and checks no range, so the tests can also store values that the window must
// refuse, such as 61 or -3.
std::string stored_bytes(int minutes) { return value_codec::encode_value(minutes); }

}  // namespace

// The main window's own fixture: the settings window opens from its gear icon.
class AwayOption : public MainWindow {
protected:
    // Close is asked for first, and the window goes only once the event loop has run, so
    // root_config is checked after that. Tests that open the settings a second time call this
    // first, so that they get a new window which reads the files again.
    void close_settings() {
        gui_->root_config->Close();
        test_support::run_event_loop_until_idle();
        ASSERT_FALSE(gui_->root_config);
    }

    // What a click on the box does: the box changes, then tells its handler.
    static void toggle(wxCheckBox* box) {
        // SetValue changes the box without sending wxEVT_CHECKBOX, so the event is built by hand.
        // The value has to change first, because the event carries the new state.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // What the arrows or a typed number do: a new value, then the control's event.
    static void spin_to(wxSpinCtrl* spin, int value) {
        // SetValue sends no wxEVT_SPINCTRL either. The position is read back from the control, so
        // the event reports the number it accepted rather than the one asked for.
        spin->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(spin->GetValue());
        spin->GetEventHandler()->ProcessEvent(event);
    }
    // Waits until earlier notices have gone, so the next one is the next change's.
    static void notices_gone(ConfigWindow& w) {
        // The condition is checked while events run, because a notice needs the loop to go away. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(test_support::run_events_until([&] { return notices_of(&w).empty(); }));
    }

};

// The rows are 155 pixels apart (50, 205, 360), so the group one step below them starts at 360 +
// 155 = 515, with the same left edge and size. The exact rectangles of the three rows show that
// adding the group moved none of them.
TEST_F(AwayOption, SitsBelowTheMaintenanceRowsWhichKeepTheirPlaces) {
    ConfigWindow& w = open_settings();
    const wxRect rows[] = {{30, 50, 570, 105}, {30, 205, 570, 105}, {30, 360, 570, 105}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.other_btns[i]->GetParent()->GetRect(), rows[i]) << i;
    IdleSettingGroup& g = *w.idle_group;
    wxWindow* frame = g.idle_chk->GetParent();
    EXPECT_EQ(frame->GetRect(), wxRect(30, 515, 570, 105));
    EXPECT_EQ(frame->GetParent(), w.other_btns[0]->GetParent()->GetParent()) << "on the same tab area as the rows";

    EXPECT_EQ(g.idle_chk->GetLabel().utf8_string(), "操作がないときは記録しない");
    EXPECT_EQ(g.minutes_label->GetLabel().utf8_string(), "分以上操作がないとき");
    EXPECT_EQ(g.idle_min->GetMin(), 1);
    EXPECT_EQ(g.idle_min->GetMax(), 60);
    // Everything inside the frame's border, the label right of the number on its line.
    const wxRect inside(1, 1, 568, 103);
    // The area is the 570 by 105 frame less one pixel on each side, which gives 568 by 103. The
    // casts give the braced list a single element type, which the loop needs.
    for (wxWindow* child : {static_cast<wxWindow*>(g.idle_chk), static_cast<wxWindow*>(g.idle_min),
                            static_cast<wxWindow*>(g.minutes_label)})
        EXPECT_TRUE(inside.Contains(child->GetRect())) << child->GetRect().x << "," << child->GetRect().y << " "
                                                       << child->GetRect().width << "x" << child->GetRect().height;
    // Together these put the label past the right edge of the number and starting above its bottom
    // edge, and put the number wholly below the check box.
    EXPECT_GT(g.minutes_label->GetRect().GetLeft(), g.idle_min->GetRect().GetRight());
    EXPECT_LT(g.minutes_label->GetRect().GetTop(), g.idle_min->GetRect().GetBottom());
    EXPECT_GT(g.idle_min->GetRect().GetTop(), g.idle_chk->GetRect().GetBottom());
}

TEST_F(AwayOption, ShowsWhatTheFileHoldsAndOpeningLeavesTheFileAlone) {
    struct Case {
        // No value means that the file must not exist, which is a different case from a file with
        // bad contents.
        std::optional<std::string> bytes;
        bool on;
        int shown;
        const char* what;
    };
    // Only a whole number from 1 to 60 that fills the file exactly turns the option on; anything
    // else reads as off with 5 minutes shown. So 7.0 is refused although it equals 7, and 07 00 is
    // refused although it starts with a valid 7. The two raw strings give their length because
    // they contain a zero byte, which would otherwise end them early.
    const Case cases[] = {
        {std::nullopt, false, 5, "no file"},
        {stored_bytes(0), false, 5, "0"},
        {stored_bytes(61), false, 5, "61"},
        {stored_bytes(-3), false, 5, "negative"},
        {value_codec::encode_value("7"), false, 5, "text"},
        {value_codec::encode_value(7.0), false, 5, "decimal"},
        {std::string("\xcd\x00", 2), false, 5, "cut short"},
        {std::string("\x07\x00", 2), false, 5, "trailing byte"},
        {stored_bytes(7), true, 7, "7"},
        {stored_bytes(1), true, 1, "1"},
        {stored_bytes(60), true, 60, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes) {
            fs::create_directories("../dat");
            spit(kSetting, *c.bytes);
        } else {
            // Removing a file that isn't there is no error, so this works on a fresh directory
            // too.
            fs::remove(kSetting);
        }
        ConfigWindow& w = open_settings();
        EXPECT_EQ(w.idle_group->idle_chk->GetValue(), c.on);
        EXPECT_EQ(w.idle_group->idle_min->GetValue(), c.shown);
        EXPECT_EQ(w.idle_group->idle_min->IsEnabled(), c.on) << "the minutes take input only while on";
        EXPECT_TRUE(notices_of(&w).empty());
        if (c.bytes) {
            // Compared byte for byte, so replacing a bad value with a tidy 0 on opening would fail
            // here.
            EXPECT_EQ(slurp(kSetting), *c.bytes) << "not rewritten by opening the window";
        } else {
            EXPECT_FALSE(fs::exists(kSetting));
        }
        // The settings are read as the viewer starts: the next case starts it again.
        close_settings();
        // wx deletes a destroyed top-level window later, from the event loop. The pointer is
        // therefore cleared at once, and the loop is run before the next case opens a new window.
        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// Each step makes one change and then checks the bytes, the single notice and its place. The steps
// build on each other: the minutes left by one are what the next one saves.
TEST_F(AwayOption, EveryChangeIsWrittenAtOnceAndSaysSaved) {
    ConfigWindow& w = open_settings();
    IdleSettingGroup& g = *w.idle_group;
    // The notice is checked by its screen position, so the window has to be in place before the
    // first change.
    test_support::settle(w);
    // The expected place is worked out on each call from the window's current position, with two
    // pixels allowed either way. Waiting for the notice to go comes last, since the next call
    // counts on finding exactly one.
    const auto expect_saved = [&](const std::string& bytes, const char* what) {
        const wxPoint notice_at = w.ClientToScreen(wxPoint(160, 360));
        EXPECT_EQ(slurp(kSetting), bytes) << what;
        const auto shown = notices_of(&w);
        ASSERT_EQ(shown.size(), 1u) << what;
        EXPECT_EQ(shown[0].first, "保存しました") << what;
        EXPECT_LE(std::abs(shown[0].second.x - notice_at.x), 2) << what;
        EXPECT_LE(std::abs(shown[0].second.y - notice_at.y), 2) << what;
        notices_gone(w);
    };

    // There is no file yet, so the number shown is the default 5, and that is what turning the box
    // on saves.
    toggle(g.idle_chk);
    EXPECT_TRUE(g.idle_min->IsEnabled());
    expect_saved(std::string("\x05", 1), "turned on: five minutes, a MessagePack positive integer");

    spin_to(g.idle_min, 12);
    expect_saved(stored_bytes(12), "twelve minutes");
    spin_to(g.idle_min, 60);
    expect_saved(stored_bytes(60), "the most");

    // Off is stored as 0, so the file no longer knows the minutes. The number control still shows
    // 60, and that is where the next step gets its 60 from.
    toggle(g.idle_chk);
    EXPECT_FALSE(g.idle_min->IsEnabled());
    expect_saved(stored_bytes(0), "turned off");

    toggle(g.idle_chk);
    expect_saved(stored_bytes(60), "on again with the minutes still shown");

    // A window opened later shows what was saved.
    close_settings();
    ConfigWindow& again = open_settings();
    EXPECT_TRUE(again.idle_group->idle_chk->GetValue());
    EXPECT_EQ(again.idle_group->idle_min->GetValue(), 60);
}

// A file that can't be read leaves the box off and the number at 5, so the first toggle replaces
// the three bad bytes with a stored 5.
TEST_F(AwayOption, ADamagedFileIsReplacedOnlyWhenTheUserSaves) {
    fs::create_directories("../dat");
    const std::string damaged("\xdc\xff\xff", 3);  // an array 16 header of 65535 items, and nothing after it
    spit(kSetting, damaged);
    ConfigWindow& w = open_settings();
    ASSERT_FALSE(w.idle_group->idle_chk->GetValue());
    EXPECT_EQ(slurp(kSetting), damaged);
    toggle(w.idle_group->idle_chk);
    EXPECT_EQ(slurp(kSetting), stored_bytes(5));
}

// Button 1 deletes the caches and button 2 resets the settings. Both start from a stored 9, so a
// change made by the wrong command shows up in the file and in the box.
TEST_F(AwayOption, TheResetTurnsItOffTheCacheDeletionLeavesIt) {
    fs::create_directories("../dat");
    spit(kSetting, stored_bytes(9));
    ConfigWindow& w = open_settings();
    IdleSettingGroup& g = *w.idle_group;
    ASSERT_TRUE(g.idle_chk->GetValue());
    BoxRecorder boxes;

    // The answer stands for the button chosen in the question that the command asks first. The
    // last box recorded is then the message that reports the result.
    boxes.answers = {wxID_YES};
    press(w.other_btns[1]);
    ASSERT_EQ(boxes.boxes.back().message, "キャッシュを削除しました。");
    EXPECT_EQ(slurp(kSetting), stored_bytes(9)) << "a setting, not a cache";
    EXPECT_TRUE(g.idle_chk->GetValue());

    boxes.answers = {wxID_NO};
    press(w.other_btns[2]);
    EXPECT_EQ(slurp(kSetting), stored_bytes(9)) << "No changes nothing";
    EXPECT_TRUE(g.idle_chk->GetValue());

    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    ASSERT_EQ(boxes.boxes.back().message, "設定を初期化しました。");
    // The reset writes a 0 rather than deleting the file, and it also brings the open window up to
    // date: box off, number back from 9 to 5 and greyed out.
    EXPECT_EQ(slurp(kSetting), stored_bytes(0));
    EXPECT_FALSE(g.idle_chk->GetValue());
    EXPECT_EQ(g.idle_min->GetValue(), 5);
    EXPECT_FALSE(g.idle_min->IsEnabled());

    // The reset also turns off an option that was never set.
    fs::remove(kSetting);
    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    EXPECT_EQ(slurp(kSetting), stored_bytes(0));
}

// Unlike toggle(), this moves the real pointer and clicks, so it also shows that the box can be
// reached on screen and that its handler is connected.
TEST_F(AwayOption, AClickOnTheBoxTurnsItOn) {
    ConfigWindow& w = open_settings();
    // The group is on the third tab, and the box can't be clicked until that page is showing. The
    // wait below is bounded at 50 rounds of 10 ms, about half a second plus the time spent on
    // events.
    w.nb->SetSelection(2);
    test_support::settle(w);
    wxCheckBox* box = w.idle_group->idle_chk;
    for (int i = 0; i < 50 && !box->IsShownOnScreen(); ++i) {
        test_support::run_event_loop_until_idle();
        wxMilliSleep(10);
    }
    w.Raise();
    wxUIActionSimulator mouse;
    // The window may still be settling under the window manager: click until one lands,
    // waiting long enough after each that a late one is not taken back by the next.
    for (int attempt = 0; attempt < 5 && !box->GetValue(); ++attempt) {
        // Read again on each attempt, because the window may have moved since the last one. The
        // click goes 8 pixels in from the left edge at half height, onto the box itself rather
        // than its text.
        const wxRect r = box->GetScreenRect();
        mouse.MouseMove(wxPoint(r.x + 8, r.y + r.height / 2));
        mouse.MouseClick();
        test_support::run_events_until([&] { return box->GetValue(); }, std::chrono::seconds(2));
    }
    ASSERT_TRUE(box->GetValue());
    // The box can show its new value before the handler has written the file, so the file is
    // waited for as well.
    EXPECT_TRUE(test_support::run_events_until([&] { return fs::exists(kSetting); }));
    EXPECT_EQ(slurp(kSetting), stored_bytes(5));
    EXPECT_TRUE(w.idle_group->idle_min->IsEnabled());
    EXPECT_FALSE(notices_of(&w).empty());
}

// ---- What counts as present: the list of programs and the display-keep box ----

namespace {

// The first file holds an array of program names, the second a single true or false. With no files
// the list is empty and the box is on.
const char* const kNames = "../dat/presentset.dat";
const char* const kKeep = "../dat/keepset.dat";

std::string names_bytes(const std::vector<std::string>& names) { return value_codec::encode_value(Value(names)); }

// Keeps the order of the list, so comparing the result checks the order as well as the names.
std::vector<std::string> shown_names(const PresentDialog& d) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < d.list->GetCount(); ++i) names.push_back(d.list->GetString(i).utf8_string());
    return names;
}

}  // namespace

// Adds the steps for the program list to the away option's fixture, whose toggle, notices_gone and
// close_settings it reuses.
class PresentPrograms : public AwayOption {
protected:
    // Goes through the button each time, so calling it while the dialog is up tests a second
    // press. The settings window stays usable meanwhile: tests press its buttons with the dialog
    // open.
    PresentDialog& open_present(ConfigWindow& w) {
        press(w.idle_group->present_btn);
        PresentDialog* d = w.idle_group->present_dialog();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // ChangeValue sets the text without sending a text event, so the press on the add button is
    // what sets off the adding.
    static void type_and_add(PresentDialog& d, const std::string& text) {
        d.entry->ChangeValue(wxString::FromUTF8(text));
        press(d.add_btn);
    }
    // Counts on no earlier notice being up, and waits for its own to go so that the next call can
    // count on the same. Unlike the check in the away option's test, it doesn't look at the
    // notice's position.
    void expect_saved(ConfigWindow& w, const char* what) {
        const auto shown = notices_of(&w);
        ASSERT_EQ(shown.size(), 1u) << what;
        EXPECT_EQ(shown[0].first, "保存しました") << what;
        notices_gone(w);
    }
};

TEST_F(PresentPrograms, TheButtonSitsInTheAwayGroupAndOpensTheListWithTheBoxOn) {
    ConfigWindow& w = open_settings();
    wxButton* button = w.idle_group->present_btn;
    EXPECT_EQ(button->GetLabel().utf8_string(), "在席とみなすアプリ…");
    EXPECT_EQ(button->GetParent(), w.idle_group->idle_chk->GetParent());
    EXPECT_TRUE(wxRect(1, 1, 568, 103).Contains(button->GetRect()));
    EXPECT_GT(button->GetRect().GetLeft(), w.idle_group->minutes_label->GetRect().GetRight()) << "no overlap";
    PresentDialog& d = open_present(w);
    EXPECT_EQ(d.GetTitle().utf8_string(), "在席とみなすアプリ");
    EXPECT_EQ(d.keep_chk->GetLabel().utf8_string(), "画面を消さないようにしているアプリの使用中は在席とみなす");
    EXPECT_TRUE(d.keep_chk->GetValue()) << "no file: on";
    EXPECT_EQ(d.list->GetCount(), 0u);
    EXPECT_FALSE(fs::exists(kNames)) << "opening writes nothing";
    EXPECT_FALSE(fs::exists(kKeep));
    // Compares addresses: a second dialog with the same contents would not pass.
    EXPECT_EQ(&open_present(w), &d) << "a second press brings up the same window";
    test_support::settle(d);
    const wxSize client(520, 430);  // as laid out (the window manager may not have sized it yet)
    for (wxWindow* child : d.GetChildren())
        EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(child->GetRect()))
            << child->GetLabel() << " " << child->GetRect().x << "," << child->GetRect().y << " "
            << child->GetRect().width << "x" << child->GetRect().height << " in " << client.x << "x" << client.y;
}

TEST_F(PresentPrograms, AddingByTypingOrPickingAndRemovingAreSavedAtOnce) {
    // Zoom.exe is written in two spellings, to show that the offered names are merged without
    // regard to case.
    write_day(today_, {{"09:00:00", "Zoom.exe", "会議"}, {"09:01:00", "vlc.exe", "film.mp4"},
                       {"09:02:00", "ZOOM.EXE", "会議"}});
    ConfigWindow& w = open_settings();
    test_support::settle(w);
    PresentDialog& d = open_present(w);
    std::vector<std::string> offered;
    for (unsigned i = 0; i < d.entry->GetCount(); ++i) offered.push_back(d.entry->GetString(i).utf8_string());
    // The first spelling seen is kept, and the order ignores case: by plain byte values the
    // capital Z of Zoom.exe would come before the v of vlc.exe.
    ASSERT_EQ(offered, (std::vector<std::string>{"vlc.exe", "Zoom.exe"}))
        << "the report's programs, each once whatever its case, by name";

    // The spaces around the name are dropped before it is saved.
    type_and_add(d, "  Teams.exe ");
    EXPECT_EQ(slurp(kNames), names_bytes({"Teams.exe"}));
    EXPECT_EQ(d.entry->GetValue(), "") << "the box is emptied for the next name";
    expect_saved(w, "typed");

    // Entry 0 is vlc.exe, as checked above. It is saved after Teams.exe, so new names go at the
    // end of the list.
    d.entry->SetSelection(0);  // picked from the report's programs
    press(d.add_btn);
    EXPECT_EQ(slurp(kNames), names_bytes({"Teams.exe", "vlc.exe"}));
    expect_saved(w, "picked");

    BoxRecorder boxes;
    // Refused as the same program as Teams.exe, since case doesn't count. The 261 letters that
    // follow are one byte each, so that name is just one byte over the limit of 260.
    type_and_add(d, "TEAMS.EXE");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.back().message, "このアプリは既にリストにあります。");
    type_and_add(d, std::string(261, 'a'));
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes.back().message, "アプリ名が長すぎます（260バイトまで）。");
    type_and_add(d, "   ");
    EXPECT_EQ(boxes.boxes.size(), 2u) << "nothing typed: nothing said";
    EXPECT_EQ(slurp(kNames), names_bytes({"Teams.exe", "vlc.exe"})) << "refused names change nothing";

    // Adding a name leaves nothing selected in the list, so this press only brings up a third
    // message. With row 0 selected, the next press removes Teams.exe and leaves vlc.exe.
    press(d.delete_btn);
    ASSERT_EQ(boxes.boxes.size(), 3u) << "nothing selected";
    d.list->SetSelection(0);
    press(d.delete_btn);
    EXPECT_EQ(shown_names(d), std::vector<std::string>{"vlc.exe"});
    EXPECT_EQ(slurp(kNames), names_bytes({"vlc.exe"}));
    expect_saved(w, "removed");

    // The box starts on because there is no file, so one toggle stores false.
    toggle(d.keep_chk);
    EXPECT_EQ(slurp(kKeep), value_codec::encode_value(Value(false)));
    expect_saved(w, "box off");

    // A window opened later shows what was saved.
    close_settings();
    ConfigWindow& again = open_settings();
    PresentDialog& d2 = open_present(again);
    EXPECT_EQ(shown_names(d2), std::vector<std::string>{"vlc.exe"});
    EXPECT_FALSE(d2.keep_chk->GetValue());
}

// The file starts with p0.exe to p63.exe, exactly 64 names. All of them load, so 64 is still
// allowed, and the refused name leaves the file as it was.
TEST_F(PresentPrograms, TheSixtyFifthNameIsRefused) {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("p" + std::to_string(i) + ".exe");
    fs::create_directories("../dat");
    spit(kNames, names_bytes(names));
    ConfigWindow& w = open_settings();
    PresentDialog& d = open_present(w);
    ASSERT_EQ(d.list->GetCount(), 64u);
    BoxRecorder boxes;
    type_and_add(d, "one-more.exe");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.back().message, "これ以上アプリを追加できません（64個まで）。");
    EXPECT_EQ(slurp(kNames), names_bytes(names));
}

TEST_F(PresentPrograms, TheResetEmptiesTheListAndTurnsTheBoxOn) {
    fs::create_directories("../dat");
    spit(kNames, names_bytes({"zoom.exe"}));
    // Both files start with the opposite of what the reset leaves, a name in the list and the box
    // off, so each check afterwards shows a real change.
    spit(kKeep, value_codec::encode_value(Value(false)));
    ConfigWindow& w = open_settings();
    PresentDialog& d = open_present(w);
    ASSERT_EQ(shown_names(d), std::vector<std::string>{"zoom.exe"});
    ASSERT_FALSE(d.keep_chk->GetValue());
    BoxRecorder boxes;
    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    ASSERT_EQ(boxes.boxes.back().message, "設定を初期化しました。");
    // The reset stores an empty array and a true instead of deleting the files. The dialog that
    // was already open shows the new state without being opened again.
    EXPECT_EQ(slurp(kNames), names_bytes({}));
    EXPECT_EQ(slurp(kKeep), value_codec::encode_value(Value(true)));
    EXPECT_EQ(d.list->GetCount(), 0u);
    EXPECT_TRUE(d.keep_chk->GetValue());
}

// The names p0.exe to p64.exe make 65, one over the limit. The whole list then counts as damaged
// and none is shown, rather than the first 64 being kept.
TEST_F(PresentPrograms, ADamagedListShowsNoneAndIsKeptBesideBeforeTheFirstSave) {
    fs::create_directories("../dat");
    std::vector<std::string> too_many;
    for (int i = 0; i < 65; ++i) too_many.push_back("p" + std::to_string(i) + ".exe");
    const std::string damaged = names_bytes(too_many);
    spit(kNames, damaged);
    ConfigWindow& w = open_settings();
    PresentDialog& d = open_present(w);
    EXPECT_EQ(d.list->GetCount(), 0u) << "65 names: damaged, none";
    EXPECT_EQ(slurp(kNames), damaged) << "left as it is until a save";
    type_and_add(d, "zoom.exe");
    EXPECT_EQ(slurp(kNames), names_bytes({"zoom.exe"}));
    std::vector<std::string> kept;
    // The end of the copy's name isn't fixed, so the folder is searched by the start of the name.
    // Exactly one copy is expected after the one save.
    for (const auto& entry : fs::directory_iterator("../dat"))
        if (entry.path().filename().string().starts_with("presentset.dat.damaged-")) kept.push_back(slurp(entry.path()));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], damaged) << "the bytes kept beside, byte for byte";
}
