// A report built as the viewer builds its first one: the settings read from the files of
// the viewer's folder `root`, then the build with a copy of them.
#pragma once

#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"

#include <atomic>
#include <string>

namespace test_support {

inline DataSet build_report(const DataRoot& root, const Date& today, const Date& day, SpanType span = SpanType::week,
                            const std::string& key = teisu::ALL_LABEL, SearchType type = SearchType::app,
                            const std::atomic<bool>* stop = nullptr, bool digests = false) {
    return DataSet(today, root, ReportRequest{day, span, type, key}, load_settings(root), stop, digests);
}

// A session as the viewer starts one: the settings read, the first report built with them.
inline Session start_session(const DataRoot& root, const Date& today, const Date& day, SpanType span = SpanType::week,
                             const std::string& key = teisu::ALL_LABEL, SearchType type = SearchType::app) {
    Settings settings = load_settings(root);
    DataSet first(today, root, ReportRequest{day, span, type, key}, settings);
    return Session(root, std::move(settings), std::move(first));
}

}  // namespace test_support

using test_support::build_report;
using test_support::start_session;
