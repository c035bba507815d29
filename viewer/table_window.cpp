/*
 * Shows a period's rows page by page and copies cells, rows or pages to the clipboard. TableWindow
 * handles the labels and buttons and hands the work to TableMake, which keeps the detailed and
 * simple row lists, the page bounds st and end, and the copy texts; TimestampList draws from its
 * page vector. Every fill runs through table_refresh_move, which reads st and end, so those are
 * set beforehand. TableMake knows nothing of the window's labels, so label_refresh has to follow a
 * page change.
 */
#include "viewer/table_window.hpp"

#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/rebuild_worker.hpp"
#include "viewer/model/table_copy.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>
#include <wx/iconbndl.h>
#include <wx/log.h>

#include <algorithm>
#include <span>

// ---- Plain logic ----

std::string message_of(const std::string& type) {
    // The first match wins; a type missing from the list gives an empty text, which blanks the
    // label.
    for (const auto& [span, text] : teisu::messages)
        if (type == span) return text;
    return {};
}

std::vector<CopyEntry> copy_menu_entries(bool easy, const std::vector<std::string>* selected,
                                         const std::string& page_text, bool pcs) {
    // `selected` may be null, and then the menu has this single entry.
    if (!selected) return {{teisu::popupmenu_noitems[0], page_text}};
    // One label per column of the view, then the row's and the table's.
    const std::span<const char* const> view_labels =
        easy ? std::span<const char* const>(teisu::popupmenu_items_easy) : std::span<const char* const>(teisu::popupmenu_items);
    std::vector<const char*> labels(view_labels.begin(), view_labels.end());
    // The PC label goes in at the same index as the value in row_values and the heading in
    // table_refresh_move. All three must agree, or labels name the wrong cells.
    if (pcs) labels.insert(labels.begin() + teisu::PC_COLUMN, teisu::PC_COPY_ITEM);
    // The last two labels belong to the row and the page. With 6 labels, columns is 4: labels 0 to
    // 3 name cells, 4 the row, 5 the page. The view's list must hold at least two labels, as the
    // subtraction is unsigned.
    const std::size_t columns = labels.size() - 2;
    std::vector<CopyEntry> entries;
    for (std::size_t i = 0; i < columns && i < selected->size(); ++i) entries.push_back({labels[i], copy_cell((*selected)[i])});
    entries.push_back({"", ""});
    entries.push_back({labels[columns], copy_line(*selected)});
    entries.push_back({labels[columns + 1], page_text});
    return entries;
}

std::vector<std::string> row_values(const TableRow& row, bool easy, bool pcs) {
    std::vector<std::string> values = shown_values(row, easy);
    // Needs at least PC_COLUMN values from shown_values, as the insert position is not checked.
    if (pcs) values.insert(values.begin() + teisu::PC_COLUMN, row.pc);
    return values;
}

bool copy_to_clipboard(const std::string& text) {
    if (!wxTheClipboard->Open()) return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(u8(text)));
    wxTheClipboard->Close();
    // Handed over now, so the text stays after the viewer ends (Windows empties what is
    // not flushed at exit; X11 keeps it only where a clipboard manager takes it).
    wxTheClipboard->Flush();
    return true;
}

wxPoint table_window_place(const wxWindow* main_window) {
    return main_window->ClientToScreen(wxPoint(0, 0)) + ui_scale::px(teisu::TABLE_WINDOW_OFFSET);
}

// ---- The list ----

TimestampList::TimestampList(wxWindow* parent)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL) {}

// Called by the control while it draws. A row or column outside the page gives an empty text
// instead of a read past the vectors.
wxString TimestampList::OnGetItemText(long item, long column) const {
    if (item < 0 || item >= static_cast<long>(page.size())) return {};
    const auto& values = page[item];
    if (column < 0 || column >= static_cast<long>(values.size())) return {};
    return u8(values[column]);
}

wxWindow* TimestampList::rows_window() {
    // The generic control draws its rows in an inner window, which gets the mouse; the
    // native one gets it itself.
    for (wxWindow* child : GetChildren())
        if (child->GetClassInfo() && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return child;
    return this;
}

void TimestampList::bring_to_top(long k) {
    const long count = GetItemCount();
    if (count == 0) return;
    // Callers may overshoot: from top row 2, scrolling up 3 rows asks for -1, which becomes 0.
    k = std::clamp(k, 0L, count - 1);
    // Showing the last row first makes the way back up stop with row k at the top.
    EnsureVisible(count - 1);
    EnsureVisible(k);
}

// ---- The table ----

TableMake::TableMake(wxWindow* frame_, const DataSet& data) : frame(frame_) {
    table = new TimestampList(frame);
    list_fonts(table, make_font(teisu::TIMESTAMP_TABLE_SET), make_font(teisu::TIMESTAMP_HEAD_SET));
    set_table();

    // Without Skip the control's own wheel scrolling does not run as well, so the step is the one
    // scroll works out.
    table->rows_window()->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { scroll(event.GetWheelRotation()); });
    // Handled here without Skip: a right click opens the menu and leaves the selection alone.
    table->rows_window()->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { popup_open(); });

    // Headings of the simple view even when the first fill is a Year period's.
    table_refresh_move(easymode);
    refresh(data, false);
}

long TableMake::selected_row() const {
    return table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void TableMake::refresh(const DataSet& d, bool keep) {
    // A Year report leaves the rows, page and selection as they were.
    if (d.type == SpanType::year) return;

    // The selection is noted before the lists and the page are replaced. Its first two shown
    // values serve as the key, since an index could mean another row in the new list or the other
    // view.
    std::optional<std::pair<std::string, std::string>> noted;
    const long sel = selected_row();
    if (sel >= 0 && sel < static_cast<long>(table->page.size()))
        noted.emplace(table->page[sel][0], table->page[sel][1]);

    table_items = tabledata_calk(d.tabledata);
    // The simple rows are derived from the detailed ones, so they come second.
    table_items_easy = easy_rows(table_items);
    // One row with a PC is enough to show the column, and the answer holds for both views.
    pcs = std::any_of(table_items.begin(), table_items.end(), [](const TableRow& r) { return !r.pc.empty(); });

    const auto& rows = rows_of(easymode);
    number_total = static_cast<int>(rows.size());
    // The first row is the target when the selection is not to be kept, nothing was selected or
    // there are no rows.
    int target = 0;
    if (keep && noted && !rows.empty()) target = row_number_calk(rows, noted->first, noted->second);
    scroll_to_item(target);
}

int TableMake::row_number_calk(const std::vector<TableRow>& rows, const std::string& date,
                               const std::string& time) const {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::row_number_calk(rows, date, time);
}

// Opens the page that holds row n of the whole list. If page_of gives st = 100 for n = 130, row 30
// of the page is brought to the top and selected.
void TableMake::scroll_to_item(int n) {
    const PageRange page = page_of(n, number_total);
    st = page.st;
    end = page.end;
    table_refresh_move(easymode);
    // Tested after the fill, so an empty period still gets its headings and loses the old rows.
    if (number_total == 0) return;
    const long k = n - st;
    table->bring_to_top(k);
    // The first row of a page is not selected, so a refresh that falls back to row 0 starts
    // without a selection.
    if (k != 0) table->SetItemState(k, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Rebuilds columns, rows and copy text for the rows from st up to, but not including, end. The
// list stays hidden meanwhile, and set_table at the end shows it again, so an early return added
// here would leave it invisible.
void TableMake::table_refresh_move(bool easy) {
    hide_table();
    table->DeleteAllItems();
    // Both texts are emptied, so only the view being filled has one afterwards.
    table_items_copydata.clear();
    table_items_easy_copydata.clear();

    table->DeleteAllColumns();
    const auto add_column = [this](const char* heading, int width, char anchor) {
        table->AppendColumn(u8(heading), anchor == 'e' ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                            ui_scale::px(width));
    };
    const std::size_t count = easy ? teisu::headlst_easy.size() : teisu::headlst.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The PC heading goes before the view's own column at that index: were PC_COLUMN 2, the
        // order would be 0, 1, PC, 2.
        if (pcs && i == teisu::PC_COLUMN) add_column(teisu::PC_HEAD, teisu::PC_HEADWID, 'w');
        if (easy) add_column(teisu::headlst_easy[i], teisu::headwid_easy[i], teisu::colanks_easy[i]);
        else add_column(teisu::headlst[i], teisu::headwid[i], teisu::colanks[i]);
    }

    const auto& rows = rows_of(easy);
    // Keeps the loops inside the list when end lies beyond its last row.
    const int last = std::min<int>(end, rows.size());
    table->page.clear();
    for (int i = st; i < last; ++i) table->page.push_back(row_values(rows[i], easy, pcs));
    std::string& copydata = easy ? table_items_easy_copydata : table_items_copydata;
    // With a PC column the lines are built from row_values, so the copied page has the same
    // columns as the screen.
    if (pcs)
        for (int i = st; i < last; ++i) copydata += copy_line(row_values(rows[i], easy, pcs)) + "\r\n";
    else
        copydata = page_copy_text(rows, st, last, easy);
    // The virtual list asks for texts by this count, so it is set once the page is filled.
    table->SetItemCount(static_cast<long>(table->page.size()));
    // easymode can run ahead of this: tabletype_change sets it, and a Year refresh then returns
    // without refilling. The copy menu and table_move go by shown_easy to match the rows on
    // screen.
    shown_easy = easy;
    set_table();
}

std::vector<CopyEntry> TableMake::popupmenu_set() {
    menu_entries.clear();
    const long sel = selected_row();
    const std::string& page_text = shown_easy ? table_items_easy_copydata : table_items_copydata;
    const std::vector<std::string>* selected =
        sel >= 0 && sel < static_cast<long>(table->page.size()) ? &table->page[sel] : nullptr;
    // The entries hold copies of the texts; `selected` points into the page and is valid only
    // until the next fill.
    menu_entries = copy_menu_entries(shown_easy, selected, page_text, pcs);
    return menu_entries;
}

void TableMake::popup_choose(std::size_t index) {
    // An index past the end or a separator copies nothing.
    if (index < menu_entries.size() && !menu_entries[index].label.empty()) copy_to_clipboard(menu_entries[index].text);
}

void TableMake::popup_open() {
    const HandOffHold hold;  // a refresh meanwhile would change the rows the entries copy
    popupmenu_set();
    wxMenu menu;
    for (std::size_t i = 0; i < menu_entries.size(); ++i) {
        if (menu_entries[i].label.empty()) {
            menu.AppendSeparator();
            continue;
        }
        // The id carries the entry's index: entry 2 gets wxID_HIGHEST + 3, and popup_choose gets 2
        // back. Separators use up an index too, so the entries after them stay in step.
        wxMenuItem* item = new wxMenuItem(&menu, wxID_HIGHEST + 1 + static_cast<int>(i), u8(menu_entries[i].label));
        menu_item_style(item, teisu::TIMESTAMP_TABLE_SET);
        menu.Append(item);
    }
    // Returns once the menu has closed, so the menu can live on the stack; wxID_NONE means it was
    // dismissed without a choice.
    const int chosen = table->GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE) popup_choose(static_cast<std::size_t>(chosen - wxID_HIGHEST - 1));
}

void TableMake::set_table() {
    table->SetSize(ui_scale::px(teisu::TABLE_LIST_PLACE));
    table->Show();
}

void TableMake::hide_table() { table->Hide(); }

void TableMake::scroll(int delta) {
    // Whole wheel units only: were the unit 120, a delta of -240 would move 2 rows down and one of
    // 60 would do nothing.
    const long rows = std::abs(delta) / teisu::TABLE_WHEEL_UNIT;
    if (rows == 0 || table->GetItemCount() == 0) return;
    const long top = table->GetTopItem();
    table->bring_to_top(delta > 0 ? top - rows : top + rows);
}

// ---- The window ----

TableWindow::TableWindow(const Session& session, wxWindow* main_window)
    : wxFrame(main_window, wxID_ANY, u8(teisu::WINDOWTITLE_TIMESTAMP), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      data(session.shown()) {
    // `data` refers to the session's report rather than a copy, so the session must outlive this
    // window.
    existflag = true;
    fixed_window(this, ui_scale::px(wxSize(teisu::WINDOWSIZE.first, teisu::WINDOWSIZE.second)));
    const wxColour bg(teisu::TABLE_BG_COLOR);
    SetBackgroundColour(bg);
    if (main_window) SetPosition(table_window_place(main_window));
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { table_close(); });

    const auto place = [](const teisu::Rect& r) {
        const wxRect at = ui_scale::px(r);
        return std::pair{at.GetPosition(), at.GetSize()};
    };
    const auto [top_pos, top_size] = place(teisu::TABLE_TOP_FRAME_PLACE);
    top_frame = new wxPanel(this, wxID_ANY, top_pos, top_size);
    top_frame->SetBackgroundColour(bg);
    const auto [table_pos, table_size] = place(teisu::TABLE_FRAME_PLACE);
    table_frame = new wxPanel(this, wxID_ANY, table_pos, table_size);
    table_frame->SetBackgroundColour(bg);

    const wxColour text_colour(teisu::TABLE_TEXT_COLOR);
    LabelStyle on_style;
    on_style.font = make_font(teisu::STYLE_TABLE_ON_FONT);
    on_style.foreground = text_colour;
    on_style.background = bg;
    on_style.cursor = wxCURSOR_HAND;
    // Copied once on_style is complete, so the two differ in font alone.
    LabelStyle off_style = on_style;
    off_style.font = make_font(teisu::STYLE_TABLE_OFF_FONT);
    tabletype = std::make_unique<RadioButtonLabel>(
        top_frame, std::vector<std::string>{teisu::EASY_S_TEXT, teisu::HARD_S_TEXT}, teisu::EASY_S_TEXT, on_style,
        off_style);
    // The handler marks the clicked label itself and then refills the table; `data` is read at the
    // click, not when the window is made.
    tabletype->take_over_click([this](const std::string& text) {
        tabletype->changeselect(text);
        tabletype_change(text == teisu::EASY_S_TEXT, data);
    });
    const auto put = [](wxWindow* w, std::pair<int, int> at) {
        // The best size depends on font and text, so a label is styled before it is put in place.
        w->SetSize(wxRect(ui_scale::px(at), w->GetBestSize()));
    };
    put(tabletype->label(teisu::EASY_S_TEXT), teisu::TABLE_EASY_LABEL_PLACE);
    put(tabletype->label(teisu::HARD_S_TEXT), teisu::TABLE_HARD_LABEL_PLACE);

    message_label = new ClickLabel(top_frame);
    LabelStyle message_style;
    message_style.font = make_font(teisu::STYLE_TABLE_MESSAGE_FONT);
    message_style.foreground = wxColour(teisu::TABLE_MESSAGE_COLOR);
    message_style.background = bg;
    message_style.width_chars = teisu::STYLE_TABLE_MESSAGE_CHARS;
    apply_style(message_label, message_style);
    put(message_label, teisu::TABLE_MESSAGE_PLACE);

    timespan_label = new ClickLabel(top_frame);
    LabelStyle timespan_style;
    timespan_style.font = make_font(teisu::STYLE_TABLE_TIMESPAN_FONT);
    timespan_style.foreground = text_colour;
    timespan_style.background = bg;
    timespan_style.width_chars = teisu::STYLE_TABLE_TIMESPAN_CHARS;
    apply_style(timespan_label, timespan_style);
    put(timespan_label, teisu::TABLE_TIMESPAN_PLACE);

    LabelStyle button_style;
    button_style.font = make_font(teisu::STYLE_TABLE_MOVEBTN_FONT);
    button_style.foreground = text_colour;
    button_style.background = bg;
    button_style.cursor = wxCURSOR_HAND;
    button_style.width_chars = teisu::STYLE_TABLE_MOVEBTN_CHARS;
    const std::array<std::pair<int, int>, 4> button_places = {teisu::TABLE_FIRST_BTN_PLACE, teisu::TABLE_PREV_BTN_PLACE,
                                                              teisu::TABLE_NEXT_BTN_PLACE, teisu::TABLE_LAST_BTN_PLACE};
    // Text, place and page step of a button share one index, so the arrays must keep the same
    // order.
    for (std::size_t i = 0; i < move_buttons.size(); ++i) {
        move_buttons[i] = new ClickLabel(top_frame, u8(teisu::TABLE_MOVEBTN_TEXTS[i]));
        apply_style(move_buttons[i], button_style);
        put(move_buttons[i], button_places[i]);
        const int pages = teisu::TABLE_MOVEBTN_PAGES[i];
        move_buttons[i]->Bind(wxEVT_LEFT_DOWN, [this, pages](wxMouseEvent& event) {
            table_move(pages);
            event.Skip();
        });
    }

    // Made before the label calls below, since label_refresh reads its page bounds.
    table_timestamp = std::make_unique<TableMake>(table_frame, data);
    label_refresh();
    label_mes_refresh(message_of(span_label(data.type)));

    Show();
    SetFocus();
}

void TableWindow::table_refresh(const DataSet& d, bool keep) {
    // The table goes first, as label_refresh reads the bounds it sets. For a Year report the range
    // text stays with the old rows while the message changes to that of the new type.
    table_timestamp->refresh(d, keep);
    label_refresh();
    label_mes_refresh(message_of(span_label(d.type)));
}

void TableWindow::table_move(int pages) {
    TableMake& t = *table_timestamp;
    const auto moved = page_move({t.st, t.end}, t.number_total, pages);
    // No value means there is no page to move to, and the present page keeps its selection and
    // scroll position.
    if (!moved) return;
    t.st = moved->st;
    t.end = moved->end;
    t.table_refresh_move(t.shown_easy);
    t.table->bring_to_top(0);
    label_refresh();
}

void TableWindow::tabletype_change(bool easy, const DataSet& d) {
    // Set before the refresh, which picks the row list by it; keeping the selection lets the
    // chosen row be found again in the other view.
    table_timestamp->easymode = easy;
    table_refresh(d, true);
}

void TableWindow::label_refresh() {
    const TableMake& t = *table_timestamp;
    timespan_label->SetLabel(u8(range_text(t.st, t.end, t.number_total)));
}

void TableWindow::label_mes_refresh(const std::string& text) { message_label->SetLabel(u8(text)); }

void TableWindow::table_close() {
    // Destroy deletes a frame later, from the event loop, so the flag marks the window as closed
    // in the meantime.
    existflag = false;
    Destroy();
}
