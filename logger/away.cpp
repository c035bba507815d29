#include "logger/away.hpp"

#include "common/idleset.hpp"
#include "logger/teisu.hpp"

#include <cstdint>

namespace {

// Whatever goes wrong in the source counts as a source that cannot tell.
std::optional<platform::InputIdle> ask(const IdleSource& idle) {
    if (!idle) return std::nullopt;
    try {
        return idle();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

bool is_away(int minutes, const std::optional<platform::InputIdle>& idle) {
    if (minutes <= idleset::OFF || !idle) return false;
    if (idle->locked) return true;
    return idle->idle_ms >= static_cast<std::uint64_t>(minutes) * 60'000u;
}

TickResult timer_tick(bool logging_on, LogWindow& log, const IdleSource& idle) {
    if (!logging_on) return TickResult::paused;
    const int minutes = idleset::read_minutes(teisu::DAT_IDLESET_PATH);
    if (minutes != idleset::OFF && is_away(minutes, ask(idle))) return TickResult::away;
    return log.loopwin() ? TickResult::logged : TickResult::write_failed;
}
