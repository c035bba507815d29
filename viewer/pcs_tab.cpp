/*
 * Keeps a list box in step with the PC folders the session has stored. Adding, removing and
 * renaming each hand a changed value to the session; if the write fails the shown list stays as it
 * was, otherwise show_stored reads everything back from the session's settings. prefixes_ and
 * entries_ share one index, and the list box has one more row in front for this PC, so row 3 is
 * index 2. The callbacks run last, changed_ before saved_.
 */
#include "viewer/pcs_tab.hpp"

#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/model/pcfolders.hpp"
#include "viewer/model/session.hpp"
#include "viewer/settings_look.hpp"
#include "viewer/teisu.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <algorithm>

// Positions are worked out once, from the frame sizes at this moment. The button handlers keep
// `this`, so the tab must live as long as its buttons can be pressed.
PcsTab::PcsTab(wxPanel* page, Session& session, std::function<void()> saved, std::function<void()> changed)
    : page_(page), session_(session), saved_(std::move(saved)), changed_(std::move(changed)) {
    wxPanel* area = settings_page_area(page);
    const Grid_parameter grid = settings_grid(teisu::CONFIG_PAGE_MARGIN, teisu::CONFIG_PAGE_MARGIN, 10);
    const auto cell = [&grid](const teisu::GridRequest& r) { return grid.parameter(r.xp, r.yp, r.w_num, r.h_num); };
    settings_explanation(settings_frame(area, cell(teisu::PCS_EXPLAIN_CELL)), teisu::PCS_FRAME_EXPLAIN);

    wxPanel* list_frame = settings_frame(area, cell(teisu::PCS_LIST_CELL));
    // Long paths scroll sideways rather than being cut short.
    list = new wxListBox(list_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                         wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    list->SetFont(make_font(teisu::PCS_LIST_FONT));
    const int m = ui_scale::px(teisu::PCS_LIST_MARGIN);
    list->SetSize(m, m, list_frame->GetSize().GetWidth() - 2 * m, list_frame->GetSize().GetHeight() - 2 * m);

    wxPanel* buttons = settings_frame(area, cell(teisu::PCS_BUTTONS_CELL));
    rename_btn = settings_button(buttons, teisu::PCS_RENAME);
    add_btn = settings_button(buttons, teisu::TUIKA);
    delete_btn = settings_button(buttons, teisu::SAKJO);
    // Right-aligned: 削除 at the edge, 追加 and 名前変更 before it.
    const int margin = ui_scale::px(teisu::PCS_BUTTON_MARGIN);
    // `right` is where the next button's right edge goes. In a frame 400 wide with a margin of 10,
    // an 80 wide delete button spans 310 to 390 and the button before it ends at 300.
    int right = buttons->GetSize().GetWidth() - margin;
    for (wxButton* b : {delete_btn, add_btn, rename_btn}) {
        const wxSize s = b->GetSize();
        b->SetPosition(wxPoint(right - s.GetWidth(), (buttons->GetSize().GetHeight() - s.GetHeight()) / 2));
        right -= s.GetWidth() + margin;
    }
    add_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { add(); });
    delete_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { remove(); });
    rename_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { rename(); });

    show_stored();
}

void PcsTab::add() {
    if (prefixes_.size() >= teisu::PCFOLDERS_MAX) return warn(teisu::PCS_TOO_MANY_TEXT);
    wxDirDialog dialog(wxGetTopLevelParent(page_), u8(teisu::PCS_DIRDIALOG_TITLE), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    const std::string prefix = pcfolders::folder_prefix(folder_question(dialog));
    if (prefix.empty()) return;  // cancelled
    // The same folder under another name (a link, another spelling) is refused too: it
    // would count its days twice.
    const pcfolders::Clash clash =
        pcfolders::folder_clash(session_.root(), pcfolders::own_prefix(session_.root()), prefixes_, prefix);
    if (clash.kind == pcfolders::FolderClash::own) return warn(teisu::PCS_OWN_TEXT);
    if (clash.kind == pcfolders::FolderClash::listed) {
        list->SetSelection(row_of(clash.listed_at));
        return warn(teisu::PCS_ALREADY_TEXT);
    }
    std::vector<std::string> more = prefixes_;
    more.push_back(prefix);
    if (!save(more)) return;
    // save has refilled the list, so the new row needs selecting: with two PCs listed before, the
    // new index is 2 and its row 3.
    list->SetSelection(row_of(more.size() - 1));
    if (saved_) saved_();
}

void PcsTab::remove() {
    const int selected = list->GetSelection();
    // With this PC in row 0 the last valid row equals prefixes_.size(), hence > and not >=. An
    // empty list has no selection and ends here too.
    if (selected == wxNOT_FOUND || selected > static_cast<int>(prefixes_.size()))
        return warn(teisu::NO_DELETE_ITEM_TEXT);
    if (selected == 0) return warn(teisu::PCS_OWN_DELETE_TEXT);
    std::vector<std::string> fewer = prefixes_;
    fewer.erase(fewer.begin() + (selected - 1));
    if (save(fewer) && saved_) saved_();
}

void PcsTab::rename() {
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND || selected > static_cast<int>(prefixes_.size())) return warn(teisu::NO_ITEM_TEXT);
    const bool own = selected == 0;
    // Row 0 has no index of its own; the 0 is a filler that the branches for this PC never read.
    const std::size_t index = own ? 0 : static_cast<std::size_t>(selected - 1);
    wxTextEntryDialog dialog(wxGetTopLevelParent(page_), u8(teisu::PCS_NAME_PROMPT), u8(teisu::PCS_NAME_TITLE),
                             u8(own ? own_shown() : shown_name(index)));
    const std::optional<std::string> answer = name_question(dialog);
    if (!answer) return;  // cancelled
    // Spaces at either end are typing, not a name.
    std::string name = *answer;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    // "  Desk " has become "  Desk" by now and loses its first 2 characters here. Text of blanks
    // alone is already empty, and min turns npos into 0.
    name.erase(0, std::min(name.find_first_not_of(" \t"), name.size()));
    if (!name.empty() && !pcfolders::is_pc_name(name)) return warn(teisu::PCS_NAME_BAD_TEXT);
    // Two PCs of one name could not be told apart in the table.
    const std::string will_show =
        name.empty()
            ? pcfolders::pc_name(session_.root(), own ? pcfolders::own_prefix(session_.root()) : prefixes_[index])
            : name;
    // i counts rows, up to and including prefixes_.size(). Names are compared as shown, defaults
    // included: clearing a name is refused when the default it falls back to already stands on
    // another row. The row being renamed is skipped, so entering its present name again passes.
    for (std::size_t i = 0; i <= prefixes_.size(); ++i) {
        const bool self = own ? i == 0 : i == index + 1;
        if (!self && (i == 0 ? own_shown() : shown_name(i - 1)) == will_show) return warn(teisu::PCS_NAME_TAKEN_TEXT);
    }
    bool stored = false;
    // The typed name is stored, not will_show: an empty one stays empty, and the default is worked
    // out anew at each display.
    if (own) {
        stored = session_.rename_own_pc(name);
    } else {
        std::vector<pcfolders::PcEntry> renamed = entries_;
        renamed[index].name = name;
        stored = session_.rename_pcs(renamed);
    }
    if (!stored) return warn(teisu::PCS_SAVE_FAILED_TEXT);
    show_stored();
    list->SetSelection(selected);
    if (changed_) changed_();
    if (saved_) saved_();
}

void PcsTab::reset() { show_stored(); }

// changed_ comes after show_stored, so a callback that asks folders() gets the new list. saved_ is
// left to add and remove.
bool PcsTab::save(const std::vector<std::string>& prefixes) {
    if (!session_.save_pcfolders(prefixes)) {
        warn(teisu::PCS_SAVE_FAILED_TEXT);
        return false;
    }
    show_stored();
    if (changed_) changed_();
    return true;
}

// The one place that fills entries_, own_name_ and prefixes_, together, so that their indexes
// agree. list->Set replaces every row and drops the selection; a caller that wants one sets it
// afterwards.
void PcsTab::show_stored() {
    entries_ = session_.settings().pcs;
    own_name_ = session_.settings().own_name;
    prefixes_.clear();
    for (const auto& e : entries_) prefixes_.push_back(e.prefix);
    wxArrayString items;
    // This PC is named only beside others: alone, its name is shown nowhere.
    if (!entries_.empty()) items.Add(u8(own_shown() + teisu::PCS_OWN_ROW_TAIL));
    for (std::size_t i = 0; i < entries_.size(); ++i)
        items.Add(u8(shown_name(i) + teisu::PCS_ROW_OPEN + entries_[i].prefix + teisu::PCS_ROW_CLOSE));
    list->Set(items);
}

std::string PcsTab::own_shown() const {
    return own_name_.empty() ? pcfolders::pc_name(session_.root(), pcfolders::own_prefix(session_.root())) : own_name_;
}

// `index` is not checked and must be below entries_.size(). An empty stored name means the default
// made from the prefix.
std::string PcsTab::shown_name(std::size_t index) const {
    const auto& e = entries_[index];
    return e.name.empty() ? pcfolders::pc_name(session_.root(), e.prefix) : e.name;
}

void PcsTab::warn(const char* text) {
    message_box(wxGetTopLevelParent(page_), u8(text), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
}
