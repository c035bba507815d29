// The main window raised on top of the desktop for the tests of its tips under the real
// pointer, and the tips it has on screen.
#pragma once

#include "tests/viewer/main_window_fixture.hpp"
#include "viewer/mouseover.hpp"

#include <chrono>
#include <string>
#include <vector>

class TipsOnTop : public MainWindow {
protected:
    // The main window opened and raised, once the desktop shows it and, with `focused`,
    // has given it the focus too.
    GUI_design& open_raised(bool focused) {
        GUI_design& g = open();
        test_support::settle(*frame_);
        frame_->Raise();
        test_support::run_events_until(
            [&] { return frame_->IsShownOnScreen() && (!focused || frame_->IsActive()); }, std::chrono::seconds(2));
        return g;
    }

    // The tips on screen now, by their texts.
    static std::vector<std::string> tips_shown(GUI_design& g) {
        std::vector<std::string> shown;
        for (const auto& tip : g.tooltips)
            if (tip->tip_window() && tip->tip_window()->IsShown()) shown.push_back(tip->tip_text());
        return shown;
    }
};
