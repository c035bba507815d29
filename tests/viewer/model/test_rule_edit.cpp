// The settings window's rule and NG edits, without a window.
#include "viewer/model/rule_edit.hpp"

#include <gtest/gtest.h>

#include <optional>

using rule_edit::AddCheck;
using rule_edit::Step;

namespace {

// kCode and kTitle share a word but differ in kind, so a lookup by word alone would confuse them;
// kA and kCode share only the kind.
const AppNameRule kCode{RuleKind::exe_equals, "code.exe", "Code"};
const AppNameRule kA{RuleKind::exe_equals, "a.exe", "A"};
const AppNameRule kTitle{RuleKind::title_starts, "code.exe", "Title"};

}  // namespace

TEST(RuleEdit, AddingChecksTheTextsThenLooksForTheSameKindAndWord) {
    // Places 0 and 3 hold the same kind and word, so an expected place of 0 shows that the search
    // takes the first match, not the last.
    const RuleList rules = {kCode, kA, kTitle, {RuleKind::exe_equals, "code.exe", "Second"}};
    struct Case {
        const char* what;
        AppNameRule rule;
        AddCheck check;
        std::size_t replaced;
    };
    const Case cases[] = {
        {"empty word", {RuleKind::exe_equals, "", "X"}, AddCheck::blank_word, 0},
        {"word of spaces and ideographic spaces", {RuleKind::path_equals, " \u3000 ", "X"}, AddCheck::blank_word, 0},
        {"both blank: the word is asked for first", {RuleKind::exe_equals, " ", ""}, AddCheck::blank_word, 0},
        {"empty name", {RuleKind::exe_equals, "x.exe", ""}, AddCheck::blank_name, 0},
        {"name of ideographic spaces", {RuleKind::exe_equals, "x.exe", "\u3000\u3000"}, AddCheck::blank_name, 0},
        {"a tab is text", {RuleKind::exe_equals, "\t", "X"}, AddCheck::appends, 0},
        {"same kind and word: the first such rule", {RuleKind::exe_equals, "code.exe", "VS Code"}, AddCheck::replaces, 0},
        {"same kind and word, later in the list", {RuleKind::title_starts, "code.exe", "T2"}, AddCheck::replaces, 2},
        {"same word, other kind", {RuleKind::title_ends, "code.exe", "X"}, AddCheck::appends, 0},
        {"a word with spaces around is another word", {RuleKind::exe_equals, " a.exe", "A"}, AddCheck::appends, 0},
        {"same name, other word", {RuleKind::exe_equals, "b.exe", "A"}, AddCheck::appends, 0},
    };
    for (const Case& c : cases) {
        const rule_edit::AddPlan plan = rule_edit::plan_add(rules, c.rule);
        EXPECT_EQ(plan.check, c.check) << c.what;
        // The 0 in the other rows only fills the field: the place has a meaning only when a rule
        // is to be replaced, so it is not compared there.
        if (c.check == AddCheck::replaces) {
            EXPECT_EQ(plan.replaced, c.replaced) << c.what;
        }
    }
    // The blank test applies to these texts only; in an empty list nothing is replaced.
    EXPECT_EQ(rule_edit::plan_add({}, kCode).check, AddCheck::appends);
}

TEST(RuleEdit, AReplacedRuleMovesToTheEnd) {
    RuleList rules = {kCode, kA, kTitle};
    const AppNameRule renamed{RuleKind::exe_equals, "code.exe", "VS Code"};
    // The plan is worked out before add changes the list, so its place 0 still points at kCode. A
    // place taken from an older list could remove another rule.
    rule_edit::add(rules, renamed, rule_edit::plan_add(rules, renamed).replaced);
    EXPECT_EQ(rules, (RuleList{kA, kTitle, renamed}));

    // kCode has the same kind and word as the renamed rule, yet both stay: add does not look for
    // duplicates itself, it relies on the place that plan_add found.
    rule_edit::add(rules, kCode);
    EXPECT_EQ(rules, (RuleList{kA, kTitle, renamed, kCode})) << "without a rule to replace it appends";
    // The list holds four rules, so 9 is out of range; kA is then in the list twice, at places 0
    // and 4.
    rule_edit::add(rules, kA, 9);
    EXPECT_EQ(rules, (RuleList{kA, kTitle, renamed, kCode, kA})) << "a place past the list replaces nothing";
}

TEST(RuleEdit, AMoveStopsAtTheEndsOfTheList) {
    struct Case {
        std::size_t count, from;
        Step step;
        // No value means that the rule stays where it is. A start outside the list gives none
        // either: from 3 of 3, a step up would reach the valid place 2 but is still refused.
        std::optional<std::size_t> to;
    };
    const Case cases[] = {
        {3, 1, Step::up, 0},   {3, 0, Step::up, std::nullopt},   {3, 1, Step::down, 2},
        {3, 2, Step::down, std::nullopt}, {1, 0, Step::up, std::nullopt}, {1, 0, Step::down, std::nullopt},
        {0, 0, Step::down, std::nullopt}, {3, 3, Step::up, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rule_edit::move_target(c.count, c.from, c.step), c.to)
            << c.count << " rules, from " << c.from << (c.step == Step::up ? " up" : " down");
}

TEST(RuleEdit, TheNgTextGivesOneNamePerNonEmptyLineAsTyped) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // Only lines of length zero are dropped. The third text splits at each \n into "a.exe", "", "
    // b.exe " and "", which leaves two names with their spaces kept. A \r or a line of spaces
    // counts as text, unlike in the blank test for rules.
    const Case cases[] = {
        {"", {}},
        {"a.exe", {"a.exe"}},
        {"a.exe\n\n b.exe \n", {"a.exe", " b.exe "}},
        {"\n\n", {}},
        {"x\r\ny", {"x\r", "y"}},
        {" \n\u3000", {" ", "\u3000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(rule_edit::ng_lines(c.text), c.names) << '"' << c.text << '"';
}
