#include "viewer/rebuild_worker.hpp"

#include <wx/app.h>

#include <exception>
#include <utility>

RebuildWorker::~RebuildWorker() {
    alive_.reset();
    if (thread_.joinable()) thread_.join();
}

void RebuildWorker::start(Build build, HandOff hand_off_fn) {
    if (thread_.joinable()) thread_.join();  // the previous one has already handed over
    std::weak_ptr<bool> alive = alive_;
    thread_ = std::thread([this, alive, build = std::move(build), done = std::move(hand_off_fn)] {
        std::shared_ptr<DataSet> fresh;
        std::string error;
        try {
            fresh = std::make_shared<DataSet>(build());
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        wxTheApp->CallAfter([this, alive, fresh, error, done] {
            const auto open = alive.lock();
            if (!open || !*open) return;  // the window closed meanwhile
            hand_off([fresh, error, done] { done(fresh, error); });
        });
    });
}

void RebuildWorker::hand_off(std::function<void()> step) {
    if (holds_ > 0) {
        held_ = std::move(step);  // one worker at a time: never more than one waits
        return;
    }
    step();
}

RebuildWorker::Hold::~Hold() {
    if (--w_.holds_ > 0 || !w_.held_) return;
    const std::function<void()> step = std::exchange(w_.held_, nullptr);
    step();
}
