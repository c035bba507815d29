// The away option: when the user has left the computer alone for the minutes set in
// dat/idleset.dat, or the session is locked, a tick writes nothing, as if paused for that
// minute. Off unless the user turned it on; with it off a tick is exactly a sample.
// An idle minute still counts as present while a program the user listed
// (dat/presentset.dat) is in front, or while a program keeps the display on (a film, a
// call) and the user left that rule on (dat/keepset.dat); a locked session is away all
// the same.
#pragma once

#include "logger/main.hpp"
#include "platform/platform.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the idle time comes from: the system's (platform::input_idle) in the program,
// a stand-in in tests.
using IdleSource = std::function<std::optional<platform::InputIdle>()>;
// Whether a program keeps the display on: the system's (platform::display_kept) in the
// program, a stand-in in tests.
using KeepSource = std::function<std::optional<bool>()>;

// True when a tick must write nothing: the option is on (`minutes` > 0) and the source
// answers with at least that many minutes without input, or with the session locked. A
// source that cannot tell never keeps the logger from logging.
bool is_away(int minutes, const std::optional<platform::InputIdle>& idle);

// What else counts as present, looked at only for a minute that would be away.
struct Presence {
    bool listed_in_front = false;  // the program in front is on the user's list
    bool display_kept = false;     // a program keeps the display on, and the rule is on
};

// The same, with what counts as present: a locked session is away whatever asks; a
// listed program in front or a kept display makes an idle minute present.
bool is_away(int minutes, const std::optional<platform::InputIdle>& idle, const Presence& presence);

// True when `exe` is on `names`, case not counting (full Unicode folding).
bool is_listed(const std::vector<std::string>& names, std::string_view exe);

enum class TickResult {
    paused,        // logging is off: nothing was looked at
    away,          // the user is away: nothing was written
    logged,        // one sample written to both day files
    write_failed,  // one sample taken, the binary day file could not be written
};

// One tick of the one-minute timer. Paused comes first; then the option is read anew
// from its file (so a change applies from the next tick); the idle source is asked only
// while the option is on, and the list, the window in front and `keep` only for a minute
// the idle time alone would skip.
TickResult timer_tick(bool logging_on, LogWindow& log, const IdleSource& idle,
                      const KeepSource& keep = platform::display_kept);
