// The main window's report rebuilds: one at a time on a worker thread, each result handed
// over on the GUI thread.
#pragma once

#include "viewer/model/dataset.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Keeps every rebuild's hand-off out while it lives. A menu, a dialog, a message box or a
// capture of the viewer acts on the report it showed when it opened; a hand-off arriving
// meanwhile waits and is installed right after the last of them has ended. Modal dialogs
// and message boxes hold by themselves (through the toolkit's modal hook); menus and
// captures make one of these around themselves and the command they run.
class HandOffHold {
public:
    HandOffHold();
    HandOffHold(const HandOffHold&) = delete;
    HandOffHold& operator=(const HandOffHold&) = delete;
    ~HandOffHold();

    // Whether a hold, or a modal dialog or box of the viewer, keeps hand-offs out now.
    static bool active();
};

class RebuildWorker {
public:
    // Computes the new report on the worker thread; an exception is a failed rebuild.
    using Build = std::function<DataSet()>;
    // Runs on the GUI thread with the new report, or with none and the failure's reason.
    using HandOff = std::function<void(std::shared_ptr<DataSet> fresh, const std::string& error)>;

    RebuildWorker();
    RebuildWorker(const RebuildWorker&) = delete;
    RebuildWorker& operator=(const RebuildWorker&) = delete;
    // A rebuild still running is told to stop and is waited for; its result is dropped.
    ~RebuildWorker();

    // The previous rebuild has already handed over when a new one starts.
    void start(Build build, HandOff hand_off);
    // The window is closing: a running build stops at its next day, and a result that
    // arrives from now on is dropped.
    void close() {
        *alive_ = false;
        stop_ = true;
    }
    // Set once the window closes; a build reads it between days.
    const std::atomic<bool>* stop_flag() const { return &stop_; }

    // The capture's hold keeps its old name.
    using Hold = HandOffHold;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
