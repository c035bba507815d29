// The idle time from the stamp of the last input: a stamp a little ahead of the tick count
// is the user at the machine, a wrap of the count between the input and now is real time.
#include "platform/win32/idle_ticks.hpp"

#include "tests/platform/win32/tick_cases.hpp"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Win32IdleTicks, AStampAheadOfTheCountIsNoIdleTimeAndAWrapIsRealTime) {
    constexpr std::uint32_t limit = platform::input_stamp_ahead_limit_ms;
    constexpr std::uint32_t max = 0xFFFFFFFFu;
    tick_cases::expect_each(platform::idle_ticks, {
        {1'000, 5'000, 4'000, "input 4 s ago"},
        {7, 7, 0, "input this very millisecond"},
        {5'016, 5'000, 0, "the stamp 16 ms ahead: the user is typing"},
        {5'001, 5'000, 0, "one millisecond ahead"},
        {5'000 + 90'000, 5'000, 0, "a minute and a half ahead"},
        {0x10u, 0xFFFFFFF0u, 0, "ahead across the wrap: the stamp has wrapped, the count not yet"},
        {0u, max, 0, "ahead by one across the wrap"},
        {0xFFFFFF00u, 0x00000100u, 0x200u, "input before the wrap, now after it: 512 ms"},
        {max, 0u, 1u, "one millisecond across the wrap"},
        {max - 3'600'000u + 1u, 0u, 3'600'000u, "an hour away across the wrap"},
        {0u, 45u * 86'400'000u, 45u * 86'400'000u, "45 days away"},
        {1'000u + limit, 1'000u, 0, "ahead by exactly the limit"},
        {1'000u + limit + 1u, 1'000u, max - limit, "ahead by more than the limit reads as a span"},
        {0u, max - limit, max - limit, "the longest idle time told, without a wrap"},
    });
}
