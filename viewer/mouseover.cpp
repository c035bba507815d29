#include "viewer/mouseover.hpp"

#include "viewer/fonts.hpp"
#include "viewer/teisu.hpp"
#include "viewer/wrap_text.hpp"

#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

// ---- ColorChange ----

ColorChange::ColorChange(wxWindow* widget, const wxColour& color_enter, const wxColour& color_leave)
    : widget_(widget), enter_(color_enter), leave_(color_leave) {
    // Bound with `this` as the handler, so the widget's other handlers of the same events
    // still run (we Skip) and the bindings go away with either side.
    widget_->Bind(wxEVT_ENTER_WINDOW, &ColorChange::on_enter, this);
    widget_->Bind(wxEVT_LEAVE_WINDOW, &ColorChange::on_leave, this);
    widget_->Bind(wxEVT_DESTROY, &ColorChange::on_destroy, this);
}

void ColorChange::on_enter(wxMouseEvent& event) {
    widget_->SetBackgroundColour(enter_);
    widget_->Refresh();
    event.Skip();
}

void ColorChange::on_leave(wxMouseEvent& event) {
    widget_->SetBackgroundColour(leave_);
    widget_->Refresh();
    event.Skip();
}

void ColorChange::on_destroy(wxWindowDestroyEvent& event) {
    event.Skip();
    // The destroy event of a child travels up to its parents; only our widget's own ends us.
    if (event.GetEventObject() != widget_) return;
    delete this;
}

// ---- TipStateMachine ----

namespace {
using Actions = TipStateMachine::Actions;
using Timer = TipStateMachine::Timer;

Actions arm() { return Actions{.cancel_timer = true, .start = Timer::show}; }
}  // namespace

TipStateMachine::Actions TipStateMachine::enter() {
    switch (state_) {
        case State::idle:
        case State::waiting:
            state_ = State::waiting;
            return arm();
        case State::shown:
        case State::hiding:  // the hide timer keeps running: only motion keeps the tip
            return {};
    }
    return {};
}

TipStateMachine::Actions TipStateMachine::motion() {
    switch (state_) {
        case State::idle:
        case State::waiting:
            state_ = State::waiting;
            return arm();
        case State::shown:
            return {};
        case State::hiding:
            state_ = State::shown;
            return Actions{.cancel_timer = true};
    }
    return {};
}

TipStateMachine::Actions TipStateMachine::leave() {
    switch (state_) {
        case State::idle:
            return Actions{.start = Timer::hide};
        case State::waiting:
            state_ = State::idle;
            return Actions{.cancel_timer = true, .start = Timer::hide};
        case State::shown:
            state_ = State::hiding;
            return Actions{.start = Timer::hide};
        case State::hiding:
            return Actions{.cancel_timer = true, .start = Timer::hide};
    }
    return {};
}

TipStateMachine::Actions TipStateMachine::timer_fired(bool text_empty) {
    switch (state_) {
        case State::idle:  // only a hide timer runs here; there is no tip left to hide
            return {};
        case State::waiting:
            if (text_empty) {
                state_ = State::idle;
                return {};
            }
            state_ = State::shown;
            return Actions{.show_tip = true};
        case State::shown:  // no timer runs while shown
            return {};
        case State::hiding:
            state_ = State::idle;
            return Actions{.hide_tip = true};
    }
    return {};
}

// ---- ToolTip ----

ToolTip::ToolTip(wxWindow* widget, std::string text, ClickLabel* labelwidtet, int x, int y, int wait_enter,
                 int wait_leave)
    : widget(widget),
      text(std::move(text)),
      labelwidtet(labelwidtet),
      xp(x),
      yp(y),
      wait_enter(wait_enter),
      wait_leave(wait_leave) {
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, &ToolTip::handle_timer, this);
    widget->Bind(wxEVT_ENTER_WINDOW, &ToolTip::handle_enter, this);
    widget->Bind(wxEVT_MOTION, &ToolTip::handle_motion, this);
    widget->Bind(wxEVT_LEAVE_WINDOW, &ToolTip::handle_leave, this);
    widget->Bind(wxEVT_DESTROY, &ToolTip::handle_destroy, this);
}

ToolTip::~ToolTip() {
    timer_.Stop();
    hide_tip();
}

std::string ToolTip::tip_text() const {
    if (!labelwidtet) return text;
    std::string shown = labelwidtet->GetLabel().utf8_string();
    if (shown.empty()) return shown;
    if (const auto* exp = dynamic_cast<const Label_Exp*>(labelwidtet); exp && !exp->exp_path.empty())
        shown += "\n" + exp->exp_path;
    return shown;
}

void ToolTip::on_enter() { act(machine_.enter()); }
void ToolTip::on_motion() { act(machine_.motion()); }
void ToolTip::on_leave() { act(machine_.leave()); }
void ToolTip::on_timer() { act(machine_.timer_fired(tip_text().empty())); }

void ToolTip::act(const TipStateMachine::Actions& a) {
    if (a.cancel_timer) timer_.Stop();
    if (a.start == TipStateMachine::Timer::show) timer_.StartOnce(wait_enter);
    if (a.start == TipStateMachine::Timer::hide) timer_.StartOnce(wait_leave);
    if (a.show_tip) show_tip();
    if (a.hide_tip) hide_tip();
}

void ToolTip::show_tip() {
    hide_tip();
    if (!widget) return;
    const std::string shown = tip_text();
    if (shown.empty()) return;

    // A popup (override-redirect on X) never takes the focus and is placed exactly where asked.
    auto* tip = new wxPopupWindow(wxGetTopLevelParent(widget), wxBORDER_NONE);
    tip->SetBackgroundColour(wxColour(teisu::TOOLCHIP_BG));
    auto* label = new wxStaticText(tip, wxID_ANY, wxString(), wxPoint(teisu::TOOLCHIP_PADX, teisu::TOOLCHIP_PADY),
                                   wxDefaultSize, wxALIGN_LEFT);
    label->SetFont(make_font(teisu::TOOLCHIP_FONT));
    label->SetForegroundColour(wxColour(teisu::TOOLCHIP_FG));
    label->SetBackgroundColour(wxColour(teisu::TOOLCHIP_BG));
    // SetLabelText: an "&" in a window title is text, not a mnemonic.
    // One pixel less than the limit: text_extent adds a spare one to the widest line.
    label->SetLabelText(wrap_text(label, wxString::FromUTF8(shown), teisu::TOOLCHIP_WLENGTH - 1));
    const wxSize text_size = text_extent(label);
    label->SetSize(teisu::TOOLCHIP_PADX, teisu::TOOLCHIP_PADY, text_size.x, text_size.y);
    tip->SetClientSize(text_size.x + 2 * teisu::TOOLCHIP_PADX, text_size.y + 2 * teisu::TOOLCHIP_PADY);
    tip->Move(widget->GetScreenPosition() + wxPoint(xp, yp));
    tip->Show();
    tw_ = tip;
}

void ToolTip::hide_tip() {
    if (tw_) tw_->Destroy();
    tw_ = nullptr;
}

void ToolTip::handle_enter(wxMouseEvent& event) {
    on_enter();
    event.Skip();
}

void ToolTip::handle_motion(wxMouseEvent& event) {
    on_motion();
    event.Skip();
}

void ToolTip::handle_leave(wxMouseEvent& event) {
    on_leave();
    event.Skip();
}

void ToolTip::handle_timer(wxTimerEvent&) { on_timer(); }

void ToolTip::handle_destroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != widget) return;
    // Nothing left to point at: no more tips for this widget.
    timer_.Stop();
    hide_tip();
    widget = nullptr;
    labelwidtet = nullptr;  // usually the widget itself
}
