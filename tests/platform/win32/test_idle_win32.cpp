// The Windows idle source: the tick arithmetic at the wrap, and the real GetLastInputInfo
// answering and following input sent with SendInput.
#include "platform/platform.hpp"
#include "platform/win32/idle_ticks.hpp"

#include "tests/platform/win32/send_input.hpp"
#include "tests/platform/win32/tick_cases.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <thread>

using namespace std::chrono_literals;
using send_input::idle_after_input;
using send_input::nudge_mouse;
using send_input::press_shift;

TEST(Win32IdleTicks, TheDifferenceHoldsAcrossTheWrap) {
    // Each row gives the earlier tick, the later tick and the expected span. The spans are
    // unsigned 32-bit differences: 0x100 - 0xFFFFFF00 wraps to 0x200, or 512 ms.
    tick_cases::expect_each(platform::ticks_between, {
        {1'000, 5'000, 4'000, "no wrap"},
        {7, 7, 0, "input this very millisecond"},
        {0xFFFFFF00u, 0x00000100u, 0x200u, "input before the wrap, now after it"},
        {0xFFFFFFFFu, 0u, 1u, "one millisecond across the wrap"},
        {0u, 0xFFFFFFFFu, 0xFFFFFFFFu, "the longest span the count can tell"},
        {0x10u, 0x0001'0000u + 0x10u, 0x0001'0000u, "after the wrap both"},
    });
}

TEST(Win32Idle, AnswersAndInputStartsTheCountOver) {
    ASSERT_TRUE(nudge_mouse());
    // Polls for up to about two seconds, since the queued move may not show at once.
    const auto fresh = idle_after_input();
    ASSERT_TRUE(fresh.has_value()) << "GetLastInputInfo answers";
    EXPECT_LT(fresh->idle_ms, 1000u) << "right after SendInput";
    EXPECT_FALSE(fresh->locked) << "the input desktop is our own";

    std::this_thread::sleep_for(1500ms);
    const auto later = platform::input_idle();
    ASSERT_TRUE(later.has_value());
    // The 100 ms below the sleep allow for the coarse steps of the tick count. Real input during
    // the sleep would fail this check.
    EXPECT_GE(later->idle_ms, 1400u) << "1.5 s without input";
    EXPECT_LT(later->idle_ms, 60'000u);

    // The idle time is past 1000 ms by now, so a reading below that shows the key press was
    // counted.
    ASSERT_TRUE(press_shift());
    const auto after_key = idle_after_input();
    ASSERT_TRUE(after_key.has_value());
    EXPECT_LT(after_key->idle_ms, 1000u) << "a key press starts the count over";
}
