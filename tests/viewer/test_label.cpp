/*
 * Checks a label that draws its own text by painting it into a bitmap and measuring the pixels
 * that differ from the background. The fixture creates a frame holding one bold label in two known
 * colours. The painting tests size the label and pass it to render through a memory device
 * context, so the frame need not be shown. The size tests compare GetBestSize with the label's own
 * font metrics. The last test does show the frame and sends simulated mouse input through the
 * event loop.
 */
#include "viewer/label.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/support/frame_ptr.hpp"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using test_support::FramePtr;

FramePtr make_frame() { return FramePtr(new wxFrame(nullptr, wxID_ANY, "label", wxPoint(0, 0), wxSize(640, 480))); }

// Both colours are compared exactly with painted pixels. A smoothed glyph edge has a colour in
// between: it counts as ink, but not as text colour.
const wxColour kBack("#fafafa");
const wxColour kText("#3c3c3c");

// Bounding box of the pixels that differ from the background after painting.
struct Ink {
    // Stays empty when every pixel has the background colour; callers can test that with IsEmpty.
    wxRect box;
    bool has_text_colour = false;
};

Ink paint_and_find_ink(const ClickLabel& label) {
    wxBitmap bitmap(label.GetClientSize(), 24);
    {
        // The inner scope ends the device context before the bitmap is converted, because a bitmap
        // should not be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        label.render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    Ink ink;
    // The edges start inverted, so the first differing pixel sets all four, and right stays -1 if
    // there is none.
    int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            if (c == kBack) continue;
            if (c == kText) ink.has_text_colour = true;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The two-corner constructor includes both corners: (6, 4) and (40, 20) give a width of 35,
    // and GetRight returns 40 again.
    if (right >= 0) ink.box = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    return ink;
}

}  // namespace

static void PrintTo(const wxSize& size, std::ostream* out) { *out << size.x << " x " << size.y; }

class Label : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so no test meets the
        // null label_.
        if (!test_support::toolkit_ready()) GTEST_SKIP() << "no X display (DISPLAY unset)";
        frame_ = make_frame();
        // The frame is the parent and destroys the label with itself; label_ only borrows it and
        // must not be deleted here.
        label_ = new ClickLabel(frame_.get(), "Ag");
        label_->SetFont(wxFontInfo(20).FaceName("Liberation Sans").Bold());
        label_->SetForegroundColour(kText);
        label_->SetBackgroundColour(kBack);
    }
    FramePtr frame_;
    ClickLabel* label_ = nullptr;
};

TEST_F(Label, PaintsTheBackgroundAndTheTextWhereTheAnchorSays) {
    const int w = 200, h = 80, pad_x = 6, pad_y = 4;
    label_->SetSize(w, h);
    label_->set_padding(pad_x, pad_y);
    const wxSize text = label_->GetTextExtent("Ag");
    struct Case {
        Anchor anchor;
        const char* name;
        bool at_left, at_right, at_top;  // which inner edge the text touches; none: centred
    };
    const Case cases[] = {
        {Anchor::center, "center", false, false, false},  {Anchor::left, "left", true, false, false},
        {Anchor::right, "right", false, true, false},      {Anchor::top_left, "top_left", true, false, true},
        {Anchor::top_right, "top_right", false, true, true},
    };
    for (const auto& c : cases) {
        label_->set_anchor(c.anchor);
        const Ink ink = paint_and_find_ink(*label_);
        ASSERT_FALSE(ink.box.IsEmpty()) << c.name << ": nothing painted";
        EXPECT_TRUE(ink.has_text_colour) << c.name;
        const wxRect& box = ink.box;
        // Glyphs sit a pixel or two inside their advance box.
        if (c.at_left) {
            EXPECT_NEAR(box.GetLeft(), pad_x, 3) << c.name;
        } else if (c.at_right) {
            // The last column of a 200 pixel wide label is 199, so with a padding of 6 the ink
            // should end near 193.
            EXPECT_NEAR(box.GetRight(), w - 1 - pad_x, 3) << c.name;
        } else {
            // A centred box has edges that add up to w - 1, for example 80 + 119 = 199. A
            // tolerance of 4 on the sum lets the centre drift by 2 pixels.
            EXPECT_NEAR(box.GetLeft() + box.GetRight(), w - 1, 4) << c.name;
        }
        if (c.at_top) {
            EXPECT_LT(box.GetBottom(), pad_y + text.y) << c.name;
        } else {
            EXPECT_NEAR(box.GetTop() + box.GetBottom(), h - 1, text.y / 2) << c.name;  // around the middle
        }
        EXPECT_GE(box.GetTop(), pad_y) << c.name;
    }
}

TEST_F(Label, MultiLineTextIsPaintedLineUnderLine) {
    label_->SetSize(200, 120);
    label_->set_anchor(Anchor::top_left);
    const Ink one = paint_and_find_ink(*label_);
    label_->SetLabel("Ag\nAg");
    const Ink two = paint_and_find_ink(*label_);
    EXPECT_EQ(two.box.GetTop(), one.box.GetTop());
    // Both paintings start at the same top edge, so the second line moves the bottom edge down by
    // one line height.
    EXPECT_NEAR(two.box.GetBottom() - one.box.GetBottom(), label_->GetCharHeight(), 2);
}

TEST_F(Label, BestSizeFitsTheTextPlusPadding) {
    const wxSize bare = label_->GetBestSize();
    EXPECT_GT(bare.x, 0);
    EXPECT_GT(bare.y, 0);
    label_->set_padding(15, 5);
    // Padding counts on both sides: 2 * 15 = 30 across and 2 * 5 = 10 down.
    EXPECT_EQ(label_->GetBestSize(), bare + wxSize(30, 10));

    label_->SetLabel("Ag Ag Ag Ag");
    EXPECT_GT(label_->GetBestSize().x, bare.x + 30) << "a longer text widens the label";
    label_->SetLabel("Ag\nAg");
    EXPECT_NEAR(label_->GetBestSize().y - 10, 2 * bare.y, 2) << "two lines, twice the height";
}

TEST_F(Label, BestSizeInCharactersAndLines) {
    label_->set_padding(15, 5);
    label_->set_char_size(12, 3);
    EXPECT_EQ(label_->GetBestSize(), wxSize(12 * label_->GetCharWidth() + 30, 3 * label_->GetCharHeight() + 10));
    label_->SetLabel("a much longer text than twelve characters");
    EXPECT_EQ(label_->GetBestSize().x, 12 * label_->GetCharWidth() + 30) << "the text no longer decides";

    const wxSize before = label_->GetBestSize();
    // The best size was read just before, so this also catches a size kept from the old font.
    label_->SetFont(wxFontInfo(40).FaceName("Liberation Sans"));
    const wxSize after = label_->GetBestSize();
    EXPECT_GT(after.x, before.x) << "a larger font makes wider characters";
    EXPECT_GT(after.y, before.y);
    EXPECT_EQ(after, wxSize(12 * label_->GetCharWidth() + 30, 3 * label_->GetCharHeight() + 10));
}

TEST_F(Label, ColourChangesShowInThePainting) {
    label_->SetSize(100, 40);
    label_->SetBackgroundColour(wxColour("#067586"));
    label_->SetForegroundColour(*wxWHITE);
    wxBitmap bitmap(label_->GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        label_->render(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)), wxColour("#067586"));
    // The background is not white, so a pure white pixel can only come from inside a glyph.
    bool white = false;
    for (int y = 0; y < image.GetHeight() && !white; ++y)
        for (int x = 0; x < image.GetWidth() && !white; ++x)
            white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    EXPECT_TRUE(white);
}

TEST_F(Label, ARealClickReachesTheLabel) {
    // The reason the label is a window of its own: wxStaticText gets no clicks on GTK.
    label_->SetSize(20, 30, 120, 40);
    int presses = 0;
    label_->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++presses;
        event.Skip();
    });
    frame_->Show();
    frame_->Raise();
    for (int i = 0; i < 50 && !label_->IsShownOnScreen(); ++i) {
        test_support::run_event_loop_until_idle();
        wxMilliSleep(10);
    }
    wxUIActionSimulator mouse;
    // The frame may still be settling under the window manager: click until one lands.
    for (int attempt = 0; attempt < 50 && presses == 0; ++attempt) {
        // Computed anew for each attempt, since the window manager may have moved the frame. The
        // offset (60, 20) is half of the 120 x 40 label.
        const wxPoint centre = label_->GetScreenRect().GetPosition() + wxPoint(60, 20);
        mouse.MouseMove(centre);
        mouse.MouseClick();
        // Through an active event loop: without one, Windows' input messages stay queued.
        test_support::run_events_until([&] { return presses > 0; }, std::chrono::milliseconds(100));
    }
    // Not an exact count, because a click from an earlier attempt may arrive together with a later
    // one.
    EXPECT_GE(presses, 1);
}
