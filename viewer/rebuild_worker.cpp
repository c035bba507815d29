#include "viewer/rebuild_worker.hpp"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

// What keeps hand-offs out, and the ones that wait. GUI thread only.
int holds = 0;
std::vector<wxWeakRef<wxDialog>> open_dialogs;
std::vector<std::function<void()>> waiting;

bool held() {
    // A dialog that a later hook answered without showing it gets no exit call; it is gone
    // once its caller returns, and holds no more.
    std::erase_if(open_dialogs, [](const wxWeakRef<wxDialog>& d) { return !d; });
    return holds > 0 || !open_dialogs.empty();
}

// Runs the waiting hand-offs, unless something holds them still.
void release() {
    while (!held() && !waiting.empty()) {
        const std::function<void()> step = std::move(waiting.front());
        waiting.erase(waiting.begin());
        step();
    }
}

void release_later() {
    if (!waiting.empty() && wxTheApp) wxTheApp->CallAfter([] { release(); });
}

// Every modal dialog and message box of the program, native ones included, opens and
// closes through here.
class DialogWatch : public wxModalDialogHook {
public:
    static void install() {
        static DialogWatch* watch = nullptr;  // never destroyed: the toolkit keeps a pointer
        if (watch) return;
        watch = new DialogWatch;
        watch->Register();
    }

protected:
    int Enter(wxDialog* dialog) override {
        open_dialogs.emplace_back(dialog);
        // In case a later hook answers it without showing it: look again afterwards.
        release_later();
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        const auto it = std::find_if(open_dialogs.begin(), open_dialogs.end(),
                                     [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
        if (it != open_dialogs.end()) open_dialogs.erase(it);
        // After the code that asked has seen the answer and acted on it.
        release_later();
    }
};

}  // namespace

HandOffHold::HandOffHold() { ++holds; }

HandOffHold::~HandOffHold() {
    // The menu's command or the capture is done: what waited goes in now.
    if (--holds == 0) release();
}

bool HandOffHold::active() { return held(); }

RebuildWorker::RebuildWorker() { DialogWatch::install(); }

RebuildWorker::~RebuildWorker() {
    close();
    if (thread_.joinable()) thread_.join();
}

void RebuildWorker::start(Build build, HandOff hand_off_fn) {
    if (thread_.joinable()) thread_.join();  // the previous one has already handed over
    std::weak_ptr<bool> alive = alive_;
    thread_ = std::thread([alive, build = std::move(build), done = std::move(hand_off_fn)] {
        std::shared_ptr<DataSet> fresh;
        std::string error;
        try {
            fresh = std::make_shared<DataSet>(build());
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        wxTheApp->CallAfter([alive, fresh, error, done] {
            // Checked when it runs: the window may close while it waits.
            const auto step = [alive, fresh, error, done] {
                const auto still = alive.lock();
                if (still && *still) done(fresh, error);
            };
            if (held()) waiting.push_back(step);
            else step();
        });
    });
}
