#include "viewer/model/pc_days.hpp"

#include "common/daylog.hpp"

#include <algorithm>

namespace pc_days {
namespace {

// Each timespan is at most a day, but the sum over several PCs must still not overflow.
std::int64_t add_saturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

DayRead& read_day(LogReader& reader, const std::vector<std::string>& files, const std::vector<TextId>& pc_ids,
                  Joined& join, std::vector<TextId>& pcs) {
    pcs.clear();
    DayRead& joined = join.day;
    joined = DayRead{};
    if (files.size() == 1 && pc_ids.empty()) return reader.read(files[0]);
    if (files.empty()) return joined;

    std::vector<DayRead*> reads;
    reads.reserve(files.size());
    for (const auto& file : files) reads.push_back(&reader.read(file));

    // Names and paths are found by their text id.
    const std::size_t ids = reader.texts()->size();
    if (join.name_place.size() < ids) {
        join.name_place.resize(ids, 0);
        join.path_place.resize(ids, 0);
    }
    std::size_t samples = 0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        const DayRead* read = reads[k];
        joined.total = add_saturated(joined.total, read->total);
        // As calklib::NameSums sums them: a name counts from its first seconds on; the
        // seconds are never below zero.
        for (const auto& n : read->per_name) {
            if (!(n.seconds > 0)) continue;
            std::uint32_t& at = join.name_place[n.app];
            if (at == 0) {
                joined.per_name.push_back(n);
                at = static_cast<std::uint32_t>(joined.per_name.size());
            } else {
                joined.per_name[at - 1].seconds += n.seconds;
            }
        }
        joined.stopped_early = joined.stopped_early || read->stopped_early;
        for (const auto& p : read->pathmap) {
            std::uint32_t& at = join.path_place[p.app];
            if (at == 0) {
                joined.pathmap.push_back(p);
                at = static_cast<std::uint32_t>(joined.pathmap.size());
            } else if (at - 1 >= joined.own_paths) {
                joined.pathmap[at - 1].path = p.path;
            }
        }
        if (k == 0) joined.own_paths = joined.pathmap.size();  // this PC's file comes first
        samples += read->samples.size();
    }
    for (const auto& n : joined.per_name) join.name_place[n.app] = 0;
    for (const auto& p : joined.pathmap) join.path_place[p.app] = 0;

    // Merge by the clock: each step takes the earliest head, the first PC's on a tie.
    // Stamps that are not "HH:MM:SS" count as midnight, as the table counts them.
    const TextPool& texts = *reader.texts();
    std::vector<std::vector<int>> seconds(reads.size());
    for (std::size_t k = 0; k < reads.size(); ++k) {
        seconds[k].reserve(reads[k]->samples.size());
        for (const auto& s : reads[k]->samples)
            seconds[k].push_back(std::max(0, daylog::stamp_seconds(texts.view(s.stamp))));
    }
    std::vector<std::size_t> head(reads.size(), 0);
    joined.samples.reserve(samples);
    pcs.reserve(samples);
    for (std::size_t n = 0; n < samples; ++n) {
        std::size_t best = reads.size();
        for (std::size_t k = 0; k < reads.size(); ++k) {
            if (head[k] >= reads[k]->samples.size()) continue;
            if (best == reads.size() || seconds[k][head[k]] < seconds[best][head[best]]) best = k;
        }
        joined.samples.push_back(reads[best]->samples[head[best]++]);
        pcs.push_back(best < pc_ids.size() ? pc_ids[best] : TextPool::EMPTY);
    }
    for (DayRead* read : reads) read->samples = {};
    return joined;
}

}  // namespace pc_days
