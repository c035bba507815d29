// Pointer decorations: hover colours and tooltips.
#pragma once

#include "viewer/label.hpp"

#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <string>

// One background colour while the pointer is over the widget, another after it left.
// Create it with new: the widget owns it and deletes it when the widget is destroyed
// (the private destructor keeps it off the stack).
class ColorChange : public wxEvtHandler {
public:
    ColorChange(wxWindow* widget, const wxColour& color_enter, const wxColour& color_leave);

private:
    ~ColorChange() override = default;
    void on_enter(wxMouseEvent& event);
    void on_leave(wxMouseEvent& event);
    void on_destroy(wxWindowDestroyEvent& event);

    wxWindow* widget_;
    wxColour enter_, leave_;
};

// The tooltip's states, apart from any window, so the rules can be tested directly.
class TipStateMachine {
public:
    // dismissed: no tip and no timer, and none until the pointer has left the widget; a
    // click, a menu or a new window ended the tip while the pointer was over it.
    enum class State { idle, waiting, shown, hiding, dismissed };
    enum class Timer { none, show, hide };

    // What the owner must do after an event.
    struct Actions {
        bool cancel_timer = false;
        Timer start = Timer::none;
        bool show_tip = false;
        bool hide_tip = false;
    };

    Actions enter();
    Actions motion();
    Actions leave();
    // `text_empty`: whether the tip would have no text (then nothing is shown).
    Actions timer_fired(bool text_empty);
    // A click, a menu or a new window: whatever was pending or shown ends.
    // `pointer_over`: whether the pointer is over the widget now.
    Actions dismiss(bool pointer_over);

    State state() const { return state_; }

private:
    State state_ = State::idle;
};

// Owned by the caller; it may outlive the widget (it lets go of it when the widget goes).
// The widget counts with the children it has when the tip is made: the pointer entering
// or leaving the whole counts (on Windows the child under the pointer gets the events),
// the widget's own motion restarts the rest time. A click anywhere, an open menu, a window
// shown or hidden, a minimised window or the program losing the focus ends every tip, and
// no tip shows while a menu is up.
class ToolTip : public wxEvtHandler {
public:
    // `labelwidtet`: a label whose current text (and exp_path, when it is a Label_Exp with
    // one) is shown instead of `text`.
    ToolTip(wxWindow* widget, std::string text = "tooltip", ClickLabel* labelwidtet = nullptr, int x = 0, int y = 0,
            int wait_enter = 200, int wait_leave = 200);
    ~ToolTip() override;

    // The text the tip would show now.
    std::string tip_text() const;
    TipStateMachine::State state() const { return machine_.state(); }
    wxWindow* tip_window() const { return tw_; }

    // The event handlers, also called by tests.
    void on_enter();
    void on_motion();
    void on_leave();
    void on_timer();
    void on_dismiss();
    // Whether the pointer is over the widget or one of its children, as their events tell.
    bool pointer_over() const { return inside_; }

    wxWindow* widget;
    std::string text;
    ClickLabel* labelwidtet;
    int xp, yp;
    int wait_enter, wait_leave;

private:
    void act(const TipStateMachine::Actions& a);
    void show_tip();
    void hide_tip();
    void bind_tree(wxWindow* window);
    void handle_enter(wxMouseEvent& event);
    void handle_motion(wxMouseEvent& event);
    void handle_leave(wxMouseEvent& event);
    void handle_timer(wxTimerEvent& event);
    void handle_destroy(wxWindowDestroyEvent& event);
    // The pointer has come over the widget or gone from it, by whichever part's event.
    void pointer_in();
    void pointer_out();
    bool owns(const wxWindow* window) const;  // the widget or one of its children
    friend class TipWatch;

    TipStateMachine machine_;
    bool inside_ = false;
    wxTimer timer_;
    wxWeakRef<wxWindow> tw_;  // the tip dies with its top-level owner too
};
