// The settings window's edits as plain list operations: what adding, moving and deleting a
// display-name rule does to the rule list, and how the NG text box reads, with no window.
#pragma once

#include "viewer/model/binaryset.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rule_edit {

// True when the text holds nothing but spaces (U+0020) and ideographic spaces (U+3000).
bool blank_text(std::string_view text);

// The NG list a text box's content stands for: one name per line, empty lines dropped,
// every other line exactly as typed.
std::vector<std::string> ng_lines(std::string_view text);

// What adding a rule asks for. A rule of the same kind and word is replaced only once the
// user agrees; the display name does not make a rule another one.
enum class AddCheck { blank_word, blank_name, replaces, appends };
struct AddPlan {
    AddCheck check = AddCheck::appends;
    std::size_t replaced = 0;  // with AddCheck::replaces: the first rule of the same kind and word
};
AddPlan plan_add(const RuleList& rules, const AppNameRule& rule);

// Removes rule `replaced` (when given and in the list), then appends `rule`: a replaced
// rule moves to the last place in the rule order.
void add(RuleList& rules, const AppNameRule& rule, std::optional<std::size_t> replaced = std::nullopt);

enum class Step { up, down };
// Where a move of rule `from` one step goes; none at the list's end in that direction or
// for a rule not in the list.
std::optional<std::size_t> move_target(std::size_t count, std::size_t from, Step step);

}  // namespace rule_edit
