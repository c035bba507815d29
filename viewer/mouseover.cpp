#include "viewer/mouseover.hpp"

#include "viewer/fonts.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/wrap_text.hpp"

#include <wx/eventfilter.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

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
        case State::dismissed:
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
        case State::dismissed:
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
        case State::dismissed:  // nothing shown, nothing to hide: the next visit may show it
            state_ = State::idle;
            return {};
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
        case State::dismissed:
            return {};
        case State::hiding:
            state_ = State::idle;
            return Actions{.hide_tip = true};
    }
    return {};
}

TipStateMachine::Actions TipStateMachine::dismiss(bool pointer_over) {
    const bool tip_up = state_ == State::shown || state_ == State::hiding;
    state_ = pointer_over ? State::dismissed : State::idle;
    return Actions{.cancel_timer = true, .hide_tip = tip_up};
}

// ---- What happens elsewhere ----

// Sees every event of the program, for what ends all tips: a click anywhere, a menu
// opening (the tips stay away until it closes), a window shown. Registered while tips exist.
class TipWatch : public wxEventFilter {
public:
    static TipWatch& get() {
        static TipWatch* watch = new TipWatch;  // never destroyed: tips may outlive statics
        return *watch;
    }
    static bool menu_up() { return get().menus_ > 0; }

    void add(ToolTip* tip) {
        if (tips_.empty()) wxEvtHandler::AddFilter(this);
        tips_.push_back(tip);
    }
    void remove(ToolTip* tip) {
        std::erase(tips_, tip);
        if (tips_.empty()) {
            wxEvtHandler::RemoveFilter(this);
            menus_ = 0;
        }
    }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_RIGHT_DOWN ||
            type == wxEVT_AUX1_DOWN || type == wxEVT_AUX2_DOWN || type == wxEVT_LEFT_DCLICK ||
            type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DCLICK) {
            each([](ToolTip& tip) { tip.on_dismiss(); });
        } else if (type == wxEVT_MENU_OPEN) {
            ++menus_;
            each([](ToolTip& tip) { tip.on_dismiss(); });
        } else if (type == wxEVT_MENU_CLOSE) {
            if (menus_ > 0) --menus_;
            // The menu held the pointer: where it went meanwhile, no leave event said.
            each([](ToolTip& tip) {
                if (tip.inside_ && !(tip.widget && tip.widget->GetScreenRect().Contains(wxGetMousePosition())))
                    tip.pointer_out();
            });
        } else if (type == wxEVT_SHOW) {
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            // The tips themselves and the transient notices are popups; they cover nothing.
            // A window shown covers the tips; one hidden takes its widgets away.
            if (window && window->IsTopLevel() && !dynamic_cast<wxPopupWindow*>(window))
                each([](ToolTip& tip) { tip.on_dismiss(); });
        } else if (type == wxEVT_ACTIVATE_APP || type == wxEVT_ACTIVATE) {
            // Tips stay on top of everything: one left when the user turns to another
            // program (Alt+Tab, the pointer at rest) would stand over that program.
            if (!static_cast<wxActivateEvent&>(event).GetActive()) each([](ToolTip& tip) { tip.on_dismiss(); });
        } else if (type == wxEVT_ICONIZE) {
            if (static_cast<wxIconizeEvent&>(event).IsIconized()) each([](ToolTip& tip) { tip.on_dismiss(); });
        } else if (type == wxEVT_MOTION) {
            // The pointer moves over another window: it has left every tip's widget, even
            // when no leave event said so.
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            each([window](ToolTip& tip) {
                if (tip.inside_ && window && !tip.owns(window)) tip.pointer_out();
            });
        }
        return Event_Skip;
    }

private:
    template <class F>
    void each(F f) {
        // A tip may go while another one is told (a tip window's destruction runs events).
        const std::vector<ToolTip*> now = tips_;
        for (ToolTip* tip : now)
            if (std::find(tips_.begin(), tips_.end(), tip) != tips_.end()) f(*tip);
    }

    std::vector<ToolTip*> tips_;
    int menus_ = 0;
};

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
    bind_tree(widget);
    widget->Bind(wxEVT_DESTROY, &ToolTip::handle_destroy, this);
    TipWatch::get().add(this);
}

ToolTip::~ToolTip() {
    TipWatch::get().remove(this);
    timer_.Stop();
    hide_tip();
}

void ToolTip::bind_tree(wxWindow* window) {
    // Bound with `this` as the handler, so the bindings go away with either side.
    window->Bind(wxEVT_ENTER_WINDOW, &ToolTip::handle_enter, this);
    window->Bind(wxEVT_MOTION, &ToolTip::handle_motion, this);
    window->Bind(wxEVT_LEAVE_WINDOW, &ToolTip::handle_leave, this);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel()) bind_tree(child);
}

bool ToolTip::owns(const wxWindow* window) const {
    for (; window && widget; window = window->GetParent()) {
        if (window == widget) return true;
        if (window->IsTopLevel()) break;
    }
    return false;
}

std::string ToolTip::tip_text() const {
    if (!labelwidtet) return text;
    std::string shown = labelwidtet->GetLabel().utf8_string();
    if (shown.empty()) return shown;
    if (const auto* exp = dynamic_cast<const Label_Exp*>(labelwidtet); exp && !exp->exp_path.empty())
        shown += "\n" + exp->exp_path;
    return shown;
}

// While a menu is up nothing arms a tip; the menu's opening ended any that was pending.
void ToolTip::on_enter() {
    if (!TipWatch::menu_up()) act(machine_.enter());
}
void ToolTip::on_motion() {
    if (!TipWatch::menu_up()) act(machine_.motion());
}
void ToolTip::on_leave() { act(machine_.leave()); }
void ToolTip::on_timer() {
    if (TipWatch::menu_up()) act(machine_.dismiss(inside_));
    else act(machine_.timer_fired(tip_text().empty()));
}
void ToolTip::on_dismiss() { act(machine_.dismiss(inside_)); }

void ToolTip::pointer_in() {
    if (inside_) return;
    inside_ = true;
    on_enter();
}

void ToolTip::pointer_out() {
    if (!inside_) return;
    inside_ = false;
    on_leave();
}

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
    const wxPoint pad = ui_scale::px(teisu::TOOLCHIP_PADX, teisu::TOOLCHIP_PADY);
    auto* label = new wxStaticText(tip, wxID_ANY, wxString(), pad, wxDefaultSize, wxALIGN_LEFT);
    label->SetFont(make_font(teisu::TOOLCHIP_FONT));
    label->SetForegroundColour(wxColour(teisu::TOOLCHIP_FG));
    label->SetBackgroundColour(wxColour(teisu::TOOLCHIP_BG));
    // SetLabelText: an "&" in a window title is text, not a mnemonic.
    // One pixel less than the limit: text_extent adds a spare one to the widest line.
    label->SetLabelText(wrap_text(label, u8(shown), ui_scale::px(teisu::TOOLCHIP_WLENGTH) - 1));
    const wxSize text_size = text_extent(label);
    label->SetSize(pad.x, pad.y, text_size.x, text_size.y);
    tip->SetClientSize(text_size.x + 2 * pad.x, text_size.y + 2 * pad.y);
    tip->Move(widget->GetScreenPosition() + ui_scale::px(xp, yp));
    tip->Show();
    tw_ = tip;
}

void ToolTip::hide_tip() {
    if (tw_) tw_->Destroy();
    tw_ = nullptr;
}

void ToolTip::handle_enter(wxMouseEvent& event) {
    // From the widget or any child: moving between them is no new visit.
    pointer_in();
    event.Skip();
}

void ToolTip::handle_motion(wxMouseEvent& event) {
    // Motion over the children (a row's labels) does not restart the rest time; it still
    // tells that the pointer is here when an enter event went missing.
    if (!inside_) pointer_in();
    else if (event.GetEventObject() == widget) on_motion();
    event.Skip();
}

void ToolTip::handle_leave(wxMouseEvent& event) {
    // Leaving one part for another (on Windows the widget itself leaves for the child under
    // the pointer) keeps the pointer over the whole.
    if (!(widget && widget->GetScreenRect().Contains(wxGetMousePosition()))) pointer_out();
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
    inside_ = false;
}
