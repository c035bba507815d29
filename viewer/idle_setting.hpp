// The logger's away option on the settings window's maintenance tab: a check box and the
// minutes. Every change is written through the session to dat/idleset.dat at once, which
// the logger reads at its next tick.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/window.h>

#include <functional>

class ClickLabel;
class PresentDialog;
class Session;

class IdleSettingGroup {
public:
    // Fills `frame` and shows what the file holds (off for anything but 1 to 60 minutes).
    // Nothing is written until the user changes something, so a damaged file stays as it
    // is. `saved` runs after each write.
    IdleSettingGroup(wxWindow* frame, Session& session, std::function<void()> saved);

    // Shows off, what the settings reset leaves (the session has written it), and no
    // programs counted as present in their window if it is open.
    void turn_off();

    // Opens the window of what counts as present (or brings it up again) and gives it.
    PresentDialog* open_present();
    PresentDialog* present_dialog() const;

    wxCheckBox* idle_chk = nullptr;
    wxSpinCtrl* idle_min = nullptr;
    ClickLabel* minutes_label = nullptr;
    wxButton* present_btn = nullptr;

private:
    void show(int minutes);
    void write();

    Session& session_;
    std::function<void()> saved_;
    wxWindow* frame_;
    wxWindowID present_id_ = wxID_NONE;  // the open window's id: it is found, not owned
};
