// The timestamp table window: the period's rows, one page of at most TABLE_ROWMAX at a
// time, in a simple or a detailed view, with a copy menu.
#pragma once

#include "viewer/label.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/model/table_pages.hpp"
#include "viewer/model/table_rows.hpp"
#include "viewer/radiolabel.hpp"

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- Plain logic, callable without a window ----

// The rows' views and pages are in viewer/model/table_pages.

// The message label's text for a span type.
std::string message_of(const std::string& type);

// One entry of the copy menu; an empty label stands for the separator.
struct CopyEntry {
    std::string label;
    std::string text;
    bool operator==(const CopyEntry&) const = default;
};

// The copy menu for the view on show: with a selected row (its shown values), one entry
// per column, a separator, the row and the page; without, only the page. `pcs`: the view
// shows the PC column.
std::vector<CopyEntry> copy_menu_entries(bool easy, const std::vector<std::string>* selected,
                                         const std::string& page_text, bool pcs = false);

// The values a view shows of a row, with the row's PC after the application when `pcs`.
std::vector<std::string> row_values(const TableRow& row, bool easy, bool pcs);

// Puts `text` on the clipboard as Unicode text; false when the clipboard cannot be opened.
bool copy_to_clipboard(const std::string& text);

// Where the table window asks to be put: the main window's client origin on the screen
// plus TABLE_WINDOW_OFFSET.
wxPoint table_window_place(const wxWindow* main_window);

// ---- The window ----

// A virtual list: it asks for the texts of the rows it draws, so a page costs nothing to fill.
class TimestampList : public wxListCtrl {
public:
    explicit TimestampList(wxWindow* parent);

    std::vector<std::vector<std::string>> page;  // shown values of the rows on show

    // The window that receives the mouse over the rows (the generic control's inner window).
    wxWindow* rows_window();
    // Scrolls so that row k is at the top, as far as the rows allow.
    void bring_to_top(long k);

protected:
    wxString OnGetItemText(long item, long column) const override;
};

class TableMake {
public:
    // Builds the table in `frame` and fills it from `data` on the first page.
    TableMake(wxWindow* frame, const DataSet& data);

    void refresh(const DataSet& d, bool keep);
    int row_number_calk(const std::vector<TableRow>& rows, const std::string& date, const std::string& time) const;
    void scroll_to_item(int n);
    void table_refresh_move(bool easy);
    // The copy menu's entries for the rows on show and the current selection; popup_open
    // shows them.
    std::vector<CopyEntry> popupmenu_set();
    void popup_open();
    // Runs a copy menu entry: its text goes to the clipboard.
    void popup_choose(std::size_t index);
    void set_table();
    void hide_table();
    void scroll(int delta);
    // Index of the selected row within the page, -1 when none.
    long selected_row() const;

    std::vector<TableRow> table_items;
    std::vector<TableRow> table_items_easy;
    bool easymode = true;
    bool shown_easy = true;  // the view the rows on show were filled in
    bool pcs = false;        // the rows come from several PCs: the PC column is shown
    int st = 0;
    int end = 0;
    int number_total = 0;
    std::string table_items_copydata;
    std::string table_items_easy_copydata;
    std::vector<CopyEntry> menu_entries;

    wxWindow* frame;
    TimestampList* table;

private:
    const std::vector<TableRow>& rows_of(bool easy) const { return easy ? table_items_easy : table_items; }
};

class TableWindow : public wxFrame {
public:
    TableWindow(const Session& session, wxWindow* main_window);

    void table_refresh(const DataSet& d, bool keep);
    void table_move(int pages);
    void tabletype_change(bool easy, const DataSet& d);
    void label_refresh();
    void label_mes_refresh(const std::string& text);
    void table_close();

    bool existflag = true;
    const DataSet& data;  // the session's report on show; read, never changed
    wxPanel* top_frame;
    wxPanel* table_frame;
    std::unique_ptr<RadioButtonLabel> tabletype;
    ClickLabel* message_label;
    ClickLabel* timespan_label;
    std::array<ClickLabel*, 4> move_buttons;  // "<<", "<", ">", ">>"
    std::unique_ptr<TableMake> table_timestamp;
};
