// The desktop's session bus, asked whether a program inhibits the session's idle (a player,
// a call): the GNOME session manager's IsInhibited for idle and the freedesktop power
// management's HasInhibit. One private connection of our own, opened on first use and again
// once the bus dropped it. The logger asks from its GUI thread, so a look never waits
// longer than its bound, whatever the bus or a peer does.
#pragma once

#include <chrono>
#include <optional>

namespace platform::x11 {

// The longest wait for one answer: connecting to the bus, then both peers asked at once.
inline constexpr std::chrono::milliseconds kBusAnswerBound{300};

// True when a program inhibits idle; false when at least one of the two answered and none
// said so; nothing when neither could tell (no session bus, a name without an owner, no
// answer in time, an error, a reply of another type).
std::optional<bool> session_idle_inhibited();

}  // namespace platform::x11
