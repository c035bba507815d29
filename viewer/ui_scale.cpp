/*
 * Turns the layout's 100 % lengths into pixels and font sizes through one shared factor. At start,
 * for_main_window measures the monitor and border, and fit turns these into a factor for
 * set_factor to store. The px overloads and font_points read it on each call, so values computed
 * earlier keep the old scale.
 */
#include "viewer/ui_scale.hpp"

#include "viewer/fonts.hpp"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>

namespace ui_scale {

namespace {

double current = 1.0;

// No screen is scaled past this; a larger value is a broken report, not a display.
constexpr double MAX_SCREEN_SCALE = 8.0;

}  // namespace

double fit(double screen_scale, const wxSize& work_area, const wxSize& window, const wxSize& frame) {
    double scale = std::isfinite(screen_scale) && screen_scale > 0.0 ? std::min(screen_scale, MAX_SCREEN_SCALE) : 1.0;
    if (window.x > 0 && window.y > 0) {
        // The frame is counted at its own size: its title bar follows the system, not us.
        const double fits_x = static_cast<double>(work_area.x - std::max(frame.x, 0)) / window.x;
        const double fits_y = static_cast<double>(work_area.y - std::max(frame.y, 0)) / window.y;
        // Scale 1.5, work area 1920×1040, window 1280×720 and frame 16×39 give min(1.5, 1.4875,
        // 1.39) = 1.39.
        scale = std::min({scale, fits_x, fits_y});
    }
    // Applied last, so the minimum wins even when the window then overflows the work area.
    return std::max(scale, MIN_FACTOR);
}

double for_main_window(const wxTopLevelWindow& frame, const wxSize& client) {
    // wxNOT_FOUND is negative and would become a huge index in the unsigned cast below.
    int monitor = wxDisplay::GetFromWindow(&frame);
    if (monitor == wxNOT_FOUND) monitor = 0;
    const wxRect work = wxDisplay(static_cast<unsigned>(monitor)).GetClientArea();
    const wxSize border = frame.GetSize() - frame.GetClientSize();
    return fit(font_dpi() / 96.0, work.GetSize(), client, border);
}

double factor() { return current; }

void set_factor(double factor) { current = std::isfinite(factor) && factor > 0.0 ? factor : 1.0; }

int px(double length) { return static_cast<int>(std::lround(length * current)); }

wxPoint px(const std::pair<int, int>& point) { return px(point.first, point.second); }

wxPoint px(int x, int y) { return {px(x), px(y)}; }

wxRect px(const teisu::Rect& rect) {
    // At 1.25, x 1 and width 1 give edges 1 and 3, so width 2; rounding the width alone gives 1,
    // leaving a gap.
    const int x = px(rect.x), y = px(rect.y);
    return {x, y, px(rect.x + rect.width) - x, px(rect.y + rect.height) - y};
}

wxSize px(const wxSize& size) { return {px(size.x), px(size.y)}; }

teisu::Margins px(const teisu::Margins& m) { return {px(m.left), px(m.right), px(m.above), px(m.below)}; }

double font_points(double points, double font_dpi) {
    const double dpi = std::isfinite(font_dpi) && font_dpi > 0.0 ? font_dpi : 96.0;
    // Dividing by the DPI stops the screen's scale counting twice: 12 points at factor 1.5 and 144
    // DPI stay 12.
    return points * current * 96.0 / dpi;
}

}  // namespace ui_scale
