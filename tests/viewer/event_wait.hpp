// Runs the event loop until a condition holds or a deadline passes: for timers and
// clipboard transfers that finish asynchronously. This waits; it never times anything.
#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

template <class Condition>
bool run_events_until(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // The tests run outside wxApp::OnRun, so there may be no active loop to dispatch with.
    std::unique_ptr<wxGUIEventLoop> own;
    std::unique_ptr<wxEventLoopActivator> activate;
    if (!wxEventLoopBase::GetActive()) {
        own = std::make_unique<wxGUIEventLoop>();
        activate = std::make_unique<wxEventLoopActivator>(own.get());
    }
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        for (int i = 0; i < 100 && loop->Pending(); ++i) loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (!done()) wxMilliSleep(5);
    }
    return true;
}

// Delivers a worker's hand-offs (posted with CallAfter) until `busy` turns false; false
// when it is still set after `limit`.
inline bool deliver_while(const bool& busy, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (busy && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(5);
    }
    return !busy;
}

// The transient notices shown over a window: their texts and screen positions.
inline std::vector<std::pair<std::string, wxPoint>> notices_of(wxWindow* window) {
    std::vector<std::pair<std::string, wxPoint>> found;
    for (wxWindow* child : window->GetChildren()) {
        auto* popup = dynamic_cast<wxPopupWindow*>(child);
        if (!popup || !popup->IsShown()) continue;
        for (wxWindow* inner : popup->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(inner))
                found.emplace_back(text->GetLabel().utf8_string(), popup->GetScreenPosition());
    }
    return found;
}

// Waits until the window manager has placed and decorated the window and stopped moving it.
inline void settle(wxWindow& w) {
    wxPoint last(-1, -1);
    run_events_until(
        [&] {
            const wxPoint now = w.ClientToScreen(wxPoint(0, 0));
            const bool same = now == last;
            last = now;
            if (!same) wxMilliSleep(100);
            return same;
        },
        std::chrono::seconds(3));
}

}  // namespace test_support
