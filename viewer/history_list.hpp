// The history lists of the navigation panel: plain rows in the panel's colours, a
// selected row in grey, no scroll bar (the wheel scrolls), no keyboard or drag selection.
#pragma once

#include <wx/panel.h>
#include <wx/vlbox.h>

#include <string>
#include <vector>

class HistoryList : public wxPanel {
public:
    HistoryList(wxWindow* parent, const wxFont& font, int visible_rows, int width);

    void set_items(const std::vector<std::string>& items);  // clears the selection
    const std::vector<std::string>& items() const;
    std::string selected_text() const;  // empty when no row is selected
    // Selects a row as a click does, sending the selection event.
    void choose(int row);
    wxVListBox* rows() const;
    bool SetCursor(const wxCursor& cursor) override;

private:
    class Rows;
    Rows* rows_ = nullptr;
};

// Replaces every row of the list.
void refresh_listbox(HistoryList* listbox, const std::vector<std::string>& items);
