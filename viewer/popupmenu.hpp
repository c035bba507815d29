// The cut / copy / paste menu of a text widget.
#pragma once

#include "viewer/teisu.hpp"

#include <wx/menu.h>
#include <wx/textctrl.h>

// Owned by the caller; its bindings go away when either it or the widget is destroyed.
class PopUp_3Cmd : public wxEvtHandler {
public:
    // Binds the right mouse button on `widget` to show the menu at the pointer.
    PopUp_3Cmd(wxTextCtrl* widget, const teisu::FontSpec& fontset);

    // The menu as shown (built fresh each time); entries cut, copy, paste.
    wxMenu* build_menu() const;
    // What a choice does: the entry's command on the widget (cut, copy, paste).
    void run(int index);

private:
    void show_menu();
    void on_right_down(wxMouseEvent& event);
    void on_context_menu(wxContextMenuEvent& event);

    wxTextCtrl* widget_;
    teisu::FontSpec font_;
};
