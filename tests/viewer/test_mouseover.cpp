// Hover colours and tooltips: real tips on a real display (the state table alone is in
// test_tip_state_machine.cpp).
#include "viewer/mouseover.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/text_fits.hpp"
#include "viewer/label.hpp"
#include "viewer/teisu.hpp"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using State = TipStateMachine::State;

// Drives ToolTip and ColorChange on a real panel, checking the tip's state and the window it puts
// up. Some tests call on_enter, on_timer and on_leave directly, which steps through the states
// without waiting; others send wx mouse events and let short real timers run. A visit goes from
// idle to waiting to shown, then through hiding back to idle, while a click leads to dismissed
// until the pointer leaves. The fixture parks the real pointer away from the panel, since genuine
// enter and leave events would disturb these steps.
class TipOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        frame_ = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(100, 100), wxSize(600, 400));
        panel_ = new wxPanel(frame_, wxID_ANY, wxPoint(20, 30), wxSize(120, 40));
        frame_->Show();
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
        // The pointer away from the panel, or a tip appearing under it would send the panel
        // real leave and enter events that change the state under test.
        frame_->WarpPointer(-60, -60);
        // Gives the display time to carry out the pointer move before its position is read.
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(50));
        // Negative client coordinates lie outside the frame's client area, so the panel cannot be
        // under the pointer whatever size the layout gave it. If the display ignored the move, the
        // test stops here instead of failing later in a confusing way.
        ASSERT_FALSE(panel_->GetScreenRect().Contains(wxGetMousePosition())) << "pointer over the panel";
    }
    void TearDown() override {
        // Destroying the frame takes its child panel with it, so panel_ needs no call of its own.
        if (frame_) frame_->Destroy();
        if (test_support::toolkit_ready()) test_support::run_event_loop_until_idle();
    }

    // The one label of a tip window.
    static wxStaticText* tip_label(wxWindow* tip) {
        // Null for a missing tip or an unexpected number of children, so callers can assert on the
        // result alone.
        if (!tip || tip->GetChildren().size() != 1) return nullptr;
        return dynamic_cast<wxStaticText*>(tip->GetChildren().front());
    }

    wxFrame* frame_ = nullptr;
    wxPanel* panel_ = nullptr;
};

TEST_F(TipOnDisplay, ShowsAtTheOffsetWithTheTextAndHidesAfterLeaving) {
    ToolTip tip(panel_, "Hello & tip", nullptr, 10, 25);
    tip.on_enter();
    EXPECT_EQ(tip.state(), State::waiting);
    EXPECT_EQ(tip.tip_window(), nullptr);
    // Stands in for the rest timer. No events are pumped since on_enter, so the real timer has had
    // no chance to fire first.
    tip.on_timer();
    ASSERT_EQ(tip.state(), State::shown);
    wxWindow* shown = tip.tip_window();
    ASSERT_NE(shown, nullptr);
    wxWeakRef<wxWindow> alive(shown);
    test_support::run_event_loop_until_idle();

    EXPECT_TRUE(shown->IsShown());
    EXPECT_TRUE(shown->IsTopLevel());
    // The tip's direct parent may be the panel or the frame; going up to the top-level window
    // accepts either.
    EXPECT_EQ(wxGetTopLevelParent(shown->GetParent()), frame_);
    const wxPoint want = panel_->GetScreenPosition() + wxPoint(10, 25);
    const wxPoint got = shown->GetScreenPosition();
    EXPECT_LE(std::abs(got.x - want.x), 2) << got.x << " vs " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), 2) << got.y << " vs " << want.y;
    EXPECT_EQ(shown->GetBackgroundColour(), wxColour("#808080"));

    wxStaticText* label = tip_label(shown);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabelText(), "Hello & tip");  // "&" is no mnemonic
    EXPECT_EQ(label->GetForegroundColour(), wxColour("#ffffff"));
    EXPECT_EQ(label->GetFont().GetPointSize(), 11);
    // Margins 15 px left/right and 5 px above/below; the window takes the label's size.
    EXPECT_EQ(label->GetPosition(), wxPoint(15, 5));
    // Twice the margins: a label of 60 by 20 needs a client area of 90 by 30.
    EXPECT_EQ(shown->GetClientSize(), label->GetSize() + wxSize(30, 10));

    tip.on_leave();
    EXPECT_EQ(tip.state(), State::hiding);
    EXPECT_EQ(tip.tip_window(), shown);  // still there until the hide timer fires
    // The same entry point serves both timers: in waiting it shows the tip, in hiding it removes
    // it.
    tip.on_timer();
    EXPECT_EQ(tip.state(), State::idle);
    EXPECT_EQ(tip.tip_window(), nullptr);
    // No events are pumped after on_timer, so the window has to be deleted within that call and
    // not merely queued for deletion.
    EXPECT_EQ(alive.get(), nullptr);  // destroyed, not merely hidden
}

TEST_F(TipOnDisplay, RealTimersShowAndHideTheTip) {
    // The last two arguments are the delays before showing and before hiding, 30 ms each here.
    ToolTip tip(panel_, "timed", nullptr, 0, 0, 30, 30);
    tip.on_enter();
    ASSERT_TRUE(test_support::run_events_until([&] { return tip.tip_window() != nullptr; }));
    EXPECT_EQ(tip.state(), State::shown);
    tip.on_leave();
    ASSERT_TRUE(test_support::run_events_until([&] { return tip.tip_window() == nullptr; }));
    EXPECT_EQ(tip.state(), State::idle);
}

TEST_F(TipOnDisplay, TextComesFromTheLabelAndItsExecutable) {
    auto* plain = new ClickLabel(frame_, "Plain");
    auto* exp = new Label_Exp(frame_, "Name");
    exp->exp_path = "C:\\a\\b.exe";
    auto* exp_without_path = new Label_Exp(frame_, "Name");
    auto* empty = new Label_Exp(frame_, "");
    empty->exp_path = "C:\\a\\b.exe";

    // The labels are held as ClickLabel pointers, so the executable's path has to be found from
    // the object itself and not from the pointer's type.
    struct Case {
        ClickLabel* label;
        std::string want;
    };
    const Case cases[] = {
        {plain, "Plain"},
        {exp, "Name\nC:\\a\\b.exe"},
        {exp_without_path, "Name"},
        {empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // With a label given, its text replaces the fixed text.
        ToolTip tip(c.label, "fixed text", c.label);
        EXPECT_EQ(tip.tip_text(), c.want);
        tip.on_enter();
        tip.on_timer();
        // An empty name gives an empty text even though that label has a path, and the timer then
        // returns the tip to idle without opening a window.
        if (c.want.empty()) {
            EXPECT_EQ(tip.state(), State::idle);
            EXPECT_EQ(tip.tip_window(), nullptr);
        } else {
            ASSERT_NE(tip.tip_window(), nullptr);
            ASSERT_NE(tip_label(tip.tip_window()), nullptr);
            EXPECT_EQ(tip_label(tip.tip_window())->GetLabelText().utf8_string(), c.want);
        }
    }
    // The text follows the label as it changes.
    ToolTip follows(exp, "", exp);
    // The tip was built before this change, so the text must be read from the label when asked
    // for, not stored at construction.
    exp->SetLabel("Other");
    EXPECT_EQ(follows.tip_text(), "Other\nC:\\a\\b.exe");
}

TEST_F(TipOnDisplay, SearchHintShowsTwoLinesAndLongTextWraps) {
    ToolTip one(panel_, "一行");
    one.on_enter();
    one.on_timer();
    ASSERT_NE(tip_label(one.tip_window()), nullptr);
    // The height of one line in the tip's own font is the unit for the checks below, which keeps
    // them independent of the display's font metrics.
    const int line_height = tip_label(one.tip_window())->GetSize().y;

    ToolTip two(panel_, "アプリ名またはキーワードを入力して検索。\nキーワードは|で区切って複数入力可能。");
    two.on_enter();
    two.on_timer();
    wxStaticText* label = tip_label(two.tip_window());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabelText().utf8_string(),
              "アプリ名またはキーワードを入力して検索。\nキーワードは|で区切って複数入力可能。");
    // With a line height of 20 the bounds are 36 and 50: two lines (about 40) pass, one line (20)
    // or three (60) do not.
    EXPECT_GE(label->GetSize().y, line_height * 18 / 10);
    EXPECT_LT(label->GetSize().y, line_height * 25 / 10);
    EXPECT_TRUE(test_support::text_fits(label));

    std::string long_text;
    // Twelve pieces make 170 characters with spaces to break at, enough to need more than one
    // line.
    for (int i = 0; i < 12; ++i) long_text += "word" + std::to_string(i) + " lengthy ";
    ToolTip wide(panel_, long_text);
    wide.on_enter();
    wide.on_timer();
    label = tip_label(wide.tip_window());
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->GetSize().x, 500);
    EXPECT_GE(label->GetSize().y, line_height * 18 / 10);
    // The label's limit of 500 plus the 15 pixel margin on each side.
    EXPECT_LE(wide.tip_window()->GetSize().x, 530);

    // A long path has no spaces to break at: it breaks between characters.
    auto* app = new Label_Exp(frame_, wxString::FromUTF8("エディタ"));
    app->exp_path = "C:\\Program Files\\";
    for (int i = 0; i < 8; ++i) app->exp_path += "とても長いフォルダ名" + std::to_string(i) + "\\";
    ToolTip path_tip(app, "", app);
    path_tip.on_enter();
    path_tip.on_timer();
    label = tip_label(path_tip.tip_window());
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->GetSize().x, 500);
    // At a line height of 20 the bound is 56, so two lines (about 40) are too few and three (60)
    // are enough.
    EXPECT_GE(label->GetSize().y, line_height * 28 / 10);  // the name and at least two lines of path
    EXPECT_TRUE(test_support::text_fits(label));
}

TEST_F(TipOnDisplay, HoverColourAndTooltipBothSeeTheSameEvents) {
    new ColorChange(panel_, wxColour("#e6e6e6"), wxColour("#fafafa"));
    ToolTip tip(panel_, "both");

    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(panel_);
    // One event has to reach both objects. A wx handler that does not skip the event stops the
    // search for further handlers, so whichever runs first must let it pass on.
    panel_->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(panel_->GetBackgroundColour(), wxColour("#e6e6e6"));
    EXPECT_EQ(tip.state(), State::waiting);

    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(panel_);
    panel_->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(panel_->GetBackgroundColour(), wxColour("#fafafa"));
    // Leaving during the wait goes straight to idle; hiding is for a tip that is already up.
    EXPECT_EQ(tip.state(), State::idle);
}

TEST_F(TipOnDisplay, HoverColourSurvivesTheDestructionOfAChild) {
    new ColorChange(panel_, wxColour("#178697"), wxColour("#067586"));
    // A child's destroy event travels up through the panel; it must not end the panel's colours.
    auto* child = new wxPanel(panel_, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    // A child window, unlike a top-level one, is deleted at once, so its destroy event has passed
    // before the enter event below is sent.
    child->Destroy();

    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(panel_);
    panel_->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(panel_->GetBackgroundColour(), wxColour("#178697"));
}

// Sends a mouse event of `type` to `window`, as the toolkit would.
void send(wxWindow* window, wxEventType type) {
    // ProcessEvent runs the handlers before it returns, so callers can check the tip's state on
    // the next line without pumping events.
    wxMouseEvent event(type);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// wx does not pass mouse events up from a child to its parent, so the tip has to take notice of
// the children's events itself. The test checks that the panel and its two labels behave as one
// widget with a single visit.
TEST_F(TipOnDisplay, TheWidgetCountsWithItsChildren) {
    auto* name = new ClickLabel(panel_, "name", wxPoint(0, 0), wxSize(60, 40));
    auto* hours = new ClickLabel(panel_, "1.0hr", wxPoint(60, 0), wxSize(60, 40));
    ToolTip tip(panel_, "row", nullptr, 0, 0, 80, 30);

    // Entering through a child is entering the widget; the next child is no new visit.
    send(name, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(tip.state(), State::waiting);
    EXPECT_TRUE(tip.pointer_over());
    send(panel_, wxEVT_LEAVE_WINDOW);  // the pointer is not over the panel: it left
    EXPECT_EQ(tip.state(), State::idle);
    EXPECT_FALSE(tip.pointer_over());
    send(hours, wxEVT_MOTION);  // motion without an enter before it still counts as coming in
    EXPECT_EQ(tip.state(), State::waiting);
    send(name, wxEVT_ENTER_WINDOW);
    // The earlier enter came through the other child; enters are not counted, so a single leave
    // from either one ends the visit.
    send(hours, wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(tip.state(), State::idle) << "one leave for the whole";

    // Motion over the children does not restart the rest time; the widget's own does.
    struct Case {
        wxWindow* moving_over;
        bool shows;
    };
    // The rest time is 80 ms and motion comes about every 10 ms. Over a child the timer runs on
    // and the tip appears well within the 400 ms; over the panel each motion starts the 80 ms
    // again, so the tip is still absent when the loop ends.
    for (const Case& c : {Case{name, true}, Case{panel_, false}}) {
        SCOPED_TRACE(c.moving_over == panel_ ? "over the widget" : "over a child");
        send(c.moving_over, wxEVT_ENTER_WINDOW);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < until && !tip.tip_window()) {
            send(c.moving_over, wxEVT_MOTION);
            test_support::run_events_until([] { return false; }, std::chrono::milliseconds(10));
        }
        EXPECT_EQ(tip.tip_window() != nullptr, c.shows);
        send(c.moving_over, wxEVT_LEAVE_WINDOW);
        // After the child's case the tip is in hiding and this completes it; after the panel's
        // case it is idle already and the call must leave it so.
        tip.on_timer();  // the hide timer, at once
        ASSERT_EQ(tip.state(), State::idle);
    }
}

// Three kinds of click on three places give nine rounds, each with a fresh tip. The place called
// elsewhere is a sibling of the panel, so a click outside the widget must end the tip too.
TEST_F(TipOnDisplay, AClickEndsTheTipUntilThePointerLeaves) {
    auto* child = new wxPanel(panel_, wxID_ANY, wxPoint(0, 0), wxSize(20, 20));
    wxWindow* elsewhere = new wxPanel(frame_, wxID_ANY, wxPoint(300, 30), wxSize(40, 40));
    for (const wxEventType button : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_DCLICK}) {
        // The casts give the braced list one element type; without them the loop would not
        // compile.
        for (wxWindow* clicked : {static_cast<wxWindow*>(panel_), static_cast<wxWindow*>(child), elsewhere}) {
            SCOPED_TRACE(clicked == elsewhere ? "elsewhere" : clicked == child ? "on a child" : "on the widget");
            ToolTip tip(panel_, "click", nullptr, 0, 0, 30, 30);
            send(panel_, wxEVT_ENTER_WINDOW);
            ASSERT_TRUE(test_support::run_events_until([&] { return tip.tip_window() != nullptr; }));
            wxWeakRef<wxWindow> shown(tip.tip_window());

            send(clicked, button);
            EXPECT_EQ(tip.tip_window(), nullptr);
            EXPECT_EQ(tip.state(), State::dismissed);
            send(panel_, wxEVT_MOTION);
            // Four times the 30 ms rest time, so a timer wrongly armed by the motion above would
            // have shown the tip by now.
            test_support::run_events_until([] { return false; }, std::chrono::milliseconds(120));
            EXPECT_EQ(tip.tip_window(), nullptr) << "back while the pointer stayed";
            EXPECT_EQ(shown.get(), nullptr);

            // The leave takes dismissed back to idle, which is what lets the next enter start a
            // wait.
            send(panel_, wxEVT_LEAVE_WINDOW);
            EXPECT_EQ(tip.state(), State::idle);
            send(panel_, wxEVT_ENTER_WINDOW);
            EXPECT_TRUE(test_support::run_events_until([&] { return tip.tip_window() != nullptr; }))
                << "the next visit shows it again";
            send(panel_, wxEVT_LEAVE_WINDOW);
        }
    }
}

TEST_F(TipOnDisplay, ANewWindowEndsTheTipAndANoticeDoesNot) {
    ToolTip tip(panel_, "window", nullptr, 0, 0, 30, 30);
    send(panel_, wxEVT_ENTER_WINDOW);
    ASSERT_TRUE(test_support::run_events_until([&] { return tip.tip_window() != nullptr; }));

    // A popup such as the copy notice covers nothing.
    auto* notice = new wxPopupWindow(frame_, wxBORDER_NONE);
    notice->SetSize(400, 400, 100, 50);
    notice->Show();
    test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_NE(tip.tip_window(), nullptr);
    // Removed before the frame opens, so that what follows is put down to the frame alone.
    notice->Destroy();

    auto* other = new wxFrame(frame_, wxID_ANY, "opened", wxPoint(120, 120), wxSize(300, 200));
    other->Show();
    test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(tip.tip_window(), nullptr);
    // Which state follows is left open; it just must not claim a tip that is no longer there.
    EXPECT_NE(tip.state(), State::shown);
    other->Destroy();
}

TEST_F(TipOnDisplay, NoTipShowsWhileAMenuIsUp) {
    ToolTip tip(panel_, "menu", nullptr, 0, 0, 40, 30);
    send(panel_, wxEVT_ENTER_WINDOW);
    // The wait begins before the menu opens, so its 40 ms run out while the menu is up, and that
    // expiry must not show a tip.
    ASSERT_EQ(tip.state(), State::waiting);

    bool menu_up = false;
    struct Seen {
        bool menu_up;
        bool tip;
        State state;
    };
    std::vector<Seen> seen;
    wxTimer look;
    // PopupMenu does not return until the menu closes, so the looks are taken from a timer that
    // fires inside the menu's own event loop.
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Pointer events while the menu is up arm nothing either.
        send(panel_, wxEVT_MOTION);
        tip.on_enter();
        tip.on_motion();
        seen.push_back({menu_up, tip.tip_window() != nullptr, tip.state()});
        // A look that comes after the menu has closed is recorded but starts no further one.
        if (!menu_up) return;
        // Looks come at about 150, 300 and 450 ms; the third finds three entries and sends Escape
        // instead of starting the timer again.
        if (seen.size() < 3) look.StartOnce(150);  // three looks, well past the rest time
        else wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // Closes the menu should the key not reach it, so the test cannot hang.
    wxTimer close;
    close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (menu_up) wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // A repeating timer, so Escape is tried again every 1500 ms for as long as the menu stays up.
    close.Start(1500);

    wxMenu menu;
    menu.Append(wxID_HIGHEST + 1, "one");
    // Both timers have to be running before PopupMenu blocks.
    look.StartOnce(150);
    // Set before the blocking call and cleared right after it, so each look records whether it
    // fell within the menu's time.
    menu_up = true;
    frame_->PopupMenu(&menu, wxPoint(300, 100));
    menu_up = false;
    close.Stop();

    ASSERT_FALSE(seen.empty());
    // Without a look taken during the menu, the loop below would skip its entries and pass without
    // checking anything.
    ASSERT_TRUE(seen.front().menu_up) << "the menu closed before the first look";
    for (const Seen& s : seen) {
        if (!s.menu_up) continue;
        EXPECT_FALSE(s.tip);
        // Waiting would mean a rest timer is armed and a tip is due as soon as it fires.
        EXPECT_NE(s.state, State::waiting);
        EXPECT_NE(s.state, State::shown);
    }
    // Once the menu is gone, the pointer's next visit shows the tip again.
    send(panel_, wxEVT_LEAVE_WINDOW);
    send(panel_, wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(test_support::run_events_until([&] { return tip.tip_window() != nullptr; }));
}

TEST_F(TipOnDisplay, TipOutlivingItsWidgetLetsGo) {
    auto tip = std::make_unique<ToolTip>(panel_, "gone");
    tip->on_enter();
    tip->on_timer();
    ASSERT_NE(tip->tip_window(), nullptr);
    wxWeakRef<wxWindow> shown(tip->tip_window());
    // The panel is deleted within this call while the tip object lives on, so the tip must drop
    // its window and its pointer to the widget by itself.
    panel_->Destroy();
    // Clears the fixture's pointer to the deleted panel; TearDown needs just the frame.
    panel_ = nullptr;
    EXPECT_EQ(tip->tip_window(), nullptr);
    EXPECT_EQ(shown.get(), nullptr);
    EXPECT_EQ(tip->widget, nullptr);
    // With no widget left, entering and the timer must do nothing instead of following the old
    // pointer.
    tip->on_enter();
    tip->on_timer();
    EXPECT_EQ(tip->tip_window(), nullptr);
}

}  // namespace
