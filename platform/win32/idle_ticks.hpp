// The arithmetic of the 32-bit millisecond tick count, kept apart so it can be tested at
// the wrap.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds from the tick count `last` to the tick count `now`. The count wraps to 0
// every 49.7 days; unsigned 32-bit arithmetic carries the difference across the wrap, so
// this holds for any span shorter than that.
constexpr std::uint32_t ticks_between(std::uint32_t last, std::uint32_t now) { return now - last; }

// How far the stamp of the last input may run ahead of the tick count and still be read as
// "just now". Windows does not promise that the stamp is behind the count it is compared
// with; read as a span, a stamp ahead by a few milliseconds is 49.7 days.
constexpr std::uint32_t input_stamp_ahead_limit_ms = 24u * 60u * 60u * 1000u;

// Milliseconds without input, from the stamp of the last input and the tick count now. A
// stamp ahead of `now` by up to the limit is no idle time at all: the user is at the
// machine. The two cannot be told apart from an input 48.7 to 49.7 days ago, which is
// beyond what the 32-bit count can tell anyway; a wrap of the count between an input and
// now (the stamp large, `now` small) is a short real span and counts in full.
constexpr std::uint32_t idle_ticks(std::uint32_t last_input, std::uint32_t now) {
    const std::uint32_t span = ticks_between(last_input, now);
    const std::uint32_t ahead = ticks_between(now, last_input);
    return ahead != 0 && ahead <= input_stamp_ahead_limit_ms ? 0 : span;
}

}  // namespace platform
