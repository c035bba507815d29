// appset.dat's rule list and the NG list as values and back. The rule list's shape is checked
// whole; a rule's kind is any whole number, of which only 0 to 3 ever match.
#include "viewer/model/rule_file.hpp"

#include <cstdint>

namespace binaryset {

namespace {

// Any whole number is a kind: one the reader does not know never matches, and the list
// keeps it. A kind of another type (text, fraction) makes the list no rule list.
bool is_rule_kind(const Value& kind) { return kind.is_number_integer(); }

RuleKind kind_of(const Value& kind) {
    if (kind.is_number_unsigned()) return RuleKind::from_unsigned(kind.get<std::uint64_t>());
    return RuleKind(kind.get<std::int64_t>());
}

// As the file held it: up to INT64_MAX a signed integer, as the known kinds always were.
Value kind_value(RuleKind kind) {
    if (kind.negative() || kind.unsigned_number() <= static_cast<std::uint64_t>(INT64_MAX))
        return Value(kind.signed_number());
    return Value(kind.unsigned_number());
}

}  // namespace

bool is_rule_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& rule : value) {
        if (!rule.is_array() || rule.size() != 3 || !is_rule_kind(rule[0]) || !rule[1].is_string() ||
            !rule[2].is_string())
            return false;
    }
    return true;
}

RuleList rules_from_value(const Value& value) {
    RuleList rules;
    if (!is_rule_list(value)) return rules;
    for (const auto& rule : value)
        rules.push_back({kind_of(rule[0]), rule[1].get<std::string>(), rule[2].get<std::string>()});
    return rules;
}

Value rules_to_value(const RuleList& rules) {
    Value out = Value::array();
    for (const auto& rule : rules) out.push_back(Value::array({kind_value(rule.kind), rule.word, rule.name}));
    return out;
}

bool is_text_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_string()) return false;
    return true;
}

}  // namespace binaryset
