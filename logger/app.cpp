#include "logger/app.hpp"

#include "logger/teisu.hpp"

MainClass::MainClass(std::function<void()> end_loop, Clock clock, LogWindow::Probe probe, IdleSource idle,
                     LogWindow::Claim claim, std::function<void()> on_refused)
    : idle_(std::move(idle)), on_refused_(std::move(on_refused)) {
    log = std::make_unique<LogWindow>(std::move(clock), std::move(probe), std::move(claim));
    if (log->refused()) return;
    tsk = new SysTray(std::move(end_loop));
    Bind(wxEVT_TIMER, &MainClass::main_timer, this);
    timer.SetOwner(this);
    // No sample at start: the first comes one period from now. The timer also runs while
    // paused, so a pause skips ticks without shifting their rhythm.
    timer.Start(teisu::LOG_INTERVAL * 1000, wxTIMER_CONTINUOUS);
}

MainClass::~MainClass() {
    timer.Stop();
    last_write();
    if (tsk) {
        tsk->RemoveIcon();
        delete tsk;
    }
}

void MainClass::last_write() {
    // Minutes that a failed write left in memory are tried once more before the end.
    if (log) log->last_write();
}

void MainClass::main_timer(wxTimerEvent&) {
    if (!tsk) return;
    const TickResult result = timer_tick(tsk->flag, *log, idle_);
    if (log->refused()) {
        timer.Stop();
        if (on_refused_) on_refused_();
        return;
    }
    if (result != TickResult::paused) tsk->set_away(result == TickResult::away);
    if (result == TickResult::logged) tsk->set_failing(false);
    if (result == TickResult::write_failed) tsk->set_failing(true);
}
