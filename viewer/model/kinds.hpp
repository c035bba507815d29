// The search type, the span and a display-name rule's kind as values. The windows and the data set name them by
// their labels (APP_S_TEXT, WEEK_TYPE, ...); the model decides on these.
#pragma once

#include "viewer/model/teisu_model.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class SearchType { app, keyword };

// KEY_S_TEXT is a keyword search; every other label searches applications.
inline SearchType search_type_of(std::string_view label) {
    return label == teisu::KEY_S_TEXT ? SearchType::keyword : SearchType::app;
}

enum class SpanType { week, month, year };

// MONTH_TYPE and YEAR_TYPE; every other label is a week.
inline SpanType span_type_of(std::string_view label) {
    if (label == teisu::MONTH_TYPE) return SpanType::month;
    if (label == teisu::YEAR_TYPE) return SpanType::year;
    return SpanType::week;
}

// What a display-name rule compares its word with. appset.dat stores the kind as its
// number, 0 to 3, which is also its place among the rule editor's four choices.
enum class RuleKind : std::uint8_t { exe_equals = 0, path_equals = 1, title_starts = 2, title_ends = 3 };
inline constexpr std::size_t RULE_KINDS = 4;

inline constexpr std::size_t index_of(RuleKind kind) { return static_cast<std::size_t>(kind); }
