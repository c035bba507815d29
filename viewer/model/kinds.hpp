// The search type and the span as values. The windows and the data set name them by
// their labels (APP_S_TEXT, WEEK_TYPE, ...); the model decides on these.
#pragma once

#include "viewer/model/teisu_model.hpp"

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
