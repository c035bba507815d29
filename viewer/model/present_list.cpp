/*
 * Matches names by their case-folded form but keeps the spelling given, both when a typed name
 * joins the caller's list and when a report's paths are reduced to distinct program names.
 */
#include "viewer/model/present_list.hpp"

#include "common/case_fold.hpp"
#include "common/presentset.hpp"
#include "platform/exe_name.hpp"

#include <algorithm>
#include <set>

namespace present_list {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

AddOutcome add_name(std::vector<std::string>& names, std::string_view typed) {
    const std::string_view name = trimmed(typed);
    if (name.empty()) return AddOutcome::empty;
    const std::string folded = casefold(name);
    // Looked up before the size check, so a name already on a full list is answered with `listed`,
    // not `full`.
    for (const auto& listed : names)
        if (casefold(listed) == folded) return AddOutcome::listed;
    if (names.size() >= presentset::NAMES_MAX) return AddOutcome::full;
    if (!presentset::is_name(name)) return AddOutcome::too_long;
    names.emplace_back(name);
    return AddOutcome::added;
}

std::vector<std::string> programs_of(const PathMap& paths) {
    std::vector<std::string> programs;
    std::set<std::string> seen;
    for (const auto& [name, path] : paths) {
        std::string exe = platform::exe_of(path);
        // The insert stands last: only a usable name enters `seen`. Of two spellings such as
        // "A.exe" and "a.exe", the one met first in `paths` is kept.
        if (exe.empty() || !presentset::is_name(exe) || !seen.insert(casefold(exe)).second) continue;
        programs.push_back(std::move(exe));
    }
    std::sort(programs.begin(), programs.end(), [](const std::string& a, const std::string& b) {
        return casefold(a) < casefold(b);
    });
    return programs;
}

}  // namespace present_list
