#include "viewer/model/binaryset.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "viewer/model/decode_ahead.hpp"
#include "viewer/model/search_match.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <unordered_set>

namespace binaryset {

std::optional<Value> read_binaryfile(std::string_view path) { return dat_func::read_binaryfile(path); }

void write_binaryfile(std::string_view path, const Value& value) { dat_func::write_binaryfile(path, value); }

}  // namespace binaryset

calklib::NameValues name_values(const std::vector<NameSeconds>& per_name, const TextPool& texts) {
    calklib::NameValues out;
    out.reserve(per_name.size());
    for (const auto& n : per_name) out.emplace_back(std::string(texts.view(n.app)), n.seconds);
    return out;
}

PathMap path_map(const std::vector<NamePath>& pathmap, const TextPool& texts) {
    PathMap out;
    out.reserve(pathmap.size());
    for (const auto& p : pathmap) out.emplace_back(std::string(texts.view(p.app)), std::string(texts.view(p.path)));
    return out;
}

std::string appname_make(std::string_view exe, std::string_view title, std::string_view path, const RuleList& rules) {
    for (const auto& rule : rules) {
        bool hit = false;
        switch (index_of(rule.kind)) {
            case index_of(RuleKind::exe_equals): hit = exe == rule.word; break;
            case index_of(RuleKind::path_equals): hit = path == rule.word; break;
            case index_of(RuleKind::title_starts): hit = title.starts_with(rule.word); break;
            case index_of(RuleKind::title_ends): hit = title.ends_with(rule.word); break;
            default: break;  // a kind of another number never matches
        }
        if (hit) return rule.name;
    }
    if (!exe.empty()) return std::string(exe);
    const auto split = title.rfind(teisu::TITLE_SPLIT_CHARA);
    if (split != std::string_view::npos)
        return std::string(title.substr(split + std::strlen(teisu::TITLE_SPLIT_CHARA)));
    return std::string(title);
}

namespace {

// Each timespan is at most a day, but a file may hold any number of records: a sum stops
// at the ends of the range instead of overflowing.
std::int64_t add_saturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

struct TripleKey {
    TextId exe, title, path;
    bool operator==(const TripleKey&) const = default;
};
struct TripleHash {
    std::size_t operator()(const TripleKey& k) const {
        std::uint64_t h = k.exe;
        h = h * 0x9E3779B97F4A7C15ull ^ k.title;
        h = h * 0x9E3779B97F4A7C15ull ^ k.path;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// What a sample's exe, title and path decide: its name, whether it counts at all, and
// whether it matches the search.
struct Outcome {
    TextId app = TextPool::EMPTY;
    bool counted = false;
    bool matched = false;
};

}  // namespace

struct LogReader::Impl {
    Impl(std::string key, SearchType type, NgList ng, RuleList rules, TextPool& pool)
        : search(std::move(key), type), nglst(std::move(ng)), rules(std::move(rules)), texts(pool) {
        stamp_ids.assign(86400, TextPool::EMPTY);
        ng_names.insert(nglst.begin(), nglst.end());
    }

    // The NG list is as long as its file makes it: a lookup per distinct window, not a
    // walk over the list.
    bool is_ng(std::string_view exe) const { return ng_names.contains(exe); }

    Outcome decide(TextId exe, TextId title, TextId path) {
        const TripleKey key{exe, title, path};
        const auto it = outcomes.find(key);
        if (it != outcomes.end()) return it->second;
        Outcome o;
        const std::string app = appname_make(texts.view(exe), texts.view(title), texts.view(path), rules);
        if (!app.empty() && !is_ng(texts.view(exe))) {
            o.counted = true;
            o.app = texts.intern(app);
            o.matched = search.matches(app, texts.view(title));
        }
        outcomes.emplace(key, o);
        return o;
    }

    TextId stamp_id(std::string_view stamp, int s) {
        if (s < 0) return texts.intern(stamp);
        if (stamp_ids[s] == TextPool::EMPTY) stamp_ids[s] = texts.intern(stamp);
        return stamp_ids[s];
    }

    // Takes a decoded day in: texts interned, names decided, sums made. Runs on one thread
    // at a time, day after day in the order of reading.
    DayRead digest(const std::string& path, const DecodedDay& in) {
        DayRead day;
        day.fingerprint = in.fingerprint;
        if (!in.present) return day;
        const auto& scan = in.scan;
        if (!scan.readable) {
            if constexpr (teisu::DEBUGMODE) std::printf("READ_ERROR %s\n", path.c_str());
            return day;
        }
        if (scan.ended_early) {
            day.stopped_early = true;
            if constexpr (teisu::DEBUGMODE) std::printf("READ_ERROR %s\n", path.c_str());
        }

        std::vector<std::pair<TextId, std::int64_t>> seconds;  // per display name
        std::vector<std::pair<TextId, TextId>> paths;          // display name -> path
        day.samples.reserve(scan.records.size());
        // The day's windows for its digest, every record counted whatever the rules say.
        const bool digesting = digests && digests->keeps(path);
        windows.clear();
        window_places.clear();
        std::size_t window = 0;
        TextId path_id = 0, exe_id = 0, title_id = 0;
        Outcome outcome;
        std::size_t last_name = 0, last_path_slot = 0;
        constexpr unsigned ALL_SAME = daylog::SAME_PATH | daylog::SAME_EXE | daylog::SAME_TITLE;
        const std::size_t* hash = in.hashes.data();
        for (std::size_t i = 0; i < scan.records.size(); ++i) {
            const auto& r = scan.records[i];
            const unsigned same = i == 0 ? 0u : r.same;
            if (!(same & daylog::SAME_PATH)) path_id = texts.intern(r.path, *hash++);
            if (!(same & daylog::SAME_EXE)) exe_id = texts.intern(r.exe, *hash++);
            if (!(same & daylog::SAME_TITLE)) title_id = texts.intern(r.title, *hash++);
            if (same != ALL_SAME) outcome = decide(exe_id, title_id, path_id);
            if (digesting) {
                if (same != ALL_SAME) {
                    const auto [it, added] = window_places.try_emplace(TripleKey{exe_id, title_id, path_id}, windows.size());
                    if (added) windows.push_back({TripleKey{exe_id, title_id, path_id}, 0, 0});
                    window = it->second;
                }
                windows[window].seconds = add_saturated(windows[window].seconds, r.timespan);
                windows[window].last = static_cast<std::uint32_t>(i);
            }
            if (!outcome.counted) continue;

            if (last_path_slot >= paths.size() || paths[last_path_slot].first != outcome.app) {
                last_path_slot = 0;
                while (last_path_slot < paths.size() && paths[last_path_slot].first != outcome.app) ++last_path_slot;
                if (last_path_slot == paths.size()) paths.emplace_back(outcome.app, path_id);
            }
            paths[last_path_slot].second = path_id;

            if (!outcome.matched) continue;
            day.total = add_saturated(day.total, r.timespan);
            if (last_name >= seconds.size() || seconds[last_name].first != outcome.app) {
                last_name = 0;
                while (last_name < seconds.size() && seconds[last_name].first != outcome.app) ++last_name;
                if (last_name == seconds.size()) seconds.emplace_back(outcome.app, 0);
            }
            seconds[last_name].second = add_saturated(seconds[last_name].second, r.timespan);
            static_assert(daylog::TIMESPAN_MAX <= std::numeric_limits<std::int32_t>::max());
            day.samples.push_back({stamp_id(r.stamp, r.second),
                                   {path_id, exe_id, title_id, outcome.app, static_cast<std::int32_t>(r.timespan)}});
        }
        // A search keeps a few of the day's samples: the room reserved for all of them goes
        // back now, for the next day to use, instead of staying (and being paged in) for the
        // whole build.
        day.samples.shrink_to_fit();  // nothing to do when every sample was kept
        day.per_name.reserve(seconds.size());
        for (const auto& [app, secs] : seconds) day.per_name.push_back({app, static_cast<double>(secs)});
        day.pathmap.reserve(paths.size());
        for (const auto& [app, p] : paths) day.pathmap.push_back({app, p});
        day.own_paths = day.pathmap.size();
        if (digesting) {
            std::vector<day_digest::SeenEntry> seen;
            seen.reserve(windows.size());
            for (const auto& w : windows)
                seen.push_back({texts.view(w.key.path), texts.view(w.key.exe), texts.view(w.key.title), w.last, w.seconds});
            digests->put(path, in.fingerprint, day.stopped_early, seen);
        }
        return day;
    }

    // What a digest file's window decides, worked out at its first use in the build.
    struct Resolved {
        bool known = false;
        Outcome outcome;
        TextId path = TextPool::EMPTY;
    };
    // The decisions of a digest file's triples, sized for all of them.
    std::vector<Resolved>& resolved_of(std::size_t file) {
        if (resolved.size() <= file) resolved.resize(file + 1);
        auto& of_file = resolved[file];
        if (of_file.size() < digests->triple_count(file)) of_file.resize(digests->triple_count(file));
        return of_file;
    }
    void resolve(std::size_t file, std::uint32_t triple, Resolved& r) {
        if (pooled.size() <= file) pooled.resize(file + 1);
        auto& ids = pooled[file];
        if (ids.size() < digests->text_count(file)) ids.resize(digests->text_count(file), NOT_POOLED);
        const auto pool = [&](std::uint32_t id) {
            if (ids[id] == NOT_POOLED) ids[id] = texts.intern(digests->text(file, id));
            return ids[id];
        };
        const day_digest::Triple& t = digests->triple(file, triple);
        r.path = pool(t.path);
        r.outcome = decide(pool(t.exe), pool(t.title), r.path);
        r.known = true;
        // Display names are new texts: the tables by name id grow with the pool.
        if (name_place.size() < texts.size()) {
            name_place.resize(texts.size(), 0);
            path_place.resize(texts.size(), 0);
        }
    }

    // The day as its file would give it, from its digest: each window decided as its
    // records would be, the names' seconds and paths in the order of the records.
    DayRead from_digest(const day_digest::Day& kept, std::size_t file) {
        DayRead day;
        day.fingerprint = kept.fingerprint;
        day.stopped_early = kept.stopped_early;
        day.from_digest = true;
        day_seconds.clear();
        day_paths.clear();
        std::vector<Resolved>& of_file = resolved_of(file);
        for (const auto& e : kept.entries) {
            Resolved& r = of_file[e.triple];
            if (!r.known) resolve(file, e.triple, r);
            if (!r.outcome.counted) continue;
            const TextId app = r.outcome.app;
            // Places are kept + 1, so that 0 is a name not seen yet today.
            std::uint32_t& at = path_place[app];
            if (at == 0) {
                day_paths.push_back({app, r.path, e.last});
                at = static_cast<std::uint32_t>(day_paths.size());
            } else if (e.last > day_paths[at - 1].last) {
                day_paths[at - 1] = {app, r.path, e.last};
            }
            if (!r.outcome.matched) continue;
            day.total = add_saturated(day.total, e.seconds);
            std::uint32_t& s = name_place[app];
            if (s == 0) {
                day_seconds.emplace_back(app, e.seconds);
                s = static_cast<std::uint32_t>(day_seconds.size());
            } else {
                day_seconds[s - 1].second = add_saturated(day_seconds[s - 1].second, e.seconds);
            }
        }
        day.per_name.reserve(day_seconds.size());
        for (const auto& [app, secs] : day_seconds) {
            day.per_name.push_back({app, static_cast<double>(secs)});
            name_place[app] = 0;
        }
        day.pathmap.reserve(day_paths.size());
        for (const auto& p : day_paths) {
            day.pathmap.push_back({p.app, p.path});
            path_place[p.app] = 0;
        }
        day.own_paths = day.pathmap.size();
        return day;
    }

    DayRead read_file(const std::string& path) {
        decode_day(path, decoded, scanner);
        return digest(path, decoded);
    }

    bool prefetch(const std::vector<std::string>& paths, bool samples);
    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }

    SearchMatch search;
    NgList nglst;
    std::unordered_set<std::string_view> ng_names;  // views into nglst
    RuleList rules;
    TextPool& texts;
    std::unordered_map<TripleKey, Outcome, TripleHash> outcomes;
    std::vector<TextId> stamp_ids;
    daylog::DayScanner scanner;
    DecodedDay decoded;
    std::unordered_map<std::string, DayRead> memo;
    const std::atomic<bool>* stop = nullptr;

    struct Window {
        TripleKey key;
        std::int64_t seconds;
        std::uint32_t last;
    };
    day_digest::Store* digests = nullptr;
    std::vector<Window> windows;  // the day being taken in
    std::unordered_map<TripleKey, std::size_t, TripleHash> window_places;
    static constexpr TextId NOT_POOLED = std::numeric_limits<TextId>::max();
    std::vector<std::vector<TextId>> pooled;  // per digest file: its texts' ids in the pool
    std::vector<std::vector<Resolved>> resolved;  // per digest file: its triples decided
    // The digest day being taken in: its names' seconds and paths, and by display-name id
    // their places in them.
    struct PathOf {
        TextId app, path;
        std::uint32_t last;
    };
    std::vector<std::pair<TextId, std::int64_t>> day_seconds;
    std::vector<PathOf> day_paths;
    std::vector<std::uint32_t> name_place, path_place;
};

bool LogReader::Impl::prefetch(const std::vector<std::string>& files, bool samples) {
    std::vector<const std::string*> todo;
    std::unordered_set<std::string_view> listed;  // a year of several PCs is a long list
    for (const auto& file : files) {
        if (const auto it = memo.find(file); it != memo.end()) {
            if (!samples || !it->second.from_digest) continue;
            memo.erase(it);  // its samples are wanted now
        }
        if (!listed.insert(file).second) continue;
        if (!samples && digests && digests->keeps(file)) {
            if (stopped()) return false;
            if (const auto found = digests->find(file, file_io::file_fingerprint(file)); found.day) {
                memo.emplace(file, from_digest(*found.day, found.file));
                continue;
            }
        }
        todo.push_back(&file);
    }
    const auto one_by_one = [&] {
        for (const auto* file : todo) {
            if (stopped()) return false;
            memo.emplace(*file, read_file(*file));
        }
        return true;
    };
    if (todo.size() < AHEAD_MIN_FILES || std::thread::hardware_concurrency() < 2) return one_by_one();
    const DecodeOutcome outcome = decode_in_order(
        todo, scanner, [&](std::size_t i, const DecodedDay& day) { memo.emplace(*todo[i], digest(*todo[i], day)); },
        stop);
    if (outcome == DecodeOutcome::no_thread) return one_by_one();
    return outcome == DecodeOutcome::taken;
}

LogReader::LogReader(std::string searchkey, SearchType searchtype, NgList nglst, RuleList rules,
                     std::shared_ptr<TextPool> texts)
    : texts_(std::move(texts)),
      impl_(std::make_unique<Impl>(std::move(searchkey), searchtype, std::move(nglst), std::move(rules),
                                   *texts_)) {}

LogReader::~LogReader() = default;

DayRead& LogReader::read(const std::string& path) {
    auto it = impl_->memo.find(path);
    if (it == impl_->memo.end()) it = impl_->memo.emplace(path, impl_->read_file(path)).first;
    return it->second;
}

bool LogReader::prefetch(const std::vector<std::string>& paths, bool samples) { return impl_->prefetch(paths, samples); }

std::int64_t LogReader::fingerprint(const std::string& path) const {
    const auto it = impl_->memo.find(path);
    return it != impl_->memo.end() ? it->second.fingerprint : file_io::file_fingerprint(path);
}

void LogReader::set_stop(const std::atomic<bool>* stop) { impl_->stop = stop; }

void LogReader::set_digests(day_digest::Store* store) { impl_->digests = store; }

std::int64_t LogReader::total_time(const DataRoot& root, const std::string& pattern, const Date& first, long days) {
    std::vector<std::string> names;
    for (long i = 0; i < days; ++i)
        if (const auto name = format_date(add_days(first, i), pattern)) names.push_back(root.at(*name));
    impl_->prefetch(names, true);
    std::int64_t sum = 0;
    for (const auto& name : names) {
        // After a stop, the days not read count nothing: the build that stopped throws them away.
        const auto it = impl_->memo.find(name);
        if (it != impl_->memo.end()) sum = add_saturated(sum, it->second.total);
    }
    return sum;
}

DayRead read_logfile(const std::string& path, const std::string& searchkey, SearchType searchtype,
                     const NgList& nglst, const RuleList& rules, TextPool& texts) {
    LogReader reader(searchkey, searchtype, nglst, rules, std::shared_ptr<TextPool>(std::shared_ptr<TextPool>(), &texts));
    return std::move(reader.read(path));
}

std::int64_t total_time(const DataRoot& root, const std::string& pattern, const Date& first, long days,
                        const std::string& searchkey, SearchType searchtype, const NgList& nglst,
                        const RuleList& rules) {
    LogReader reader(searchkey, searchtype, nglst, rules);
    return reader.total_time(root, pattern, first, days);
}
