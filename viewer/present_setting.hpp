// What counts as present while the away option is on, in a small window opened from the
// option's group: the programs whose minutes count with or without input, added by typing
// or by picking one of the report's programs, and the display-keep box. Every change is
// written through the session at once; the logger reads both at its next tick.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

#include <functional>
#include <string>
#include <vector>

class Session;

class PresentDialog : public wxDialog {
public:
    // Shows what the files hold; nothing is written until the user changes something, so
    // a damaged file stays as it is until then. `saved` runs after each write.
    PresentDialog(wxWindow* parent, Session& session, std::function<void()> saved);

    // Adds the name in the entry box (typed or picked), then empties the box.
    void add();
    // Removes the selected name.
    void remove();
    // Shows what the settings reset leaves: no names, the box on.
    void reset();

    const std::vector<std::string>& names() const { return names_; }

    wxListBox* list = nullptr;
    wxComboBox* entry = nullptr;
    wxButton* add_btn = nullptr;
    wxButton* delete_btn = nullptr;
    wxCheckBox* keep_chk = nullptr;

private:
    void show(const std::vector<std::string>& names, bool keep);
    void save();
    void warn(const char* text);

    Session& session_;
    std::function<void()> saved_;
    std::vector<std::string> names_;
};
