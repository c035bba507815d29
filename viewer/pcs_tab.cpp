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
    add_btn = settings_button(buttons, teisu::TUIKA);
    delete_btn = settings_button(buttons, teisu::SAKJO);
    // Right-aligned: 削除 at the edge, 追加 before it.
    const int margin = ui_scale::px(teisu::PCS_BUTTON_MARGIN);
    int right = buttons->GetSize().GetWidth() - margin;
    for (wxButton* b : {delete_btn, add_btn}) {
        const wxSize s = b->GetSize();
        b->SetPosition(wxPoint(right - s.GetWidth(), (buttons->GetSize().GetHeight() - s.GetHeight()) / 2));
        right -= s.GetWidth() + margin;
    }
    add_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { add(); });
    delete_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { remove(); });

    show(pcfolders::read_pcfolders());
}

void PcsTab::add() {
    if (prefixes_.size() >= teisu::PCFOLDERS_MAX) return warn(teisu::PCS_TOO_MANY_TEXT);
    wxDirDialog dialog(wxGetTopLevelParent(page_), u8(teisu::PCS_DIRDIALOG_TITLE), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    const std::string prefix = pcfolders::folder_prefix(folder_question(dialog));
    if (prefix.empty()) return;  // cancelled
    // The same folder under another name (a link, another spelling) is refused too: it
    // would count its days twice.
    const pcfolders::Clash clash = pcfolders::folder_clash(pcfolders::own_prefix(), prefixes_, prefix);
    if (clash.kind == pcfolders::FolderClash::own) return warn(teisu::PCS_OWN_TEXT);
    if (clash.kind == pcfolders::FolderClash::listed) {
        list->SetSelection(static_cast<int>(clash.listed_at));
        return warn(teisu::PCS_ALREADY_TEXT);
    }
    std::vector<std::string> more = prefixes_;
    more.push_back(prefix);
    if (!save(more)) return;
    list->SetSelection(static_cast<int>(more.size()) - 1);
    if (saved_) saved_();
}

void PcsTab::remove() {
    const int selected = list->GetSelection();
    if (selected == wxNOT_FOUND || selected >= static_cast<int>(prefixes_.size()))
        return warn(teisu::NO_DELETE_ITEM_TEXT);
    std::vector<std::string> fewer = prefixes_;
    fewer.erase(fewer.begin() + selected);
    if (save(fewer) && saved_) saved_();
}

void PcsTab::reset() { show(pcfolders::read_pcfolders()); }

bool PcsTab::save(const std::vector<std::string>& prefixes) {
    if (!session_.save_pcfolders(prefixes)) {
        warn(teisu::PCS_SAVE_FAILED_TEXT);
        return false;
    }
    show(prefixes);
    if (changed_) changed_();
    return true;
}

void PcsTab::show(const std::vector<std::string>& prefixes) {
    prefixes_ = prefixes;
    wxArrayString items;
    for (const std::string& p : prefixes_) items.Add(u8(p));
    list->Set(items);
}

void PcsTab::warn(const char* text) {
    message_box(wxGetTopLevelParent(page_), u8(text), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
}
