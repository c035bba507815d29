// The check two fuzz targets share: what the logger keeps of a day, the viewer counts.
#pragma once

#include "common/daylog.hpp"
#include "common/value.hpp"
#include "fuzz/fuzz_support.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/teisu.hpp"

#include <cstddef>
#include <string>

namespace fuzz_support {

// An all-data search without rules or NG list over the day file at `path` gives every
// record of `day` that has a name, in order and field for field, and nothing else; with
// `whole`, the reading went to the end.
inline void check_report_gives_every_named_record(const std::string& path, const Value& day, bool whole) {
    TextPool texts;
    const DayRead read = read_logfile(path, teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
    if (whole) FUZZ_CHECK(!read.stopped_early);
    std::size_t shown = 0;
    for (const auto& [stamp, record] : day.items()) {
        const auto exe = record[daylog::KEY_EXE].get<std::string>();
        const auto title = record[daylog::KEY_TITLE].get<std::string>();
        const auto exe_path = record[daylog::KEY_PATH].get<std::string>();
        if (appname_make(exe, title, exe_path, {}).empty()) continue;
        FUZZ_CHECK(shown < read.samples.size());
        const auto& s = read.samples[shown++];
        FUZZ_CHECK(texts.view(s.stamp) == stamp && texts.view(s.record.exe) == exe &&
                   texts.view(s.record.title) == title && texts.view(s.record.path) == exe_path &&
                   record[daylog::KEY_TIMESPAN] == s.record.timespan);
        FUZZ_CHECK(s.record.timespan >= 0 && s.record.timespan <= daylog::TIMESPAN_MAX);
    }
    FUZZ_CHECK(shown == read.samples.size());
}

}  // namespace fuzz_support
