// The user's settings as one value: what a report build counts with, what the settings
// window shows and edits. The session holds the current one and gives each build a copy;
// a build reads no settings file.
#pragma once

#include "viewer/model/binaryset.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/data_root.hpp"
#include "viewer/model/kinds.hpp"
#include "viewer/model/pcfolders.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The logger's away option and what counts as present while it is on.
struct AwaySettings {
    int idle_minutes = 0;  // idleset::OFF or minutes in range
    std::vector<std::string> present;  // programs counted as present in front
    bool display_keep = true;  // presentset::KEEP_DEFAULT
    bool operator==(const AwaySettings&) const = default;
};

struct Settings {
    NgList nglst;
    RuleList appsetlst;
    // This PC's log folder (logdir.dat), its name as the user gave it (empty: its
    // folder's), and the other PCs' folders with their names.
    std::string own_prefix;
    std::string own_name;
    std::vector<pcfolders::PcEntry> pcs;
    // The search history.
    ConfigSet cfg;
    AwaySettings away;
    // Increases with every change the session makes: a report built on an older version
    // is built again.
    std::uint64_t version = 0;
    // The year-total cache's clearing count when this copy was taken: a clearing after it
    // voids the cache entry of a build made from this copy.
    std::uint64_t cache_generation = 0;
};

// Every settings file of `root` read, as the viewer starts: the NG list, the rules, the
// log folder (logdir.dat settled to the one line both programs keep), the other PCs and
// this PC's name, the history and the away option. Missing or damaged files give their
// defaults.
Settings load_settings(const DataRoot& root);

// One report as the user asked for it.
struct ReportRequest {
    Date date;  // a day of the period
    SpanType span = SpanType::week;
    SearchType searchtype = SearchType::app;
    std::string key = teisu::ALL_LABEL;
};
