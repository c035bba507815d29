// The settings window's tab of other PCs: the log folders of the user's other computers,
// whose day files the report counts with this PC's. Every change is written through the
// session to dat/pcfolders.dat at once.
#pragma once

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/listbox.h>
#include <wx/panel.h>

#include <functional>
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
    // Shows what the settings reset leaves (the session has written it): no other PC.
    void reset();

    // The prefixes on show, in their order.
    const std::vector<std::string>& folders() const { return prefixes_; }

    // Shows the folder picker and gives the chosen folder, or the empty text on cancel.
    using FolderQuestion = std::function<std::string(wxDirDialog& dialog)>;
    FolderQuestion folder_question = [](wxDirDialog& dialog) {
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
    };

    wxListBox* list = nullptr;
    wxButton* add_btn = nullptr;
    wxButton* delete_btn = nullptr;

private:
    // Writes `prefixes` and shows them; false, with a warning, when they were not stored.
    bool save(const std::vector<std::string>& prefixes);
    void show(const std::vector<std::string>& prefixes);
    void warn(const char* text);

    wxWindow* page_;
    Session& session_;
    std::vector<std::string> prefixes_;
    std::function<void()> saved_;
    std::function<void()> changed_;
};
