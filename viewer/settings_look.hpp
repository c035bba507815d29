// The settings window's common look, for tabs kept in files of their own: the page's
// area, plain frames on the page's grid, the explanation at a tab's top and its buttons.
#pragma once

#include "viewer/guilib.hpp"

#include <wx/button.h>
#include <wx/panel.h>

// The page's own area inside its margin, in the page's colour.
wxPanel* settings_page_area(wxPanel* page);

// The page area's grid of one column and `rows` rows, with gaps given at 100 %.
Grid_parameter settings_grid(int space_x, int space_y, int rows);

// A borderless frame in its parent's colour at `where`.
wxPanel* settings_frame(wxWindow* parent, const Placement& where);

// An explanation filling `frame` less its margins, wrapped to the frame's width less the
// wrap margin.
void settings_explanation(wxWindow* frame, const char* text);

// A button of the settings window: its font, ten characters wide plus the margins, a hand
// cursor.
wxButton* settings_button(wxWindow* parent, const char* text);
