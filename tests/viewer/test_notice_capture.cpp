// A copy or share right after a copy: the first copy's notice lies inside the captured
// region, and is not part of the report.
#include "tests/viewer/export_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

// Pixels in [x0, x1) × [y0, y1) where the two pictures differ.
int pixels_differing(const wxImage& a, const wxImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                ++n;
    return n;
}

// How many of the notices shown after clicks at `clicked` must still be on screen now.
std::size_t notices_due(const std::vector<std::chrono::steady_clock::time_point>& clicked) {
    const auto now = std::chrono::steady_clock::now();
    std::size_t due = 0;
    for (const auto at : clicked) due += now - at < std::chrono::milliseconds(teisu::MESSAGETIME);
    return due;
}

}  // namespace

TEST_F(ExportWindow, ACopyWithinTheNoticesTimeLeavesTheNoticeOutOfThePicture) {
    open_main();
    std::vector<wxImage> grabs;
    services_.clipboard_put = [&](const wxImage& image) {
        grabs.push_back(image.Copy());
        return true;
    };
    ShareLog log;
    services_.share_actions = log.actions({}, false);
    // The notice's place in the picture: client (640, 360), 300 × 160; the region starts at (285, 130).
    const int x0 = 640 - 285, y0 = 360 - 130, x1 = x0 + 300, y1 = y0 + 160;
    std::size_t copies = 0;
    std::vector<std::chrono::steady_clock::time_point> copied_at;
    for (const Icon icon : {Icon::copy, Icon::copy, Icon::twitter}) {  // copy, copy again at once, share at once
        if (icon == Icon::copy) copied_at.push_back(std::chrono::steady_clock::now());
        click_icon(icon);
        if (icon != Icon::copy) continue;
        ++copies;
        // Each copy says so; the earlier notice comes back after the capture. A notice stays
        // at least its time from its click (its timer starts later still), so those whose
        // time has not run out yet are on screen, whatever the machine's speed.
        const std::size_t on_screen = notices_of(frame_).size();
        ASSERT_GE(on_screen, notices_due(copied_at));
        ASSERT_LE(on_screen, copies);
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_LT(pixels_other_than(region_now(), x0, y0, x1, y1, wxColour(teisu::MESSAGEBOX_BG)), 300 * 160 / 4)
            << "the notice is on screen there";
    }
    ASSERT_EQ(grabs.size(), 3u);
    // A notice shown after a click stays at least its time from that click; on a slow
    // machine the first may have gone by itself meanwhile, which the share must not hasten.
    EXPECT_GE(notices_of(frame_).size(), notices_due(copied_at)) << "the share leaves the notices in place";
    EXPECT_LE(notices_of(frame_).size(), 2u);
    for (std::size_t i = 1; i < grabs.size(); ++i)
        EXPECT_EQ(pixels_differing(grabs[0], grabs[i], x0, y0, x1, y1), 0) << "picture " << i << " shows the notice";
}
