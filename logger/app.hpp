// The logger's application object: tray icon, sampler and the one-minute timer.
#pragma once

#include "logger/away.hpp"
#include "logger/gui_task.hpp"
#include "logger/main.hpp"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class MainClass : public wxEvtHandler {
public:
    // Builds the tray icon, then the sampler, then starts the repeating timer. `end_loop`
    // ends the application's event loop (the tray's exit command calls it).
    // The sampler comes first: when `claim` refuses the log folder (another logger holds
    // it) there is no tray icon and no timer, and `on_refused` is called when that is
    // found out only at a tick (logdir.dat could not be read at start).
    MainClass(std::function<void()> end_loop, Clock clock = system_local_time,
              LogWindow::Probe probe = foreground_sample, IdleSource idle = platform::input_idle,
              LogWindow::Claim claim = {}, std::function<void()> on_refused = {});
    ~MainClass() override;

    void main_timer(wxTimerEvent& event);
    // Writes what a failed write left in memory; at exit and when the session ends.
    void last_write();

    SysTray* tsk = nullptr;
    std::unique_ptr<LogWindow> log;
    wxTimer timer;

private:
    IdleSource idle_;
    std::function<void()> on_refused_;
};
