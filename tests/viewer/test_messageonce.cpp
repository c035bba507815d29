// The transient notice on a real display: where it appears, what it shows, that it goes.
#include "viewer/messageonce.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/text_fits.hpp"

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <cstdlib>

namespace {

// Shows notices through disp_on over a real 800 by 600 frame and checks the window it returns:
// place, size, colours, wrapped text and lifetime. The fixture builds the frame and pumps events
// so it is on screen first. Weak references turn null when a notice is destroyed, so a test can
// wait for its end without touching a dead pointer.
class Notice : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        frame_ = new wxFrame(nullptr, wxID_ANY, "notice", wxPoint(0, 0), wxSize(800, 600));
        frame_->Show();
        // The condition never holds, so this pumps events for the full 100 ms.
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
    }
    void TearDown() override {
        if (frame_) frame_->Destroy();
        // Destroy on a top-level window only queues its deletion; the idle pass carries it out
        // before the next test.
        if (test_support::toolkit_ready()) test_support::run_event_loop_until_idle();
    }

    static wxStaticText* only_label(wxWindow* w) {
        if (!w || w->GetChildren().size() != 1) return nullptr;
        return dynamic_cast<wxStaticText*>(w->GetChildren().front());
    }

    wxFrame* frame_ = nullptr;
};

TEST_F(Notice, AppearsWhereAskedWithItsTextThenGoes) {
    wxWindow* notice = disp_on(frame_, 240, 180, 150, "コピーしました");
    ASSERT_NE(notice, nullptr);
    wxWeakRef<wxWindow> alive(notice);
    test_support::run_event_loop_until_idle();

    EXPECT_TRUE(notice->IsShown());
    EXPECT_TRUE(notice->IsTopLevel());
    EXPECT_EQ(notice->GetParent(), frame_);
    EXPECT_EQ(notice->GetSize(), wxSize(300, 160));
    const wxPoint at = notice->GetScreenPosition();
    EXPECT_LE(std::abs(at.x - 240), 2) << at.x;
    EXPECT_LE(std::abs(at.y - 180), 2) << at.y;
    EXPECT_EQ(notice->GetBackgroundColour(), wxColour("#b0b0b0"));

    wxStaticText* label = only_label(notice);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabelText().utf8_string(), "コピーしました");
    EXPECT_EQ(label->GetForegroundColour(), wxColour("#ffffff"));
    EXPECT_EQ(label->GetFont().GetPointSize(), 13);
    EXPECT_EQ(label->GetPosition().y, 65);
    // The box is 300 wide, so a centred label has its middle at 150; a label 101 wide at x 100
    // gives 100 + 50 = 150. Halving drops a pixel, hence the tolerance of 1.
    const int centre = label->GetPosition().x + label->GetSize().x / 2;
    EXPECT_LE(std::abs(centre - 150), 1) << centre;
    EXPECT_TRUE(test_support::text_fits(label));

    EXPECT_TRUE(test_support::run_events_until([&] { return alive.get() == nullptr; }));
}

TEST_F(Notice, LongTextWrapsWithinTheBox) {
    wxWindow* notice = disp_on(frame_, 10, 10, 60000,
                               "とても長いお知らせの文章です。ボックスの幅を超えるので折り返して表示されます。");
    wxStaticText* label = only_label(notice);
    ASSERT_NE(label, nullptr);
    // 260 of the box's 300 pixels leaves 20 on each side of a centred label.
    EXPECT_LE(label->GetSize().x, 260);
    EXPECT_NE(label->GetLabelText().Find('\n'), wxNOT_FOUND);
    EXPECT_TRUE(test_support::text_fits(label));
    const int centre = label->GetPosition().x + label->GetSize().x / 2;
    EXPECT_LE(std::abs(centre - 150), 1) << centre;
    // With a lifetime of 60000 ms the notice outlasts the test, so it is ended by hand.
    notice->Destroy();
}

TEST_F(Notice, TwoNoticesAreIndependent) {
    wxWeakRef<wxWindow> first(disp_on(frame_, 100, 100, 150, "一つ目"));
    // Its long time keeps this notice up while the first one's 150 ms run out.
    wxWeakRef<wxWindow> second(disp_on(frame_, 500, 300, 60000, "二つ目"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    ASSERT_NE(only_label(second), nullptr);
    EXPECT_EQ(only_label(second)->GetLabelText().utf8_string(), "二つ目");

    EXPECT_TRUE(test_support::run_events_until([&] { return first.get() == nullptr; }));
    ASSERT_NE(second.get(), nullptr);  // the first one's timer ended only the first
    EXPECT_TRUE(second->IsShown());
    second->Destroy();
}

}  // namespace
