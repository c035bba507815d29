// The span and search toggles name their choices by label; from the click onward they
// are values. These turn a toggle's label into its value.
#pragma once

#include "viewer/model/kinds.hpp"

#include <string_view>

// MONTH_TYPE and YEAR_TYPE; any other label is a week.
inline SpanType span_of_label(std::string_view label) {
    if (label == span_label(SpanType::month)) return SpanType::month;
    if (label == span_label(SpanType::year)) return SpanType::year;
    return SpanType::week;
}

// KEY_S_TEXT; any other label searches applications.
inline SearchType search_of_label(std::string_view label) {
    return label == search_label(SearchType::keyword) ? SearchType::keyword : SearchType::app;
}
