// A tip shown when the user turns away from the viewer: tips stay on top of every window,
// so one left standing would cover the program the user turned to.
#include "tests/support/process.hpp"
#include "tests/viewer/tips_fixture.hpp"

#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TipAway : public TipsOnTop {
protected:
    // Rests the real pointer on the manual icon until its tip shows.
    void show_icon_tip(GUI_design& g) {
        const wxRect r = g.icon(Icon::manual)->GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(r.x + r.width / 2 - 3, r.y + r.height / 2);
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(30));
        mouse.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        test_support::run_events_until([&] { return !tips_shown(g).empty(); }, std::chrono::seconds(3));
    }

    std::unique_ptr<test_support::ChildProcess> other_;  // the program turned to
};

}  // namespace

TEST_F(TipAway, ATipEndsWhenTheViewerIsLeftHiddenOrMinimised) {
    struct Case {
        const char* what;
        std::function<void()> away;
    };
    const Case cases[] = {
        {"another program takes the focus",
         [this] {
#ifdef _WIN32
             other_ = std::make_unique<test_support::ChildProcess>(std::vector<std::string>{"notepad.exe"});
#else
             other_ = std::make_unique<test_support::ChildProcess>(
                 std::vector<std::string>{test_support::find_on_path("xmessage"), "another program"});
#endif
             test_support::run_events_until([&] { return !frame_->IsActive(); }, std::chrono::seconds(10));
         }},
        {"minimised", [this] { frame_->Iconize(true); }},
        {"hidden", [this] { frame_->Hide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUI_design& g = open_raised(true);
        show_icon_tip(g);
        ASSERT_EQ(tips_shown(g), std::vector<std::string>{"オンラインマニュアル"});
        c.away();
        // The pointer rests where it was: nothing but the change itself ends the tip.
        test_support::run_events_until([&] { return tips_shown(g).empty(); }, std::chrono::seconds(3));
        EXPECT_EQ(tips_shown(g), std::vector<std::string>{});
        other_.reset();
        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}
