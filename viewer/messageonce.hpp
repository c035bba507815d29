// The transient notice: a short text in a borderless box that vanishes by itself.
#pragma once

#include <wx/window.h>

#include <string>
#include <vector>

// Shows the notice with its top-left corner at the screen position (xp, yp) for `time`
// ms and returns at once. Returns the notice's window (it destroys itself).
// A text taller than the box's room makes the box taller (see MESSAGEBOX_MAX_HEIGHT).
wxWindow* disp_on(wxWindow* owner, int xp, int yp, int time, const std::string& txt);

// Whether `txt`, wrapped as disp_on wraps it, fits a notice of at most MESSAGEBOX_MAX_HEIGHT.
bool notice_fits(wxWindow* owner, const std::string& txt);

// Keeps the notices on screen out of sight while it lives (a capture must not show one);
// those whose time has not run out meanwhile come back.
class NoticesHidden {
public:
    NoticesHidden();
    NoticesHidden(const NoticesHidden&) = delete;
    NoticesHidden& operator=(const NoticesHidden&) = delete;
    ~NoticesHidden();

private:
    std::vector<wxWindow*> hidden_;
};
