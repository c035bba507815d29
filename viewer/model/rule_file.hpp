// appset.dat's display-name rules and ngset.dat's NG list, as values of the store and back.
#pragma once

#include "common/value.hpp"
#include "viewer/model/kinds.hpp"

#include <string>
#include <vector>

// One display-name rule: the exe or the path equals the word, or the title begins or ends
// with it; the first rule that matches names the sample.
struct AppNameRule {
    RuleKind kind = RuleKind::exe_equals;
    std::string word;
    std::string name;
    bool operator==(const AppNameRule&) const = default;
};
using RuleList = std::vector<AppNameRule>;
using NgList = std::vector<std::string>;

namespace binaryset {

// A rule list is a list of [kind, word, name] with a whole-number kind and two texts; a
// kind other than 0 to 3 is kept as it is (it never matches). rules_from_value gives no
// rules for a value that is none.
RuleList rules_from_value(const Value& value);
Value rules_to_value(const RuleList& rules);
bool is_rule_list(const Value& value);
// The NG list's shape: a list of texts.
bool is_text_list(const Value& value);

}  // namespace binaryset
