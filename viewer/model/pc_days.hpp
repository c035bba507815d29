// One date's day files of several PCs read as one day.
#pragma once

#include "viewer/model/binaryset.hpp"
#include "viewer/model/records.hpp"

#include <string>
#include <vector>

namespace pc_days {

// The day read_day makes of several files, and what it keeps from one call to the next.
struct Joined {
    DayRead day;
    // By text id: a name's place in day.per_name and in day.pathmap, + 1; 0 between calls.
    std::vector<std::uint32_t> name_place, path_place;
};

// Reads `files` (the date's day file in each folder, this PC's first) with `reader` and
// gives the day they make together. One file and no PC ids (no other PC set): the
// reader's own read, untouched. Otherwise:
// their totals and per-name seconds summed (names in order of first match, PC by PC),
// their path maps merged (this PC's path stands; of the other PCs', a later PC's replaces
// an earlier one's; own_paths counts this PC's entries, which come first), and their samples
// moved into `joined.day` in time-stamp order, this PC's first on a tie, each PC's own order
// kept; `pcs` gets each sample's PC from `pc_ids` (one per file). The reads' samples are
// moved out; their totals stay for the year total.
DayRead& read_day(LogReader& reader, const std::vector<std::string>& files, const std::vector<TextId>& pc_ids,
                  Joined& joined, std::vector<TextId>& pcs);

}  // namespace pc_days
