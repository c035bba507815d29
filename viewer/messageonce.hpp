// The transient notice: a short text in a borderless box that vanishes by itself.
#pragma once

#include <wx/window.h>

#include <string>
#include <vector>

// Shows the notice with its top-left corner at the screen position (xp, yp) for `time`
// ms and returns at once. Returns the notice's window (it destroys itself).
wxWindow* disp_on(wxWindow* owner, int xp, int yp, int time, const std::string& txt);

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
