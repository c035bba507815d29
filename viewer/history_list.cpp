#include "viewer/history_list.hpp"

#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

class HistoryList::Rows : public wxVListBox {
public:
    Rows(wxWindow* parent) : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {}

    std::vector<std::string> items;
    int row_height = 20;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        if (n >= items.size()) return;
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxColour(teisu::CHARACTERCOLOR));
        dc.DrawText(u8(items[n]), rect.x + ui_scale::px(2), rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(IsSelected(n) ? teisu::LISTSELECTCOLOR : teisu::NAVIFLAMECOLOR)));
        dc.DrawRectangle(rect);
    }
    wxCoord OnMeasureItem(size_t) const override { return row_height; }
};

HistoryList::HistoryList(wxWindow* parent, const wxFont& font, int visible_rows, int width)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    SetBackgroundColour(wxColour(teisu::NAVIFLAMECOLOR));
    rows_ = new Rows(this);
    rows_->SetFont(font);
    rows_->SetBackgroundColour(wxColour(teisu::NAVIFLAMECOLOR));
    rows_->SetSelectionBackground(wxColour(teisu::LISTSELECTCOLOR));
    rows_->row_height = rows_->GetCharHeight() + ui_scale::px(4);
    const int height = rows_->row_height * visible_rows;
    // The panel clips the list's scroll bar away; the wheel still scrolls.
    const int bar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, rows_));
    rows_->SetSize(0, 0, width + bar + ui_scale::px(20), height);
    SetSize(width, height);
    SetMinSize(wxSize(width, height));
    SetCursor(wxCursor(wxCURSOR_HAND));
    // Only a click chooses a row: no keyboard navigation, no selection by dragging.
    rows_->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent&) {});
    rows_->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    rows_->Bind(wxEVT_MOTION, [](wxMouseEvent& e) {
        if (!e.LeftIsDown()) e.Skip();
    });
    // Every click on a row chooses it, the selected row too: the list itself reports only
    // a change of selection, and a row already selected (its search found nothing, or
    // came while a rebuild ran) could never be searched again.
    const auto click = [this](wxMouseEvent& e) {
        const int row = rows_->VirtualHitTest(e.GetPosition().y);
        if (row == wxNOT_FOUND || static_cast<size_t>(row) >= rows_->items.size()) {
            e.Skip();
            return;
        }
        choose(row);
    };
    rows_->Bind(wxEVT_LEFT_DOWN, click);
#ifdef __WXMSW__
    // Windows reports the second press of a double click only as a double click.
    rows_->Bind(wxEVT_LEFT_DCLICK, click);
#else
    // GTK reports it as a press, which was the click, and then as a double click.
    rows_->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
#endif
}

void HistoryList::set_items(const std::vector<std::string>& items) {
    rows_->items = items;
    rows_->SetSelection(wxNOT_FOUND);
    rows_->SetItemCount(items.size());
    rows_->Refresh();
}

wxVListBox* HistoryList::rows() const { return rows_; }

const std::vector<std::string>& HistoryList::items() const { return rows_->items; }

std::string HistoryList::selected_text() const {
    const int n = rows_->GetSelection();
    if (n == wxNOT_FOUND || static_cast<size_t>(n) >= rows_->items.size()) return {};
    return rows_->items[static_cast<size_t>(n)];
}

void HistoryList::choose(int row) {
    rows_->SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, rows_->GetId());
    event.SetEventObject(rows_);
    event.SetInt(row);
    rows_->GetEventHandler()->ProcessEvent(event);
}

bool HistoryList::SetCursor(const wxCursor& cursor) {
    if (rows_) rows_->SetCursor(cursor);
    return wxPanel::SetCursor(cursor);
}

void refresh_listbox(HistoryList* listbox, const std::vector<std::string>& items) { listbox->set_items(items); }
