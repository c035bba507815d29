// The tick arithmetic of the idle source, checked against a table of millisecond counts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace tick_cases {

// The count at the last input, the count now, and the answer expected from them.
struct TickCase {
    std::uint32_t last, now, expected;
    const char* what;
};

// Each case's answer from `ticks(last, now)`, named by the case where it differs.
template <class Ticks>
void expect_each(Ticks ticks, std::initializer_list<TickCase> cases) {
    for (const TickCase& c : cases) EXPECT_EQ(ticks(c.last, c.now), c.expected) << c.what;
}

}  // namespace tick_cases
