// The report's picture: the main window's capture (GUI_design::screenshot_get, and the
// copy and share commands built on it) and the wait for the toolkit's drawing it needs.
#pragma once

#include <wx/window.h>

#include <vector>

// Lets the toolkit carry out all pending drawing of `top`, so the screen shows its current
// state. GTK paints on its frame clock rather than on request, so this waits until the
// windows that changed have been painted (a second at most), then flushes to the screen.
void draw_now(wxWindow* top, std::vector<wxWindow*> changed);
