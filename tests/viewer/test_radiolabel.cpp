/*
 * Drives a RadioButtonLabel with synthetic left presses on real labels and checks three things
 * after each: the text in `selected`, the colours the labels carry, and what a host's callback
 * receives. The colours are read back from the widgets, so the expectations cover what the user
 * would see and not just the group's own record. The fixture gives each test a new frame as parent
 * of the labels, and skips the test when there is no display. The last test leaves the group out
 * and checks how apply_style() merges a partial style into a label.
 */
#include "viewer/radiolabel.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/support/frame_ptr.hpp"
#include "viewer/teisu.hpp"

#include <wx/frame.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::FrameDeleter;
using test_support::FramePtr;

// The on and off pairs share no colour, so a label that took over only half of a style matches
// neither pair.
const wxColour kOnFore("#ffffff"), kOnBack("#067586");
const wxColour kOffFore("#575757"), kOffBack("#fafafa");

// ProcessEvent() runs the handlers before it returns, so a test can check the result on its next
// line without an event loop. The label must not be null: a text that is not in the group would
// crash here.
void press(ClickLabel* label) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(label);
    label->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

class RadioLabels : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp() and keeps the test body from running, so no body meets a null
        // frame_.
        if (!test_support::toolkit_ready()) GTEST_SKIP() << "no X display (DISPLAY unset)";
        frame_.reset(new wxFrame(nullptr, wxID_ANY, "radio"));
    }

    LabelStyle on_style() const {
        LabelStyle s;
        s.foreground = kOnFore;
        s.background = kOnBack;
        s.cursor = wxCURSOR_ARROW;
        return s;
    }
    LabelStyle off_style() const {
        LabelStyle s;
        s.foreground = kOffFore;
        s.background = kOffBack;
        s.cursor = wxCURSOR_HAND;
        return s;
    }
    std::unique_ptr<RadioButtonLabel> make(LabelStyle on, LabelStyle off) {
        return std::make_unique<RadioButtonLabel>(frame_.get(), std::vector<std::string>{"Week", "Month", "Year"},
                                                  "Month", std::move(on), std::move(off));
    }
    // "on" for the label with the on colours, "off" for the off colours, "?" otherwise.
    static std::string look(const ClickLabel* label) {
        // Both colours have to match. A label with the on foreground over the off background gives
        // "?" and fails any comparison with "on" or "off".
        if (label->GetForegroundColour() == kOnFore && label->GetBackgroundColour() == kOnBack) return "on";
        if (label->GetForegroundColour() == kOffFore && label->GetBackgroundColour() == kOffBack) return "off";
        return "?";
    }
    std::vector<std::string> looks(const RadioButtonLabel& group) const {
        std::vector<std::string> out;
        // Follows the order of btns, which is the order of the names given to the constructor, so
        // the results line up with Week, Month, Year.
        for (const auto& [name, label] : group.btns) out.push_back(look(label));
        return out;
    }

    // A fixture member outlives the locals of a test body, so a group made there is destroyed
    // before the frame its labels belong to.
    FramePtr frame_;
};

TEST_F(RadioLabels, StartsWithTheDefaultOn) {
    auto group = make(on_style(), off_style());
    EXPECT_EQ(group->selected, "Month");
    ASSERT_EQ(group->btns.size(), 3u);
    const char* names[] = {"Week", "Month", "Year"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(group->btns[i].first, names[i]);
        EXPECT_EQ(group->btns[i].second->GetLabel(), names[i]);
        EXPECT_EQ(group->btns[i].second->GetParent(), frame_.get());
        // label() hands out the very pointer kept in btns, not a second widget with the same text.
        EXPECT_EQ(group->label(names[i]), group->btns[i].second);
        EXPECT_TRUE(group->btns[i].second->GetCursor().IsOk()) << names[i] << ": the style's cursor";
    }
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"off", "on", "off"}));
    // A text outside the group gives null, so callers have to check before they use the result.
    EXPECT_EQ(group->label("Day"), nullptr);
}

TEST_F(RadioLabels, APressSelectsThatLabelOnly) {
    auto group = make(on_style(), off_style());
    press(group->label("Year"));
    EXPECT_EQ(group->selected, "Year");
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"off", "off", "on"}));
    press(group->label("Week"));
    EXPECT_EQ(group->selected, "Week");
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"on", "off", "off"}));
    press(group->label("Week"));  // pressing the one that is on keeps it on
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"on", "off", "off"}));
}

TEST_F(RadioLabels, JapaneseNamesSelectByTheirText) {
    // Names go in and come back as UTF-8 std::string, while the widget holds a wxString. The label
    // is therefore compared through FromUTF8, and the selection directly.
    RadioButtonLabel group(frame_.get(), {teisu::APP_S_TEXT, teisu::KEY_S_TEXT}, teisu::APP_S_TEXT, on_style(),
                           off_style());
    EXPECT_EQ(group.btns[1].second->GetLabel(), wxString::FromUTF8(teisu::KEY_S_TEXT));
    press(group.label(teisu::KEY_S_TEXT));
    EXPECT_EQ(group.selected, teisu::KEY_S_TEXT);
    EXPECT_EQ(looks(group), (std::vector<std::string>{"off", "on"}));
}

TEST_F(RadioLabels, UnknownTextTurnsAllOffAndKeepsTheSelection) {
    auto group = make(on_style(), off_style());
    // No label matches "Day", so each one gets the off style while `selected` stays "Month". Looks
    // and selection disagree until a known text is chosen again.
    group->changeselect("Day");
    EXPECT_EQ(group->selected, "Month");
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"off", "off", "off"}));
    group->changeselect("Month");
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"off", "on", "off"}));
}

TEST_F(RadioLabels, TakenOverClicksGoToTheHost) {
    auto group = make(on_style(), off_style());
    std::vector<std::string> asked;
    // The callback replaces the group's own reaction: presses are reported in order, but neither
    // the selection nor the colours move.
    group->take_over_click([&](const std::string& text) { asked.push_back(text); });
    press(group->label("Year"));
    press(group->label("Week"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Year", "Week"}));
    EXPECT_EQ(group->selected, "Month") << "the host decides";
    EXPECT_EQ(looks(*group), (std::vector<std::string>{"off", "on", "off"}));
}

TEST_F(RadioLabels, AStyleChangesOnlyWhatItNames) {
    // The on style names the foreground and the font; the background stays as the
    // off style left it, and the size in characters as set before.
    LabelStyle on;
    on.foreground = kOnFore;
    on.font = wxFont(wxFontInfo(14).Bold());
    LabelStyle off;
    off.foreground = kOffFore;
    off.background = kOffBack;
    off.width_chars = 9;
    off.height_lines = 2;
    auto group = make(on, off);
    ClickLabel* year = group->label("Year");
    // Taken before the press, since the on style is about to replace the font and the later
    // comparison needs the one the label started with.
    const wxFont off_font = year->GetFont();
    EXPECT_FALSE(year->GetCursor().IsOk()) << "no style names a cursor";

    press(year);
    EXPECT_EQ(year->GetForegroundColour(), kOnFore);
    EXPECT_EQ(year->GetBackgroundColour(), kOffBack);
    EXPECT_TRUE(year->GetFont().GetWeight() == wxFONTWEIGHT_BOLD && year->GetFont().GetPointSize() == 14);
    EXPECT_EQ(year->width_chars(), 9);
    EXPECT_EQ(year->height_lines(), 2);

    press(group->label("Week"));
    EXPECT_EQ(year->GetForegroundColour(), kOffFore);
    EXPECT_NE(year->GetFont(), off_font) << "the off style names no font: the on font stays";
    // The 14 points come from the on style and survive the switch back, because an unset field
    // means "leave as it is", not "reset".
    EXPECT_EQ(year->GetFont().GetPointSize(), 14);
}

TEST(ApplyStyle, WidthAloneKeepsTheHeightInLines) {
    REQUIRE_TOOLKIT();
    std::unique_ptr<wxFrame, FrameDeleter> frame(new wxFrame(nullptr, wxID_ANY, "style"));
    // The frame is the parent and deletes the label, so a raw pointer is enough here.
    auto* label = new ClickLabel(frame.get(), "x");
    label->set_char_size(5, 3);
    LabelStyle wider;
    // Only the width is named: 5 by 3 becomes 12 by 3. Treating the unset height as zero would
    // lose the 3.
    wider.width_chars = 12;
    apply_style(label, wider);
    EXPECT_EQ(label->width_chars(), 12);
    EXPECT_EQ(label->height_lines(), 3);
}
