// The settings window's tab of other PCs: the log folders of the user's other computers,
// whose day files the report counts with this PC's. Every change is written through the
// session to dat/pcfolders.dat at once.
#pragma once

#include "viewer/model/pcfolders.hpp"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/textdlg.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Session;

class PcsTab {
public:
    // Fills `page` and shows the list the file holds; nothing is written until the user
    // changes something, so a damaged file stays as it is. `saved` runs after each change
    // the user saved with a button, `changed` after every write that changed the list.
    PcsTab(wxPanel* page, Session& session, std::function<void()> saved, std::function<void()> changed);

    // Asks for a folder and adds it as a prefix ending in "/".
    void add();
    // Removes the selected folder.
    void remove();
    // Asks a new name for the selected PC (this PC's row included); the empty text gives
    // it back its default name.
    void rename();
    // Shows what the settings reset leaves (the session has written it): no other PC.
    void reset();

    // The prefixes on show, in their order.
    const std::vector<std::string>& folders() const { return prefixes_; }
    // The list's row of the listed PC at `index`: with any PC listed, row 0 is this PC.
    static int row_of(std::size_t index) { return static_cast<int>(index) + 1; }

    // Shows the folder picker and gives the chosen folder, or the empty text on cancel.
    using FolderQuestion = std::function<std::string(wxDirDialog& dialog)>;
    FolderQuestion folder_question = [](wxDirDialog& dialog) {
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
    };

    // Shows the name box and gives the text entered, or nullopt on cancel.
    using NameQuestion = std::function<std::optional<std::string>(wxTextEntryDialog& dialog)>;
    NameQuestion name_question = [](wxTextEntryDialog& dialog) -> std::optional<std::string> {
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.GetValue().utf8_string();
    };

    wxListBox* list = nullptr;
    wxButton* rename_btn = nullptr;
    wxButton* add_btn = nullptr;
    wxButton* delete_btn = nullptr;

private:
    // Writes `prefixes` and shows them; false, with a warning, when they were not stored.
    bool save(const std::vector<std::string>& prefixes);
    // Shows what is stored: this PC's name and the listed PCs.
    void show_stored();
    void warn(const char* text);
    // The name on show for this PC, and for the listed PC at `index`.
    std::string own_shown() const;
    std::string shown_name(std::size_t index) const;

    wxWindow* page_;
    Session& session_;
    std::vector<std::string> prefixes_;
    std::vector<pcfolders::PcEntry> entries_;
    std::string own_name_;
    std::function<void()> saved_;
    std::function<void()> changed_;
};
