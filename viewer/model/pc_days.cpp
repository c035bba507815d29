#include "viewer/model/pc_days.hpp"

#include "common/daylog.hpp"
#include "viewer/model/calklib.hpp"

#include <algorithm>
#include <unordered_map>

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
                  DayRead& joined, std::vector<TextId>& pcs) {
    pcs.clear();
    joined = DayRead{};
    if (files.size() == 1 && pc_ids.empty()) return reader.read(files[0]);
    if (files.empty()) return joined;

    std::vector<DayRead*> reads;
    reads.reserve(files.size());
    for (const auto& file : files) reads.push_back(&reader.read(file));

    calklib::NameSums names;
    std::unordered_map<std::string, std::size_t> path_places;
    std::size_t samples = 0;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        const DayRead* read = reads[k];
        joined.total = add_saturated(joined.total, read->total);
        names.add(read->per_name);
        joined.stopped_early = joined.stopped_early || read->stopped_early;
        for (const auto& [name, path] : read->pathmap) {
            const auto [it, added] = path_places.try_emplace(name, joined.pathmap.size());
            if (added) joined.pathmap.emplace_back(name, path);
            else if (it->second >= joined.own_paths) joined.pathmap[it->second].second = path;
        }
        if (k == 0) joined.own_paths = joined.pathmap.size();  // this PC's file comes first
        samples += read->samples.size();
    }
    joined.per_name = names.values();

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
