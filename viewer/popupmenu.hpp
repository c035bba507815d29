// The cut / copy / paste menu of a text widget.
#pragma once

#include "viewer/teisu.hpp"

#include <wx/menu.h>
#include <wx/textctrl.h>

class PopUp_3Cmd : public wxEvtHandler {
public:
    // Binds the right mouse button on `widget` to show the menu at the pointer.
    PopUp_3Cmd(wxTextCtrl* widget, const teisu::FontSpec& fontset);

    // The menu as shown (built fresh each time); entries cut, copy, paste.
    wxMenu* build_menu() const;
    // What a choice does: the entry's command on the widget (cut, copy, paste).
    void run(int index);

private:
    wxTextCtrl* widget_;
    teisu::FontSpec font_;
};
