/*
 * Works on plain values and keeps no state: plan_add only looks, and its answer tells the caller
 * whether to pass an index on to add, which changes the list.
 */
#include "viewer/model/rule_edit.hpp"

#include <algorithm>

namespace rule_edit {

bool blank_text(std::string_view text) {
    constexpr std::string_view ideographic_space = "\u3000";
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') ++i;
        else if (text.substr(i).starts_with(ideographic_space)) i += ideographic_space.size();
        else return false;
    }
    return true;
}

std::vector<std::string> ng_lines(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further '\n' the line runs to the end of the text, and `start` then passes the
        // size, which ends the loop. "a\n\nb" gives "a" and "b".
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

AddPlan plan_add(const RuleList& rules, const AppNameRule& rule) {
    if (blank_text(rule.word)) return {AddCheck::blank_word};
    if (blank_text(rule.name)) return {AddCheck::blank_name};
    const auto same = std::find_if(rules.begin(), rules.end(), [&](const AppNameRule& r) {
        return r.kind == rule.kind && r.word == rule.word;
    });
    if (same == rules.end()) return {AddCheck::appends};
    return {AddCheck::replaces, static_cast<std::size_t>(same - rules.begin())};
}

void add(RuleList& rules, const AppNameRule& rule, std::optional<std::size_t> replaced) {
    // The index counts places before the append and holds only while the list is unchanged since
    // plan_add.
    if (replaced && *replaced < rules.size()) rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(*replaced));
    rules.push_back(rule);
}

std::optional<std::size_t> move_target(std::size_t count, std::size_t from, Step step) {
    if (from >= count) return std::nullopt;
    if (step == Step::up) return from == 0 ? std::nullopt : std::optional(from - 1);
    return from + 1 == count ? std::nullopt : std::optional(from + 1);
}

}  // namespace rule_edit
