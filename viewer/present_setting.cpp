/*
 * Edits the list of program names and the display-keep box, which are stored separately. add and
 * remove change a copy of names_, pass it to show, which makes it the dialog's list, and then call
 * save, which sends names_ to the session; the order matters, since save takes no list of its own.
 * The box writes its own value on a click. The constructor and reset only call show and so write
 * nothing.
 */
#include "viewer/present_setting.hpp"

#include "common/presentset.hpp"
#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/label.hpp"
#include "viewer/model/present_list.hpp"
#include "viewer/model/session.hpp"
#include "viewer/teisu.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/wrap_text.hpp"

#include <algorithm>

#include <wx/stattext.h>

using ui_scale::px;

PresentDialog::PresentDialog(wxWindow* parent, Session& session, std::function<void()> saved)
    : wxDialog(parent, wxID_ANY, u8(teisu::PRESENT_TITLE), wxDefaultPosition,
               wxSize(px(teisu::PRESENT_WINDOW_WIDTH), px(teisu::PRESENT_WINDOW_HEIGHT)),
               wxDEFAULT_DIALOG_STYLE),
      session_(session), saved_(std::move(saved)) {
    // The size given to wxDialog counts the title bar and border; this makes the content area that
    // size instead.
    SetClientSize(px(teisu::PRESENT_WINDOW_WIDTH), px(teisu::PRESENT_WINDOW_HEIGHT));
    // The controls take their font as they are made, so their first size is already the
    // font's: a size asked for right after a later change of font can still be the old one.
    SetFont(make_font(teisu::ADDWINDOW_LABEL_FONT));
    const int m = px(teisu::PRESENT_MARGIN);
    const int row = px(teisu::PRESENT_ROW);
    // Room between the side margins. In a window 400 wide with a margin of 10 and buttons of 80
    // this is 380: the entry and the list get 290, from 10 to 300, and the buttons start at 310.
    const int width = px(teisu::PRESENT_WINDOW_WIDTH) - 2 * m;
    const int button_w = px(teisu::PRESENT_BUTTON_WIDTH);
    int y = m;

    auto* heading = new wxStaticText(this, wxID_ANY, u8(teisu::PRESENT_LIST_TXT), wxPoint(m, y));
    heading->SetFont(make_font(teisu::ADDWINDOW_LABEL_BIG_FONT));
    // A scaled screen's larger text takes the room it needs and moves what follows down.
    heading->SetSize(text_extent(heading));
    // With a row of 24 and a margin of 10, a heading 16 high moves y by 24, one 30 high by 35.
    y += std::max(row, heading->GetSize().y + m / 2);
    auto* hint = new wxStaticText(this, wxID_ANY, u8(teisu::PRESENT_HINT_TXT), wxPoint(m, y));
    // Japanese has no spaces for the toolkit's own wrapping to break at.
    hint->SetLabel(wrap_text(hint, u8(teisu::PRESENT_HINT_TXT), width));
    hint->SetSize(text_extent(hint));
    y += std::max(row, hint->GetSize().y + m / 2);

    // Typed, or picked from the programs of the report on show.
    wxArrayString programs;
    for (const auto& exe : present_list::programs_of(session_.shown().pathdata)) programs.Add(u8(exe));
    // Without wxTE_PROCESS_ENTER the box would send no wxEVT_TEXT_ENTER, which is bound to add
    // below.
    entry = new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(m, y), wxSize(width - button_w - m, -1), programs,
                           wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    add_btn = new wxButton(this, wxID_ANY, u8(teisu::TUIKA), wxPoint(m + width - button_w, y), wxSize(button_w, -1));
    y += row + m / 2;

    list = new wxListBox(this, wxID_ANY, wxPoint(m, y), wxSize(width - button_w - m, px(teisu::PRESENT_LIST_HEIGHT)), 0,
                         nullptr, wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    delete_btn = new wxButton(this, wxID_ANY, u8(teisu::SAKJO), wxPoint(m + width - button_w, y), wxSize(button_w, -1));
    y += px(teisu::PRESENT_LIST_HEIGHT) + m;

    keep_chk = new wxCheckBox(this, wxID_ANY, u8(teisu::PRESENT_KEEP_TXT), wxPoint(m, y));
    keep_chk->SetSize(keep_chk->GetBestSize());
    // GetBottom is the last pixel inside the check box: at y 300 and 20 high it gives 319, so a
    // margin of 10 asks for 329. The window only grows here.
    const int bottom = keep_chk->GetRect().GetBottom() + m;
    if (bottom > px(teisu::PRESENT_WINDOW_HEIGHT)) SetClientSize(px(teisu::PRESENT_WINDOW_WIDTH), bottom);
    for (wxWindow* w : std::initializer_list<wxWindow*>{add_btn, delete_btn, keep_chk}) w->SetCursor(wxCursor(wxCURSOR_HAND));

    add_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { add(); });
    entry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { add(); });
    delete_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { remove(); });
    keep_chk->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        session_.set_display_keep(keep_chk->GetValue());
        if (saved_) saved_();
    });

    show(session_.settings().away.present, session_.settings().away.display_keep);
}

// A refused name stays in the entry box to be corrected; only an added one empties it. Empty input
// ends without a warning.
void PresentDialog::add() {
    std::vector<std::string> names = names_;
    switch (present_list::add_name(names, entry->GetValue().utf8_string())) {
        case present_list::AddOutcome::added:
            break;
        case present_list::AddOutcome::empty:
            return;
        case present_list::AddOutcome::listed:
            return warn(teisu::PRESENT_LISTED_TEXT);
        case present_list::AddOutcome::full:
            return warn(teisu::PRESENT_FULL_TEXT);
        case present_list::AddOutcome::too_long:
            return warn(teisu::PRESENT_TOO_LONG_TEXT);
    }
    entry->ChangeValue(wxEmptyString);
    // show sets both parts, so the box's present state is handed back to it unchanged.
    show(names, keep_chk->GetValue());
    save();
}

void PresentDialog::remove() {
    const int selected = list->GetSelection();
    // Rows match names_ one to one, with no extra row in front: three names have rows 0 to 2.
    if (selected == wxNOT_FOUND || selected >= static_cast<int>(names_.size()))
        return warn(teisu::NO_DELETE_ITEM_TEXT);
    std::vector<std::string> names = names_;
    names.erase(names.begin() + selected);
    show(names, keep_chk->GetValue());
    save();
}

void PresentDialog::reset() { show({}, presentset::KEEP_DEFAULT); }

void PresentDialog::show(const std::vector<std::string>& names, bool keep) {
    names_ = names;
    list->Clear();
    for (const auto& name : names_) list->Append(u8(name));
    // SetValue sends no wxEVT_CHECKBOX, so showing a state does not write it.
    keep_chk->SetValue(keep);
}

void PresentDialog::save() {
    // A failed write is not reported, like the other saves of this window.
    session_.save_present(names_);
    if (saved_) saved_();
}

void PresentDialog::warn(const char* text) {
    message_box(this, u8(text), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
}
