// The main window opened on a report of the test's own day files, for the tests that look
// at it on a real display.
#pragma once

#include "tests/viewer/window_fixture.hpp"

#include <string>

inline Placement rect_of(const wxWindow* w) {
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.width, r.height};
}

inline std::string text_of(const ClickLabel* label) { return label->GetLabel().utf8_string(); }

class MainWindow : public ViewerWindow {
protected:
    GUI_design& open(const Date& base = {2024, 1, 10}) { return open_window(base); }
};
