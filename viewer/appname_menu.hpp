// The pop-up menu of one breakdown row of the report: open the folder of the row's
// application, hand a display-name rule for it to the settings window, or hide it
// through the NG list. The main window makes one per row.
#pragma once

#include "viewer/label.hpp"
#include "viewer/teisu.hpp"

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <array>
#include <functional>
#include <string>

class Session;

class PopUp_AppnameSET : public wxEvtHandler {
public:
    // Opens the settings window's rule editor with the selected kind (0 to 3), the
    // match words of the four kinds and the display name.
    using ConfigMethod =
        std::function<void(int kind, const std::array<std::string, 4>& words, const std::string& name)>;
    // Shows `menu` for a click on `window` and returns the chosen item's id, or wxID_NONE.
    using ShowMenu = std::function<int(wxWindow& window, wxMenu& menu)>;
    // Opens a folder in the file manager; false when it could not be started.
    using OpenFolder = std::function<bool(const std::string& folder)>;

    // Binds the left and the right button on the name label `label_t` and the hours label
    // `label_b` to popup_open. Message boxes belong to `root`. The labels must outlive
    // this object or be destroyed with it; the bindings go with whichever goes first.
    // The folder command opens folders through `open_folder`.
    PopUp_AppnameSET(Label_Exp* label_t, wxWindow* label_b, const teisu::FontSpec& fontset, Session& session,
                     wxWindow* root, ConfigMethod configmethod, OpenFolder open_folder,
                     const std::array<const char*, 3>& commands = teisu::COMMAND_APPNAMESET);

    // The menu as shown, built fresh each time (the caller owns it): the three commands.
    wxMenu* build_menu() const;

    // A click on `window`: shows the menu there and runs the chosen command. False, with
    // nothing shown, when the name label is empty or reads OTHER_LABEL.
    bool popup_open(wxWindow& window);

    // The commands by their place in the menu (0 to 2); other values do nothing.
    void run(int index);

    // The commands themselves; each reads the name label as it is when called.
    void popupmenu_openfolder();
    void popupmenu_set();
    void popupmenu_ng();

    // How the menu is shown: by default at the pointer, until the user chooses or
    // dismisses it. Tests put a chooser of their own here.
    ShowMenu show_menu;
    // Told the executable that a hide put on the NG list (written, even when the cache
    // stayed), so that an open settings window can show it.
    std::function<void(const std::string& exe)> hidden;

private:
    void on_click(wxMouseEvent& event);
    void warn(const std::string& text) const;

    Label_Exp* label_t_;
    wxWindow* label_b_;
    teisu::FontSpec font_;
    Session& session_;
    wxWindow* root_;
    ConfigMethod configmethod_;
    OpenFolder open_folder_;
    std::array<const char*, 3> commands_;
};
