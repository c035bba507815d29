// One scale factor for every window of the viewer. The layout constants in `teisu` are the
// 100 % values; what places a widget, sizes a font or draws a line multiplies them here, so
// the whole layout grows as one piece and at 1.0 stays exactly as laid out.
#pragma once

#include "viewer/teisu_types.hpp"

#include <wx/gdicmn.h>

#include <utility>

class wxTopLevelWindow;

namespace ui_scale {

// The smallest factor: below it the window keeps this and the user scrolls the screen.
inline constexpr double MIN_FACTOR = 0.8;

// The factor for a screen of `screen_scale` (its DPI over 96), reduced as far as needed for
// a window of `window` client pixels (at 1.0) plus its `frame` to fit `work_area`. A scale
// that is not a sensible number counts as 1.0; the result is never below MIN_FACTOR.
double fit(double screen_scale, const wxSize& work_area, const wxSize& window, const wxSize& frame);

// The factor for the viewer's main window `frame`, made but not yet shown: the screen's
// scale, fitted to the work area of the monitor it opens on with the frame's own border.
double for_main_window(const wxTopLevelWindow& frame, const wxSize& client);

// The factor in force: 1.0 until the program sets it, once, at start.
double factor();
void set_factor(double factor);

// A length in pixels at the factor.
int px(double length);
// A point, and a rectangle by its corners, so that neighbours that met at 1.0 still meet.
wxPoint px(const std::pair<int, int>& point);
wxPoint px(int x, int y);
wxRect px(const teisu::Rect& rect);
wxSize px(const wxSize& size);
teisu::Margins px(const teisu::Margins& margins);

// The point size that draws a font of `points` at points × 96/72 × factor pixels on a
// screen that lays fonts out at `font_dpi` pixels per inch.
double font_points(double points, double font_dpi);

}  // namespace ui_scale
