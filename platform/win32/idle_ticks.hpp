// The arithmetic of the 32-bit millisecond tick count, kept apart so it can be tested at
// the wrap.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds from the tick count `last` to the tick count `now`. The count wraps to 0
// every 49.7 days; unsigned 32-bit arithmetic carries the difference across the wrap, so
// this holds for any span shorter than that.
constexpr std::uint32_t ticks_between(std::uint32_t last, std::uint32_t now) { return now - last; }

}  // namespace platform
