// appset.dat's rule list as a value: any whole-number kind is a rule that is kept as
// written; only a list of another shape gives no rules.
#include "viewer/model/binaryset.hpp"

#include "common/value.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The kind is passed as a raw Value and not as a RuleKind, so that the tests can also build
// entries whose kind is text, a fraction or nil.
Value rule(Value kind, const char* word, const char* name) { return Value::array({std::move(kind), word, name}); }

}  // namespace

TEST(RuleFile, EveryWholeNumberKindIsKeptAndOnlyZeroToThreeMatch) {
    const struct {
        const char* what;
        Value kind;
        bool known;
        // The expected text is the plain decimal number. The rows run from -2^63 to 2^64 - 1, a
        // range that no single 64-bit integer type covers, so a kind forced into one type would
        // show a wrong number at one end.
        std::string shown;
    } cases[] = {
        {"kind 0", Value(0), true, "0"},
        {"kind 3", Value(3), true, "3"},
        {"kind 3 as an unsigned number", Value(std::uint64_t{3}), true, "3"},
        {"kind 4", Value(4), false, "4"},
        {"kind 4 as an unsigned number", Value(std::uint64_t{4}), false, "4"},
        {"kind -1", Value(-1), false, "-1"},
        {"the least 64-bit number", Value(std::numeric_limits<std::int64_t>::min()), false, "-9223372036854775808"},
        {"the largest signed number", Value(std::numeric_limits<std::int64_t>::max()), false, "9223372036854775807"},
        {"2^63, beyond signed", Value(std::uint64_t{1} << 63), false, "9223372036854775808"},
        {"2^64 - 1, the largest", Value(std::numeric_limits<std::uint64_t>::max()), false, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind under test sits between two known ones, so a reader that skipped it or stopped
        // at it would change the count or lose the last rule.
        const Value file = Value::array({rule(0, "code.exe", "Code"), rule(c.kind, "x.exe", "X"), rule(2, "Inbox", "Mail")});
        ASSERT_TRUE(binaryset::is_rule_list(file));
        const RuleList rules = binaryset::rules_from_value(file);
        // This has to stop the case on failure, because the lines below index rules[1].
        ASSERT_EQ(rules.size(), 3u) << "the other rules stay";
        EXPECT_EQ(rules[1].kind.known(), c.known);
        EXPECT_EQ(rules[1].kind.text(), c.shown);
        // Written back as read, byte for byte.
        EXPECT_EQ(value_codec::encode_value(binaryset::rules_to_value(rules)), value_codec::encode_value(file));
        EXPECT_EQ(binaryset::rules_from_value(binaryset::rules_to_value(rules)), rules);
        // exe, title and path all hold the word, so that any of the four tests would pass.
        EXPECT_EQ(appname_make("x.exe", "x.exe", "x.exe", rules), c.known ? "X" : "x.exe");
        // The rules on both sides of the tested kind must still work. Its word, x.exe, occurs in
        // neither of these two calls, so the names can come only from the first and the last rule.
        EXPECT_EQ(appname_make("code.exe", "t", "C:\\code.exe", rules), "Code");
        EXPECT_EQ(appname_make("y.exe", "Inbox - Work", "C:\\y.exe", rules), "Mail");
    }
    // Kinds that differ only in sign or width are different kinds.
    EXPECT_NE(RuleKind(-1), RuleKind::from_unsigned(std::numeric_limits<std::uint64_t>::max()));
    // Kinds compare by their number, not by how they were made: 4 is equal from either source,
    // while -1 and 2^64 - 1 differ although they have the same 64 bits.
    EXPECT_EQ(RuleKind(4), RuleKind::from_unsigned(4));
}

TEST(RuleFile, AListOfAnotherShapeGivesNoRules) {
    // In the first two rows a valid rule comes before the broken one, and still no rules are
    // expected: one bad entry refuses the whole list. The type of the kind decides, not its value,
    // so 2.0 is refused where 2 is accepted.
    const struct {
        const char* what;
        Value file;
    } cases[] = {
        {"a kind as text", Value::array({rule(0, "a", "A"), rule("1", "b", "B")})},
        {"a kind as a fraction", Value::array({rule(0, "a", "A"), rule(1.5, "b", "B")})},
        {"a whole kind as a floating number", Value::array({rule(2.0, "b", "B")})},
        {"a kind as true", Value::array({rule(true, "b", "B")})},
        {"a kind as nil", Value::array({rule(nullptr, "b", "B")})},
        {"a word that is no text", Value::array({Value::array({0, 5, "B"})})},
        {"two items", Value::array({Value::array({0, "b"})})},
        {"four items", Value::array({Value::array({0, "b", "B", "x"})})},
        {"no list", Value::object()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(binaryset::is_rule_list(c.file)) << c.what;
        EXPECT_TRUE(binaryset::rules_from_value(c.file).empty()) << c.what;
    }
    // An empty list is valid although it also yields no rules. An empty result therefore cannot
    // tell the two apart; only is_rule_list does.
    EXPECT_TRUE(binaryset::is_rule_list(Value::array()));
}
