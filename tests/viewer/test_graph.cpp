/*
 * Tests the chart from its arithmetic up to its pixels. The first tests need no window: the
 * highest stack gives the y range, the range gives the ticks, the ticks give their labels, and the
 * series become bar rectangles in data units. The GraphRender tests then paint a panel into a
 * bitmap and probe pixels at places worked out with the same y_range and plot_rect, so a mistake
 * in those two shows in the geometry tests first. The last test passes reports built from written
 * days through draw_graph and looks at the data the panel holds.
 */
#include "viewer/graph.hpp"

#include "viewer/model/dataset.hpp"
#include "viewer/teisu.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/viewer_folder.hpp"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

// ---- geometry, no window ----

TEST(GraphYRange, HeadroomAboveTheHighestStackAndAtLeastOneHour) {
    struct Case {
        double highest;
        double hi;
    };
    // The upper end is 1.05 times the highest stack, but at least 1: 150 × 1.05 = 157.5, while 0.5
    // × 1.05 = 0.525 is raised to 1.
    const Case cases[] = {
        {0.0, 1.0},      // empty period
        {0.5, 1.0},      // 0.525 would end below one hour
        {-2.0, 1.0},     // nonsense input still gives a usable axis
        {0.96, 1.008},   // just above one hour with the headroom
        {10.0, 10.5},
        {150.0, 157.5},
    };
    for (const auto& c : cases) {
        const YRange r = y_range(c.highest);
        EXPECT_EQ(r.lo, 0.0) << c.highest;
        // Products such as 0.96 × 1.05 have no exact binary value, hence the tolerance; the lower
        // end is a plain zero and is compared exactly.
        EXPECT_NEAR(r.hi, c.hi, 1e-12) << c.highest;
    }
}

TEST(GraphYTicks, NiceStepsFromZero) {
    struct Case {
        double hi;
        double step;
        double last;
    };
    // The smallest step of 1, 2, 2.5 or 5 × 10^k that leaves at most nine ticks.
    const Case cases[] = {
        {1.0, 0.2, 1.0},    {1.008, 0.2, 1.0}, {3.15, 0.5, 3.0},   {8.4, 1.0, 8.0},
        {10.5, 2.0, 10.0},  {20.0, 2.5, 20.0}, {25.2, 5.0, 25.0},  {157.5, 20.0, 140.0},
        {744.0, 100.0, 700.0},
    };
    // For 10.5 a step of 1 would give the eleven ticks 0 to 10, so 2 is taken and six remain. For
    // 20 a step of 2 gives eleven, while 2.5 gives exactly nine, which is still allowed.
    for (const auto& c : cases) {
        const std::vector<double> ticks = y_ticks({0.0, c.hi});
        // Stops here on an empty list, since front() and back() below need an element.
        ASSERT_FALSE(ticks.empty()) << c.hi;
        EXPECT_EQ(ticks.front(), 0.0) << c.hi;
        EXPECT_NEAR(ticks.back(), c.last, 1e-9) << c.hi;
        for (std::size_t k = 0; k < ticks.size(); ++k) EXPECT_NEAR(ticks[k], k * c.step, 1e-9) << c.hi << " #" << k;
    }
}

TEST(GraphYTicks, FiveToNineEvenlySpacedTicksInsideAnyRange) {
    // Growing by 3.7 % a round tries about 250 ranges over almost four powers of ten, so the step
    // changes many times on the way.
    for (double hi = 1.0; hi < 9000.0; hi *= 1.037) {
        const std::vector<double> ticks = y_ticks({0.0, hi});
        // Five is the lower bound of the rule and also makes the access to ticks[1] below valid.
        ASSERT_GE(ticks.size(), 5u) << hi;
        ASSERT_LE(ticks.size(), 9u) << hi;
        EXPECT_EQ(ticks.front(), 0.0) << hi;
        EXPECT_LE(ticks.back(), hi + 1e-9) << hi;
        const double step = ticks[1] - ticks[0];
        EXPECT_GT(ticks.back() + step, hi) << hi;  // no room left for another tick
        // Strips the power of ten from the step: 0.2 has a logarithm of about -0.7, floored to -1,
        // and 0.2 / 0.1 = 2. The small addend keeps a step of 1 × 10^k, whose logarithm may come
        // out just under k, from being floored one decade too low and read as 10.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                    std::abs(mantissa - 2.5) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
            << hi << " step " << step;
    }
}

TEST(GraphTickLabels, OneNumberOfDecimalsPerAxis) {
    struct Case {
        double hi;
        std::vector<std::string> labels;
    };
    // The step decides the decimals for the whole axis: 2.5 needs one, so even zero reads "0.0"
    // and twenty "20.0", while a step of 2 or 20 needs none.
    const Case cases[] = {
        {1.0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {10.5, {"0", "2", "4", "6", "8", "10"}},
        {20.0, {"0.0", "2.5", "5.0", "7.5", "10.0", "12.5", "15.0", "17.5", "20.0"}},
        {157.5, {"0", "20", "40", "60", "80", "100", "120", "140"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tick_labels(y_ticks({0.0, c.hi})), c.labels) << c.hi;
}

TEST(GraphBarRects, SeriesStackInOrderOnEachSlot) {
    // The outer index is the series and the inner one the slot, so slot 0 stacks 1, 3 and 0.5
    // hours.
    const std::vector<std::vector<double>> series = {{1.0, 2.0}, {3.0, 0.0}, {0.5, 1.5}};
    const std::vector<BarRect> got = bar_rects(series, 2);
    struct Want {
        int series, slot;
        double x0, x1, y0, y1;
    };
    // Rectangles come series by series, and within a series slot by slot. A bar is 0.8 wide around
    // its slot number and starts where the series below ended. In slot 1 the second series is 0,
    // so it stays as a flat bar at 2.0, and the third runs from 2.0 to 2.0 + 1.5 = 3.5.
    const Want want[] = {
        {0, 0, -0.4, 0.4, 0.0, 1.0}, {0, 1, 0.6, 1.4, 0.0, 2.0},
        {1, 0, -0.4, 0.4, 1.0, 4.0}, {1, 1, 0.6, 1.4, 2.0, 2.0},
        {2, 0, -0.4, 0.4, 4.0, 4.5}, {2, 1, 0.6, 1.4, 2.0, 3.5},
    };
    // The loop indexes want by the size of got, so the sizes must agree before it runs.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].series, want[k].series) << k;
        EXPECT_EQ(got[k].slot, want[k].slot) << k;
        EXPECT_NEAR(got[k].x0, want[k].x0, 1e-12) << k;
        EXPECT_NEAR(got[k].x1, want[k].x1, 1e-12) << k;
        EXPECT_NEAR(got[k].y0, want[k].y0, 1e-12) << k;
        EXPECT_NEAR(got[k].y1, want[k].y1, 1e-12) << k;
    }
}

TEST(GraphBarRects, NoSeriesStillGivesEverySlotAZeroHeightBar) {
    const std::vector<BarRect> got = bar_rects({}, 3);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].series, 0);
        EXPECT_EQ(got[i].slot, i);
        EXPECT_NEAR(got[i].x0, i - 0.4, 1e-12);
        EXPECT_NEAR(got[i].x1, i + 0.4, 1e-12);
        EXPECT_EQ(got[i].y0, 0.0);
        EXPECT_EQ(got[i].y1, 0.0);
    }
    // The slot count rules: with no slots there are no bars, even though a series has a value.
    EXPECT_TRUE(bar_rects({{1.0}}, 0).empty());
}

TEST(GraphPlotRect, AdjustFractionsMeasuredFromTheBottom) {
    struct Case {
        double w, h, x, y, width, height;
    };
    // The margins are 10 % on the left, 5 % on the right, 2 % at the top and 15 % at the bottom.
    // For 705 × 323 that gives x = 70.5, y = 0.02 × 323 = 6.46, width 0.85 × 705 = 599.25 and
    // height 0.83 × 323 = 268.09.
    const Case cases[] = {
        {705, 323, 70.5, 6.46, 599.25, 268.09},
        {1000, 100, 100, 2, 850, 83},
    };
    for (const auto& c : cases) {
        const wxRect2DDouble r = plot_rect(c.w, c.h);
        EXPECT_NEAR(r.m_x, c.x, 1e-9) << c.w;
        EXPECT_NEAR(r.m_y, c.y, 1e-9) << c.w;
        EXPECT_NEAR(r.m_width, c.width, 1e-9) << c.w;
        EXPECT_NEAR(r.m_height, c.height, 1e-9) << c.w;
    }
}

// ---- painting on a bitmap ----

namespace {

constexpr int kW = 705, kH = 323;  // the chart's size in the main window

struct Rgb {
    int r, g, b;
};

// Truncates to the pixel that contains the point. There is no bounds check here, so callers keep
// the point inside the image.
Rgb at(const wxImage& img, double x, double y) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    return {img.GetRed(px, py), img.GetGreen(px, py), img.GetBlue(px, py)};
}

// The tolerance applies to each channel by itself. Callers narrow it to notice a faint blend, or
// widen it to take in anti-aliased shades.
bool near(const Rgb& c, const wxColour& w, int tolerance = 6) {
    return std::abs(c.r - w.Red()) <= tolerance && std::abs(c.g - w.Green()) <= tolerance &&
           std::abs(c.b - w.Blue()) <= tolerance;
}

// Tells black ink from the bars: all three channels must be low, and the blue #1f77b4 already
// fails with its green of 119.
bool dark(const Rgb& c) { return c.r < 100 && c.g < 100 && c.b < 100; }

::testing::AssertionResult has_colour(const wxImage& img, double x, double y, const char* hex) {
    // Returning an assertion result instead of a bool lets a failure name the pixel, its colour
    // and the colour wanted.
    const Rgb c = at(img, x, y);
    if (near(c, wxColour(hex))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(x) << ", " << int(y) << ") is " << c.r << "," << c.g
                                         << "," << c.b << ", want " << hex;
}

// Gives each test a panel of fixed size in a frame that is not shown; pictures come from calling
// the panel's render directly on a bitmap. The panel is a child of the frame and goes with it.
class GraphRender : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        frame_ = new wxFrame(nullptr, wxID_ANY, "chart");
        panel_ = new ChartPanel(frame_, wxPoint(0, 0), wxSize(kW, kH));
    }
    // This runs after a skipped SetUp too, when frame_ is still null. Destroying a top-level
    // window is deferred, so the event loop has to run for the frame to be really deleted.
    void TearDown() override {
        if (frame_) frame_->Destroy();
        if (test_support::toolkit_ready()) test_support::run_event_loop_until_idle();
    }

    wxImage render() {
        wxBitmap bitmap(kW, kH, 24);
        wxMemoryDC dc(bitmap);
        {
            // The context is destroyed at the end of this block, which completes its drawing
            // before the bitmap is taken from the DC.
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            panel_->render(*gc, wxSize(kW, kH));
        }
        // The bitmap must be out of the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    // Pixel centre of a data point, with the x range [-0.5, bars - 0.5] and the y range
    // of y_range(highest).
    double px_x(double x, int bars) const { return plot_.m_x + (x + 0.5) / bars * plot_.m_width; }
    // Pixel rows grow downwards, so hours are taken off the plot's bottom edge: with hi = 9.45, 9
    // hours lie at 274.55 - 9 / 9.45 × 268.09, about row 19.2.
    double px_y(double y, double hi) const { return plot_.m_y + plot_.m_height - y / hi * plot_.m_height; }

    wxFrame* frame_ = nullptr;
    ChartPanel* panel_ = nullptr;
    const wxRect2DDouble plot_ = plot_rect(kW, kH);
};

// Slot 3 has a blank label although it carries the highest stack, so the label test can tell a
// missing label from a missing bar.
const std::vector<std::string> kWeekLabels = {"1/1", "1/2", "1/3", "", "1/5", "1/6", "1/7"};

ChartData three_series() {
    // Slot 3 holds the highest stack, 3 + 3 + 3 hours; slot 0 is empty.
    return {7, kWeekLabels, {{0, 1, 2, 3, 1, 0.5, 2}, {0, 1, 1, 3, 0, 0.5, 1}, {0, 0.5, 1, 3, 2, 0, 1}}};
}

// A 3 × 3 patch in one bar colour: the edges of anti-aliased black text pass through
// greys like the eighth colour's, but never fill a patch with it.
bool any_bar_colour(const wxImage& img) {
    // Works directly on the packed RGB bytes, three per pixel and row by row. For each series
    // colour it first marks the pixels close to it, then looks for a marked pixel whose eight
    // neighbours are marked too.
    const int w = img.GetWidth(), h = img.GetHeight();
    const unsigned char* rgb = img.GetData();
    for (int s = 0; s < teisu::CLRNUM; ++s) {
        const wxColour bar(teisu::CLRS[s]);
        std::vector<char> hit(static_cast<std::size_t>(w) * h);
        for (int i = 0; i < w * h; ++i) hit[i] = near({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}, bar, 12);
        // The outermost rows and columns are left out as centres, so the 3 × 3 window stays inside
        // the image.
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                bool patch = true;
                for (int dy = -1; dy <= 1 && patch; ++dy)
                    for (int dx = -1; dx <= 1 && patch; ++dx) patch = hit[(y + dy) * w + x + dx];
                if (patch) return true;
            }
    }
    return false;
}

}  // namespace

TEST_F(GraphRender, StackedSegmentsInSeriesColoursOnAWhitePlot) {
    panel_->set_data(three_series());
    const wxImage img = render();
    // The highest stack is 9 hours, so the axis ends at 9.45. One-hour steps would need ten ticks,
    // so the grid steps by 2.
    const double hi = y_range(9.0).hi;
    const double x = px_x(3, 7);
    // Middles of the segments, away from the grid lines at the even hours.
    EXPECT_TRUE(has_colour(img, x, px_y(1.0, hi), "#1f77b4"));
    // In slot 3 the series cover 0 to 3, 3 to 6 and 6 to 9 hours, so 1, 5 and 7 fall one in each
    // and on no grid line.
    EXPECT_TRUE(has_colour(img, x, px_y(5.0, hi), "#ff7f0e"));
    EXPECT_TRUE(has_colour(img, x, px_y(7.0, hi), "#2ca02c"));
    EXPECT_TRUE(has_colour(img, px_x(4, 7), px_y(0.5, hi), "#1f77b4"));   // 1 h of series 0
    EXPECT_TRUE(has_colour(img, px_x(4, 7), px_y(1.5, hi), "#2ca02c"));   // series 1 is 0 there
    // At 9.3 the probe sits in the narrow strip between the stack's top at 9 and the axis end at
    // 9.45.
    EXPECT_TRUE(has_colour(img, x, px_y(9.3, hi), "#ffffff"));            // above the stack
    // The bars of slots 3 and 4 end at 3.4 and begin at 3.6, so 3.5 is the middle of the gap.
    EXPECT_TRUE(has_colour(img, px_x(3.5, 7), px_y(1.0, hi), "#ffffff")); // between two bars
    EXPECT_TRUE(has_colour(img, px_x(0, 7), px_y(1.0, hi), "#ffffff"));   // an empty slot
    EXPECT_TRUE(has_colour(img, 3, 3, "#ffffff"));                        // figure corner
}

TEST_F(GraphRender, GridLinesLieOverTheBars) {
    if (test_support::running_under_wine())
        GTEST_SKIP() << "Wine's GDI+ leaves out the half-pixel offset mode the toolkit sets, so thin lines land a row low";
    panel_->set_data(three_series());
    const wxImage img = render();
    const double hi = y_range(9.0).hi;
    // Along the 2-hour line inside the lowest segment of slot 3, the dashes lighten the blue.
    const double y = std::floor(px_y(2.0, hi)) + 0.5;
    // The scan from 2.7 to 3.3 stays inside the bar, which spans 2.6 to 3.4. That is about 51
    // pixels, but the gaps between dashes keep the plain blue, so only a few lighter ones are
    // asked for.
    int lighter = 0;
    for (double x = px_x(2.7, 7); x < px_x(3.3, 7); x += 1.0)
        if (!near(at(img, x, y), wxColour("#1f77b4"), 2)) ++lighter;
    EXPECT_GT(lighter, 3);
}

TEST_F(GraphRender, NoBarColoursWithoutSeriesOrAfterClearing) {
    // Seven slots with labels but no series: the axis still has its slots, while no colour may
    // appear.
    panel_->set_data({7, kWeekLabels, {}});
    EXPECT_FALSE(any_bar_colour(render())) << "no series";

    // Real data is set first, so that clear() has something to remove.
    panel_->set_data(three_series());
    panel_->clear();
    EXPECT_EQ(panel_->data().bars, 0);
    EXPECT_FALSE(any_bar_colour(render())) << "cleared";
}

TEST_F(GraphRender, OnlyTheBottomSpine) {
    if (test_support::running_under_wine())
        GTEST_SKIP() << "Wine's GDI+ leaves out the half-pixel offset mode the toolkit sets, so thin lines land a row low";
    panel_->set_data(three_series());
    const wxImage img = render();
    // The plot's lower edge lies at 6.46 + 268.09 = 274.55, so the axis line is looked for in row
    // 274.
    const int axis_row = static_cast<int>(plot_.m_y + plot_.m_height);
    for (double x = plot_.m_x + 2; x < plot_.m_x + plot_.m_width - 2; x += 37)
        EXPECT_TRUE(dark(at(img, x, axis_row))) << "x axis at " << x;

    const int left = static_cast<int>(plot_.m_x), right = static_cast<int>(plot_.m_x + plot_.m_width);
    const int top = static_cast<int>(plot_.m_y);
    // Stops short of the axis row, because the bottom line is dark itself and would count as a
    // side edge.
    for (int y = top; y < axis_row - 2; ++y) {
        EXPECT_FALSE(dark(at(img, left, y))) << "left edge at " << y;
        EXPECT_FALSE(dark(at(img, right, y))) << "right edge at " << y;
    }
    for (double x = plot_.m_x + 2; x < plot_.m_x + plot_.m_width - 2; x += 37)
        EXPECT_FALSE(dark(at(img, x, top))) << "top edge at " << x;
}

TEST_F(GraphRender, SlotLabelsUnderTheirSlotsAndARotatedAxisTitle) {
    panel_->set_data(three_series());
    const wxImage img = render();
    // Starting 3 pixels below the plot keeps the axis line out of the count.
    const double below = plot_.m_y + plot_.m_height + 3;
    // Counts dark pixels in a box 30 wide and 20 high centred under the slot. Slots are about 86
    // pixels apart, so the box doesn't reach the middle of a neighbour.
    auto ink_under = [&](int slot) {
        int n = 0;
        for (double y = below; y < below + 20; ++y)
            for (double x = px_x(slot, 7) - 15; x < px_x(slot, 7) + 15; ++x) n += dark(at(img, x, y));
        return n;
    };
    for (int slot = 0; slot < 7; ++slot) {
        // The blank label must leave no ink at all, which also shows that no other text strays
        // into the band.
        if (kWeekLabels[slot].empty()) EXPECT_EQ(ink_under(slot), 0) << slot;
        else EXPECT_GT(ink_under(slot), 5) << slot;
    }

    // Tick labels are one digit here, so the band far left of the plot holds the title only:
    // taller than wide, as the turned text is.
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < plot_.m_x - 25; ++x)
            if (dark(at(img, x, y))) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "no axis title";
    EXPECT_GT(y1 - y0, 2 * (x1 - x0));
    // The title has to straddle the middle of the plot's height, not just lie somewhere along the
    // left side.
    const double mid = plot_.m_y + plot_.m_height / 2;
    EXPECT_LT(y0, mid);
    EXPECT_GT(y1, mid);
}

// ---- the report's data set into the chart ----

class GraphDrawTest : public ViewerFolder {};

TEST_F(GraphDrawTest, ReportBarsLabelsAndSeriesGoIntoThePanel) {
    REQUIRE_TOOLKIT();
    // a.exe is used on one day and b.exe on both, so the report has two series over seven days,
    // not one for each run.
    write_day({2024, 1, 2}, concat({run_of(9, 0, 90, "a.exe", "A"), run_of(11, 0, 30, "b.exe", "B")}));
    write_day({2024, 1, 4}, run_of(9, 0, 60, "b.exe", "B"));
    const DataSet report = build_report({2024, 1, 31}, {2024, 1, 3});
    ASSERT_FALSE(report.key.empty());
    const DataSet empty_week = build_report({2024, 1, 31}, {2024, 1, 10});
    // The week of 10 January has no records. This is asserted up front, so that the empty chart
    // below is known to come from an empty report.
    ASSERT_TRUE(empty_week.key.empty());

    auto* frame = new wxFrame(nullptr, wxID_ANY, "chart");
    auto* panel = new ChartPanel(frame, wxPoint(0, 0), wxSize(kW, kH));

    draw_graph(report, *panel);
    EXPECT_EQ(panel->data().bars, 7);
    EXPECT_EQ(panel->data().labels, report.date_label);
    EXPECT_EQ(panel->data().series, report.val);
    ASSERT_EQ(panel->data().series.size(), 2u);

    // Draws into the same panel again: the new report must replace the old series, while the seven
    // dated slots stay.
    draw_graph(empty_week, *panel);
    EXPECT_EQ(panel->data().bars, 7);
    EXPECT_EQ(panel->data().labels, empty_week.date_label);
    EXPECT_TRUE(panel->data().series.empty());

    frame->Destroy();
    test_support::run_event_loop_until_idle();
}
