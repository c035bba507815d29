#include "viewer/idle_setting.hpp"

#include "common/idleset.hpp"
#include "viewer/fonts.hpp"
#include "viewer/label.hpp"
#include "viewer/model/session.hpp"
#include "viewer/present_setting.hpp"
#include "viewer/teisu.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <algorithm>

IdleSettingGroup::IdleSettingGroup(wxWindow* frame, Session& session, std::function<void()> saved)
    : session_(session), saved_(std::move(saved)), frame_(frame) {
    idle_chk = new wxCheckBox(frame, wxID_ANY, u8(teisu::IDLE_CHECK_TXT),
                              ui_scale::px(teisu::IDLE_CHECK_PLACE));
    idle_chk->SetFont(make_font(teisu::ADDWINDOW_LABEL_BIG_FONT));
    // No background colour of its own: on GTK that hides the check mark, and the page's
    // colour shows through anyway.
    // GTK measures a check box before a font set on it reaches its label, which at a scale
    // above 100 % leaves the label's end cut; the row is free up to the group's right edge.
    const wxSize best = idle_chk->GetBestSize();
    const int room = frame->GetSize().GetWidth() - idle_chk->GetPosition().x - ui_scale::px(teisu::PRESENT_BTN_MARGIN);
    idle_chk->SetSize(std::max(best.GetWidth(), room), best.GetHeight());
    idle_chk->SetCursor(wxCursor(wxCURSOR_HAND));

    idle_min = new wxSpinCtrl(frame, wxID_ANY, wxEmptyString,
                              ui_scale::px(teisu::IDLE_SPIN_PLACE), wxDefaultSize,
                              wxSP_ARROW_KEYS, idleset::MINUTES_MIN, idleset::MINUTES_MAX, teisu::IDLE_MINUTES_FIRST);
    idle_min->SetFont(make_font(teisu::ADDWINDOW_LABEL_FONT));
    idle_min->SetSize(ui_scale::px(teisu::IDLE_SPIN_WIDTH), idle_min->GetBestSize().GetHeight());

    minutes_label = new ClickLabel(frame, u8(teisu::IDLE_MINUTES_TXT));
    minutes_label->SetFont(make_font(teisu::ADDWINDOW_LABEL_FONT));
    minutes_label->SetBackgroundColour(frame->GetBackgroundColour());
    minutes_label->set_anchor(Anchor::left);
    const wxRect spin = idle_min->GetRect();
    const wxSize text = minutes_label->GetBestSize();
    minutes_label->SetSize(spin.GetRight() + 1 + ui_scale::px(teisu::IDLE_LABEL_GAP), spin.GetTop() + (spin.GetHeight() - text.GetHeight()) / 2,
                           text.GetWidth(), text.GetHeight());

    present_btn = new wxButton(frame, wxID_ANY, u8(teisu::PRESENT_BTN_TXT));
    present_btn->SetFont(make_font(teisu::SAVE_BTN_FONT));
    present_btn->SetSize(present_btn->GetBestSize());
    present_btn->SetCursor(wxCursor(wxCURSOR_HAND));
    const int margin = ui_scale::px(teisu::PRESENT_BTN_MARGIN);
    present_btn->SetPosition(wxPoint(frame->GetSize().GetWidth() - margin - present_btn->GetSize().GetWidth(),
                                     frame->GetSize().GetHeight() - margin - present_btn->GetSize().GetHeight()));
    present_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { open_present(); });

    show(session_.settings().away.idle_minutes);
    idle_chk->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        idle_min->Enable(idle_chk->GetValue());
        write();
    });
    idle_min->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) {
        if (idle_chk->GetValue()) write();
    });
}

void IdleSettingGroup::turn_off() {
    show(idleset::OFF);
    if (PresentDialog* dialog = present_dialog()) dialog->reset();
}

PresentDialog* IdleSettingGroup::present_dialog() const {
    if (present_id_ == wxID_NONE) return nullptr;
    return dynamic_cast<PresentDialog*>(wxWindow::FindWindowById(present_id_));
}

PresentDialog* IdleSettingGroup::open_present() {
    PresentDialog* dialog = present_dialog();
    if (!dialog) {
        // Owned by the settings window, so it closes with it.
        dialog = new PresentDialog(wxGetTopLevelParent(frame_), session_, saved_);
        present_id_ = dialog->GetId();
    }
    dialog->Show();
    dialog->Raise();
    return dialog;
}

void IdleSettingGroup::show(int minutes) {
    const bool on = minutes != idleset::OFF;
    idle_chk->SetValue(on);
    // While off the box offers the first value again, whatever was stored before.
    idle_min->SetValue(on ? minutes : teisu::IDLE_MINUTES_FIRST);
    idle_min->Enable(on);
}

void IdleSettingGroup::write() {
    const int minutes = idle_chk->GetValue() ? idle_min->GetValue() : idleset::OFF;
    // A failed write is not reported, like the other saves of this window.
    session_.set_idle(minutes);
    if (saved_) saved_();
}
