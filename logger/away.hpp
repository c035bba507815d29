// The away option: when the user has left the computer alone for the minutes set in
// dat/idleset.dat, or the session is locked, a tick writes nothing, as if paused for that
// minute. Off unless the user turned it on; with it off a tick is exactly a sample.
#pragma once

#include "logger/main.hpp"
#include "platform/platform.hpp"

#include <functional>
#include <optional>

// Where the idle time comes from: the system's (platform::input_idle) in the program,
// a stand-in in tests.
using IdleSource = std::function<std::optional<platform::InputIdle>()>;

// True when a tick must write nothing: the option is on (`minutes` > 0) and the source
// answers with at least that many minutes without input, or with the session locked. A
// source that cannot tell never keeps the logger from logging.
bool is_away(int minutes, const std::optional<platform::InputIdle>& idle);

enum class TickResult {
    paused,        // logging is off: nothing was looked at
    away,          // the user is away: nothing was written
    logged,        // one sample written to both day files
    write_failed,  // one sample taken, the binary day file could not be written
};

// One tick of the one-minute timer. Paused comes first; then the option is read anew
// from its file (so a change applies from the next tick); the idle source is asked only
// while the option is on.
TickResult timer_tick(bool logging_on, LogWindow& log, const IdleSource& idle);
