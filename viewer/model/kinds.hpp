// The search type, the span and a display-name rule's kind as values. The model decides on
// these; their labels (APP_S_TEXT, WEEK_TYPE, ...) are made only where text is shown or
// written.
#pragma once

#include "viewer/model/teisu_model.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class SearchType { app, keyword };

// APP_S_TEXT or KEY_S_TEXT, as the search toggle shows it.
constexpr const char* search_label(SearchType type) {
    return type == SearchType::keyword ? teisu::KEY_S_TEXT : teisu::APP_S_TEXT;
}

enum class SpanType { week, month, year };

// WEEK_TYPE, MONTH_TYPE or YEAR_TYPE, as the span toggle shows it.
constexpr const char* span_label(SpanType span) {
    switch (span) {
    case SpanType::month: return teisu::MONTH_TYPE;
    case SpanType::year: return teisu::YEAR_TYPE;
    case SpanType::week: break;
    }
    return teisu::WEEK_TYPE;
}

// What a display-name rule compares its word with, as appset.dat stores it: a whole number.
// 0 to 3 are the four tests, in the order of the rule editor's four choices. A file may hold
// any other whole number (a later version's kind, a hand edit): such a rule is kept as
// written, shown and saved back with its number, and never matches. A MessagePack integer
// runs from -2^63 to 2^64 - 1, so the number is kept as a sign and 64 bits.
inline constexpr std::size_t RULE_KINDS = 4;

class RuleKind {
public:
    constexpr RuleKind() = default;
    constexpr explicit RuleKind(std::int64_t number)
        : negative_(number < 0), bits_(static_cast<std::uint64_t>(number)) {}
    // The numbers above INT64_MAX.
    static constexpr RuleKind from_unsigned(std::uint64_t number) {
        RuleKind kind;
        kind.bits_ = number;
        return kind;
    }

    static const RuleKind exe_equals, path_equals, title_starts, title_ends;

    // One of the four tests.
    constexpr bool known() const { return !negative_ && bits_ < RULE_KINDS; }
    constexpr bool negative() const { return negative_; }
    // The number, read as signed when negative(), else as unsigned.
    constexpr std::int64_t signed_number() const { return static_cast<std::int64_t>(bits_); }
    constexpr std::uint64_t unsigned_number() const { return bits_; }
    // The number in decimal, as an unknown kind is shown.
    std::string text() const {
        return negative_ ? std::to_string(signed_number()) : std::to_string(unsigned_number());
    }

    constexpr bool operator==(const RuleKind&) const = default;

private:
    bool negative_ = false;
    std::uint64_t bits_ = 0;
};

inline constexpr RuleKind RuleKind::exe_equals{0};
inline constexpr RuleKind RuleKind::path_equals{1};
inline constexpr RuleKind RuleKind::title_starts{2};
inline constexpr RuleKind RuleKind::title_ends{3};

// A known kind's place among the rule editor's four choices; RULE_KINDS for any other kind.
inline constexpr std::size_t index_of(RuleKind kind) {
    return kind.known() ? static_cast<std::size_t>(kind.unsigned_number()) : RULE_KINDS;
}
