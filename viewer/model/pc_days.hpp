// One date's day files of several PCs read as one day.
#pragma once

#include "viewer/model/binaryset.hpp"
#include "viewer/model/records.hpp"

#include <string>
#include <vector>

namespace pc_days {

// Reads `files` (the date's day file in each folder, this PC's first) with `reader` and
// gives the day they make together. One file and no PC ids (no other PC set): the
// reader's own read, untouched. Otherwise:
// their totals and per-name seconds summed (names in order of first match, PC by PC),
// their path maps merged (this PC's path stands; of the other PCs', a later PC's replaces
// an earlier one's; own_paths counts this PC's entries, which come first), and their samples
// moved into `joined` in time-stamp order, this PC's first on a tie, each PC's own order
// kept; `pcs` gets each sample's PC from `pc_ids` (one per file). The reads' samples are
// moved out; their totals stay for the year total.
DayRead& read_day(LogReader& reader, const std::vector<std::string>& files, const std::vector<TextId>& pc_ids,
                  DayRead& joined, std::vector<TextId>& pcs);

}  // namespace pc_days
