#include "logger/away.hpp"

#include "common/case_fold.hpp"
#include "common/idleset.hpp"
#include "common/presentset.hpp"
#include "logger/teisu.hpp"

#include <cstdint>

namespace {

// Whatever goes wrong in a source counts as a source that cannot tell.
template <typename Source>
auto ask(const Source& source) -> decltype(source()) {
    if (!source) return std::nullopt;
    try {
        return source();
    } catch (...) {
        return std::nullopt;
    }
}

bool idle_past(int minutes, const platform::InputIdle& idle) {
    return idle.idle_ms >= static_cast<std::uint64_t>(minutes) * 60'000u;
}

}  // namespace

bool is_away(int minutes, const std::optional<platform::InputIdle>& idle) { return is_away(minutes, idle, {}); }

bool is_away(int minutes, const std::optional<platform::InputIdle>& idle, const Presence& presence) {
    if (minutes <= idleset::OFF || !idle) return false;
    if (idle->locked) return true;
    if (presence.listed_in_front || presence.display_kept) return false;
    return idle_past(minutes, *idle);
}

bool is_listed(const std::vector<std::string>& names, std::string_view exe) {
    if (exe.empty() || names.empty()) return false;
    const std::string folded = casefold(exe);
    for (const auto& name : names)
        if (casefold(name) == folded) return true;
    return false;
}

TickResult timer_tick(bool logging_on, LogWindow& log, const IdleSource& idle, const KeepSource& keep) {
    if (!logging_on) return TickResult::paused;
    const int minutes = idleset::read_minutes(teisu::DAT_IDLESET_PATH);
    if (minutes == idleset::OFF) return log.loopwin() ? TickResult::logged : TickResult::write_failed;
    const auto now = ask(idle);
    if (!is_away(minutes, now)) return log.loopwin() ? TickResult::logged : TickResult::write_failed;

    // Idle long enough, or locked: what else says the user is there. A lock decides alone.
    Presence presence;
    std::optional<WindowSample> sample;
    if (!now->locked) {
        const auto names = presentset::read_names(teisu::DAT_PRESENTSET_PATH);
        if (!names.empty()) {
            sample = log.look();
            presence.listed_in_front = is_listed(names, sample->exe);
        }
        if (!presence.listed_in_front && presentset::read_keep(teisu::DAT_KEEPSET_PATH))
            presence.display_kept = ask(keep).value_or(false);
    }
    if (is_away(minutes, now, presence)) return TickResult::away;
    const bool written = sample ? log.loopwin(std::move(*sample)) : log.loopwin();
    return written ? TickResult::logged : TickResult::write_failed;
}
