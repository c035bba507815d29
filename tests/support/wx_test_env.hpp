#pragma once

#include <gtest/gtest.h>

namespace test_support {

// True when the toolkit came up on a display; GUI tests skip otherwise.
bool toolkit_ready();

// Delivers pending events, then idle processing.
void run_event_loop_until_idle();

// True when the Windows build runs under Wine, for the few checks that meet a gap in Wine
// rather than in the program.
bool running_under_wine();

}  // namespace test_support

#define REQUIRE_TOOLKIT()                                                              \
    do {                                                                              \
        if (!test_support::toolkit_ready()) GTEST_SKIP() << "no X display (DISPLAY unset)"; \
    } while (0)
