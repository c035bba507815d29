// A program that asks the system to keep the display on, as players and call programs do,
// is seen by the away option's check.
#include "platform/platform.hpp"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Gives the thread's request back whatever the test's outcome.
struct DisplayRequest {
    DisplayRequest() { SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED); }
    ~DisplayRequest() { SetThreadExecutionState(ES_CONTINUOUS); }
};

}  // namespace

TEST(DisplayKeepWin32, AThreadAskingForTheDisplayIsSeen) {
    const DisplayRequest request;
    const std::optional<bool> kept = platform::display_kept();
    if (under_wine() && kept != std::optional<bool>(true)) {
        GTEST_SKIP() << "Wine does not reflect SetThreadExecutionState in the system's execution state (it answered "
                     << (kept ? (*kept ? "kept" : "not kept") : "nothing") << ")";
    }
    EXPECT_EQ(kept, std::optional<bool>(true));
}
