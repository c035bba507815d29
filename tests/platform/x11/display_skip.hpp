// The X11 platform tests that need the shared virtual display skip themselves without it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace display_skip {

inline bool have_display() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

}  // namespace display_skip

#define SKIP_WITHOUT_DISPLAY()               \
    if (!display_skip::have_display())       \
    GTEST_SKIP() << "DISPLAY is not set; run under tests/support/with-display"
