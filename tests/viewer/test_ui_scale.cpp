// The one scale factor of the viewer's windows: how it is chosen from the screen, and how
// the layout's 100 % values become pixels at it.
#include "viewer/ui_scale.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct FitCase {
    const char* what;
    double screen_scale;
    wxSize work_area;
    wxSize frame;
    double expected;
};

// The main window's client size at 100 %.
const wxSize kWindow(1280, 720);

class FactorReset : public ::testing::Test {
protected:
    void TearDown() override { ui_scale::set_factor(1.0); }
};

}  // namespace

TEST(UiScaleFit, TheScreensScaleReducedOnlyAsFarAsTheWindowNeedsToFit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const FitCase cases[] = {
        {"100 % on 1080p with a taskbar", 1.0, {1920, 1040}, {16, 39}, 1.0},
        {"125 % on 1080p", 1.25, {1920, 1040}, {20, 47}, 1.25},
        {"150 % on 1080p: the frame's height decides", 1.5, {1920, 1040}, {22, 53}, (1040.0 - 53) / 720},
        {"200 % on 4K", 2.0, {3840, 2120}, {32, 70}, 2.0},
        {"100 % on 1366 x 768 above a taskbar", 1.0, {1366, 728}, {16, 39}, (728.0 - 39) / 720},
        {"a screen too small even at the least", 1.0, {800, 560}, {16, 39}, ui_scale::MIN_FACTOR},
        {"a width too small decides", 1.5, {1500, 2000}, {20, 40}, (1500.0 - 20) / 1280},
        {"no DPI reported", 0.0, {1920, 1040}, {16, 39}, 1.0},
        {"a negative DPI", -1.5, {1920, 1040}, {16, 39}, 1.0},
        {"not a number", nan, {1920, 1040}, {16, 39}, 1.0},
        {"infinite", inf, {1920, 1040}, {16, 39}, 1.0},
        {"absurdly high, on 1080p", 10000.0, {1920, 1040}, {16, 39}, (1040.0 - 39) / 720},
        {"absurdly high, on a huge work area", 10000.0, {100000, 100000}, {16, 39}, 8.0},
        {"an empty work area", 1.5, {0, 0}, {16, 39}, ui_scale::MIN_FACTOR},
        {"a frame reported negative counts as none", 1.0, {1280, 720}, {-50, -50}, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ui_scale::fit(c.screen_scale, c.work_area, kWindow, c.frame), c.expected, 1e-9) << c.what;
}

TEST_F(FactorReset, AtOneEveryValueIsItsOwnAndFontsKeepTheirPoints) {
    ui_scale::set_factor(1.0);
    EXPECT_EQ(ui_scale::px(45), 45);
    EXPECT_EQ(ui_scale::px(teisu::Rect{280, 60, 1000, 100}), wxRect(280, 60, 1000, 100));
    EXPECT_EQ(ui_scale::px(std::pair{120, 80}), wxPoint(120, 80));
    // Exactly the points asked for on a 96 DPI screen: the picture at 100 % is unchanged.
    EXPECT_EQ(ui_scale::font_points(11, 96.0), 11.0);
    EXPECT_EQ(ui_scale::font_points(16, 0.0), 16.0);  // no DPI reported: 96
}

TEST_F(FactorReset, NeighboursThatMetAtOneStillMeetAtAnyFactor) {
    for (const double factor : {0.8, 0.957, 1.25, 1.371, 1.5, 2.0}) {
        ui_scale::set_factor(factor);
        // The main window's frames: top line, icon bar, left panel, control bar, report.
        const wxRect top = ui_scale::px(teisu::Rect{0, 0, 1280, 1});
        const wxRect icons = ui_scale::px(teisu::Rect{280, 1, 1000, 59});
        const wxRect left = ui_scale::px(teisu::Rect{0, 1, 280, 719});
        const wxRect middle = ui_scale::px(teisu::Rect{280, 60, 1000, 100});
        const wxRect bottom = ui_scale::px(teisu::Rect{280, 160, 1000, 560});
        EXPECT_EQ(icons.GetTop(), top.GetBottom() + 1) << factor;
        EXPECT_EQ(left.GetRight() + 1, icons.GetLeft()) << factor;
        EXPECT_EQ(middle.GetTop(), icons.GetBottom() + 1) << factor;
        EXPECT_EQ(bottom.GetTop(), middle.GetBottom() + 1) << factor;
        // The edges of the window are the window's scaled size.
        EXPECT_EQ(bottom.GetRight() + 1, ui_scale::px(1280)) << factor;
        EXPECT_EQ(bottom.GetBottom() + 1, ui_scale::px(720)) << factor;
        EXPECT_EQ(left.GetBottom() + 1, ui_scale::px(720)) << factor;
    }
}

TEST_F(FactorReset, FontsAreDrawnAtTheFactorWhateverTheSystemsFontDpi) {
    ui_scale::set_factor(1.5);
    // 11 points at 150 %: 11 × 96/72 × 1.5 = 22 pixels, asked of a 144 DPI screen as 11
    // points and of a 96 DPI one as 16.5.
    EXPECT_NEAR(ui_scale::font_points(11, 144.0) * 144.0 / 72.0, 22.0, 1e-9);
    EXPECT_NEAR(ui_scale::font_points(11, 96.0), 16.5, 1e-9);
    ui_scale::set_factor(1.371);
    EXPECT_NEAR(ui_scale::font_points(12, 144.0) * 144.0 / 72.0, 12 * 96.0 / 72.0 * 1.371, 1e-9);
}

TEST_F(FactorReset, AFactorThatIsNotAScaleCountsAsOne) {
    for (const double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        ui_scale::set_factor(bad);
        EXPECT_EQ(ui_scale::factor(), 1.0) << bad;
    }
}
