#include "viewer/popupmenu.hpp"

#include "viewer/fonts.hpp"
#include "viewer/rebuild_worker.hpp"
#include "viewer/utf8.hpp"

namespace {
// Menu ids of the three entries, in teisu::COMMAND order. Plain ids rather than the stock
// wxID_CUT & co., which GTK would decorate with its own stock labels and icons.
constexpr int FIRST_ID = wxID_HIGHEST + 731;
}  // namespace

PopUp_3Cmd::PopUp_3Cmd(wxTextCtrl* widget, const teisu::FontSpec& fontset) : widget_(widget), font_(fontset) {
    // Handled without Skip: the toolkit's own entry menu would otherwise open as well.
    // Bound with `this` as the handler so the bindings go away with either side.
    widget_->Bind(wxEVT_RIGHT_DOWN, &PopUp_3Cmd::on_right_down, this);
    widget_->Bind(wxEVT_CONTEXT_MENU, &PopUp_3Cmd::on_context_menu, this);
}

void PopUp_3Cmd::on_right_down(wxMouseEvent&) { show_menu(); }
void PopUp_3Cmd::on_context_menu(wxContextMenuEvent&) { show_menu(); }

wxMenu* PopUp_3Cmd::build_menu() const {
    auto* menu = new wxMenu;
    for (int i = 0; i < static_cast<int>(teisu::COMMAND.size()); ++i) {
        auto* item = new wxMenuItem(menu, FIRST_ID + i, u8(teisu::COMMAND[i]));
        menu_item_style(item, font_);
        menu->Append(item);
    }
    return menu;
}

void PopUp_3Cmd::run(int index) {
    switch (index) {
        case 0:
            widget_->Cut();
            break;
        case 1:
            widget_->Copy();
            break;
        case 2:
            widget_->Paste();
            break;
        default:
            break;
    }
}

void PopUp_3Cmd::show_menu() {
    const HandOffHold hold;
    wxMenu* menu = build_menu();
    // At the pointer; returns once the menu closed, with the chosen id or wxID_NONE.
    const int id = widget_->GetPopupMenuSelectionFromUser(*menu);
    delete menu;
    if (id != wxID_NONE) run(id - FIRST_ID);
}
