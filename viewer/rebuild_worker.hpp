// The main window's report rebuilds: one at a time on a worker thread, each result handed
// over on the GUI thread.
#pragma once

#include "viewer/model/dataset.hpp"

#include <functional>
#include <memory>
#include <string>
#include <thread>

class RebuildWorker {
public:
    // Computes the new report on the worker thread; an exception is a failed rebuild.
    using Build = std::function<DataSet()>;
    // Runs on the GUI thread with the new report, or with none and the failure's reason.
    using HandOff = std::function<void(std::shared_ptr<DataSet> fresh, const std::string& error)>;

    RebuildWorker() = default;
    RebuildWorker(const RebuildWorker&) = delete;
    RebuildWorker& operator=(const RebuildWorker&) = delete;
    // A rebuild still running is dropped: its result finds the worker gone.
    ~RebuildWorker();

    // The previous rebuild has already handed over when a new one starts.
    void start(Build build, HandOff hand_off);
    // The window is closing: a result that arrives from now on is dropped.
    void close() { *alive_ = false; }

    // Keeps hand-offs out while it lives: a capture must grab the report that it
    // recoloured, and the commands around it must describe that same report.
    class Hold {
    public:
        explicit Hold(RebuildWorker& w) : w_(w) { ++w_.holds_; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        RebuildWorker& w_;
    };

private:
    // Runs a hand-off now, or right after the last hold ends.
    void hand_off(std::function<void()> step);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::thread thread_;
    int holds_ = 0;
    std::function<void()> held_;
};
