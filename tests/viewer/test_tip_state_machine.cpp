// The tooltip's state table on its own, every cell of it.
#include "viewer/mouseover.hpp"

#include <gtest/gtest.h>

namespace {

using State = TipStateMachine::State;
using Timer = TipStateMachine::Timer;

// The events are the machine's methods with their flag folded in: timer_fired() and dismiss() each
// take a bool, so each appears twice.
enum class Event { enter, motion, leave, timer, timer_empty, dismiss_over, dismiss_away };

// Mirrors the machine's Actions in a form short enough for the table. The order is cancel the
// pending timer, start a timer, show, hide; the rows fill it by position, so swapping two bools
// would compile and change the meaning.
struct Expect {
    bool cancel;
    Timer start;
    bool show;
    bool hide;
};

// One transition: in state `from`, `event` must ask for `actions` and leave the machine in `to`.
struct Cell {
    State from;
    Event event;
    Expect actions;
    State to;
};

// Brings a fresh machine into `state` through its own events.
TipStateMachine machine_in(State state) {
    // The states lie on one path: enter() leads from idle to waiting, the timer with a text to
    // shown, leave() to hiding. The function stops as soon as the wanted state is reached.
    // Dismissed is off that path and is reached from idle by a dismissal with the pointer over the
    // widget.
    TipStateMachine m;
    if (state == State::idle) return m;
    if (state == State::dismissed) {
        m.dismiss(true);
        return m;
    }
    m.enter();
    if (state == State::waiting) return m;
    m.timer_fired(false);
    if (state == State::shown) return m;
    m.leave();
    return m;
}

TipStateMachine::Actions fire(TipStateMachine& m, Event e) {
    switch (e) {
        case Event::enter: return m.enter();
        case Event::motion: return m.motion();
        case Event::leave: return m.leave();
        case Event::timer: return m.timer_fired(false);
        case Event::timer_empty: return m.timer_fired(true);
        case Event::dismiss_over: return m.dismiss(true);
        case Event::dismiss_away: return m.dismiss(false);
    }
    // Reached only for a value outside the enumerators; it asks for no action.
    return {};
}

// Readable state names for the trace of a failing cell.
const char* name(State s) {
    switch (s) {
        case State::idle: return "idle";
        case State::waiting: return "waiting";
        case State::shown: return "shown";
        case State::hiding: return "hiding";
        case State::dismissed: return "dismissed";
    }
    return "?";
}

const char* name(Event e) {
    switch (e) {
        case Event::enter: return "enter";
        case Event::motion: return "motion";
        case Event::leave: return "leave";
        case Event::timer: return "timer";
        case Event::timer_empty: return "timer (empty text)";
        case Event::dismiss_over: return "dismiss (pointer over the widget)";
        case Event::dismiss_away: return "dismiss (pointer elsewhere)";
    }
    return "?";
}

// Cancelling and starting together restarts the wait. While waiting, each motion asks for this
// again, so the tip appears only after the pointer has rested for the full delay.
constexpr Expect ARM{true, Timer::show, false, false};
constexpr Expect NOTHING{false, Timer::none, false, false};

// Two cells are easy to misread. Leaving in idle starts the hide timer although nothing is shown,
// and when that timer fires in idle nothing happens. In hiding, a motion cancels the timer and
// keeps the tip, while an enter alone changes nothing and lets the timer run on.
const Cell kTable[] = {
    {State::idle, Event::enter, ARM, State::waiting},
    {State::idle, Event::motion, ARM, State::waiting},
    {State::idle, Event::leave, {false, Timer::hide, false, false}, State::idle},
    {State::idle, Event::timer, NOTHING, State::idle},
    {State::waiting, Event::enter, ARM, State::waiting},
    {State::waiting, Event::motion, ARM, State::waiting},
    {State::waiting, Event::leave, {true, Timer::hide, false, false}, State::idle},
    {State::waiting, Event::timer, {false, Timer::none, true, false}, State::shown},
    {State::waiting, Event::timer_empty, NOTHING, State::idle},
    {State::shown, Event::enter, NOTHING, State::shown},
    {State::shown, Event::motion, NOTHING, State::shown},
    {State::shown, Event::leave, {false, Timer::hide, false, false}, State::hiding},
    {State::hiding, Event::enter, NOTHING, State::hiding},
    {State::hiding, Event::motion, {true, Timer::none, false, false}, State::shown},
    {State::hiding, Event::leave, {true, Timer::hide, false, false}, State::hiding},
    {State::hiding, Event::timer, {false, Timer::none, false, true}, State::idle},
    // A click, a menu or a new window ends whatever was pending or shown; while the
    // pointer stays, the tip stays away.
    {State::idle, Event::dismiss_over, {true, Timer::none, false, false}, State::dismissed},
    {State::waiting, Event::dismiss_over, {true, Timer::none, false, false}, State::dismissed},
    {State::shown, Event::dismiss_over, {true, Timer::none, false, true}, State::dismissed},
    {State::hiding, Event::dismiss_over, {true, Timer::none, false, true}, State::dismissed},
    {State::dismissed, Event::dismiss_over, {true, Timer::none, false, false}, State::dismissed},
    {State::idle, Event::dismiss_away, {true, Timer::none, false, false}, State::idle},
    {State::waiting, Event::dismiss_away, {true, Timer::none, false, false}, State::idle},
    {State::shown, Event::dismiss_away, {true, Timer::none, false, true}, State::idle},
    {State::hiding, Event::dismiss_away, {true, Timer::none, false, true}, State::idle},
    {State::dismissed, Event::dismiss_away, {true, Timer::none, false, false}, State::idle},
    {State::dismissed, Event::enter, NOTHING, State::dismissed},
    {State::dismissed, Event::motion, NOTHING, State::dismissed},
    {State::dismissed, Event::leave, NOTHING, State::idle},
    {State::dismissed, Event::timer, NOTHING, State::dismissed},
};

TEST(TipStateMachine, EveryCellOfTheTable) {
    for (const Cell& c : kTable) {
        // Names the cell in any failure below, since all cells share the same few check lines.
        SCOPED_TRACE(std::string(name(c.from)) + " + " + name(c.event));
        // A new machine for each cell, so no cell depends on what an earlier one left behind.
        TipStateMachine m = machine_in(c.from);
        // Getting here uses transitions that are themselves under test. If one of them is broken,
        // this stops the test before the cell is judged from the wrong state.
        ASSERT_EQ(m.state(), c.from);
        const auto a = fire(m, c.event);
        EXPECT_EQ(a.cancel_timer, c.actions.cancel);
        EXPECT_EQ(a.start, c.actions.start);
        EXPECT_EQ(a.show_tip, c.actions.show);
        EXPECT_EQ(a.hide_tip, c.actions.hide);
        // The new state is checked along with the actions, since several cells ask for the same
        // actions and differ only in where they lead, such as a dismissal in idle with the pointer
        // over the widget or elsewhere.
        EXPECT_EQ(m.state(), c.to);
    }
}

}  // namespace
