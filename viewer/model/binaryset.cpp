#include "viewer/model/binaryset.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "platform/utf8.hpp"
#include "viewer/model/teisu_model.hpp"

#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace binaryset {

std::optional<Value> read_binaryfile(std::string_view path) { return dat_func::read_binaryfile(path); }

void write_binaryfile(std::string_view path, const Value& value) { dat_func::write_binaryfile(path, value); }

bool is_text_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_string()) return false;
    return true;
}

}  // namespace binaryset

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

std::string casefold(std::string_view text) {
    bool ascii = true;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        std::string out(text);
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    const std::string valid = utf8::sanitize(text);
    utf8proc_uint8_t* folded = nullptr;
    const auto n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                                static_cast<utf8proc_ssize_t>(valid.size()), &folded, UTF8PROC_CASEFOLD);
    if (n < 0) return valid;
    std::string out(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(n));
    std::free(folded);
    return out;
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
        : searchkey(std::move(key)), searchtype(type), nglst(std::move(ng)), rules(std::move(rules)),
          texts(pool) {
        by_keyword = searchtype == SearchType::keyword;
        std::size_t separators = 0;
        for (char c : searchkey) separators += c == '|';
        split = separators >= 1 && separators <= 4;
        if (split) {
            std::size_t start = 0;
            for (;;) {
                const auto end = searchkey.find('|', start);
                parts.push_back(searchkey.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            for (const auto& part : parts) folded_parts.push_back(casefold(part));
        } else {
            folded_key = casefold(searchkey);
        }
        stamp_ids.assign(86400, TextPool::EMPTY);
        ng_names.insert(nglst.begin(), nglst.end());
    }

    // The NG list is as long as its file makes it: a lookup per distinct window, not a
    // walk over the list.
    bool is_ng(std::string_view exe) const { return ng_names.contains(exe); }

    bool matches(std::string_view app, std::string_view title) {
        if (split) {
            std::string folded_title;
            bool folded = false;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const auto& part = parts[i];
                // An empty or one-blank part ends the trying: it and the later parts match nothing.
                if (part.empty() || part == " " || part == "\u3000") return false;
                if (!by_keyword) {
                    if (part == app) return true;
                } else {
                    if (!folded) folded_title = casefold(title), folded = true;
                    if (folded_title.find(folded_parts[i]) != std::string::npos) return true;
                }
            }
            return false;
        }
        if (searchkey == teisu::ALL_LABEL) return true;
        if (!by_keyword) return searchkey == app;
        return casefold(title).find(folded_key) != std::string::npos;
    }

    Outcome decide(TextId exe, TextId title, TextId path) {
        const TripleKey key{exe, title, path};
        const auto it = outcomes.find(key);
        if (it != outcomes.end()) return it->second;
        Outcome o;
        const std::string app = appname_make(texts.view(exe), texts.view(title), texts.view(path), rules);
        if (!app.empty() && !is_ng(texts.view(exe))) {
            o.counted = true;
            o.app = texts.intern(app);
            o.matched = matches(app, texts.view(title));
        }
        outcomes.emplace(key, o);
        return o;
    }

    TextId stamp_id(std::string_view stamp, int s) {
        if (s < 0) return texts.intern(stamp);
        if (stamp_ids[s] == TextPool::EMPTY) stamp_ids[s] = texts.intern(stamp);
        return stamp_ids[s];
    }

    // A day's decoding touches nothing shared, so that any thread may do it: the file's
    // bytes, the records that count as views into them, and which of a record's texts
    // equal those of the record before.
    struct Decoded {
        file_io::ReadBuffer buffer;
        bool present = false;
        daylog::DayScan scan;
        // The hash of each text that differs from the record before's, in the order the
        // texts are taken in: path, exe, title of each record.
        std::vector<std::size_t> hashes;
    };

    static void decode(const std::string& path, Decoded& out, daylog::DayScanner& scanner) {
        const auto bytes = file_io::read_file_into(path, out.buffer);
        out.present = bytes.has_value();
        out.scan.records.clear();
        out.scan.readable = false;
        out.hashes.clear();
        if (!bytes) return;
        // The one rule of both programs: what the logger would keep of this file counts.
        scanner.scan(*bytes, out.scan);
        for (std::size_t i = 0; i < out.scan.records.size(); ++i) {
            const auto& r = out.scan.records[i];
            const unsigned same = i == 0 ? 0u : r.same;
            if (!(same & daylog::SAME_PATH)) out.hashes.push_back(TextPool::hash(r.path));
            if (!(same & daylog::SAME_EXE)) out.hashes.push_back(TextPool::hash(r.exe));
            if (!(same & daylog::SAME_TITLE)) out.hashes.push_back(TextPool::hash(r.title));
        }
    }

    // Takes a decoded day in: texts interned, names decided, sums made. Runs on one thread
    // at a time, day after day in the order of reading.
    DayRead digest(const std::string& path, const Decoded& in) {
        DayRead day;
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
        for (const auto& [app, secs] : seconds) day.per_name.emplace_back(std::string(texts.view(app)), static_cast<double>(secs));
        for (const auto& [app, p] : paths) day.pathmap.emplace_back(std::string(texts.view(app)), std::string(texts.view(p)));
        return day;
    }

    DayRead read_file(const std::string& path) {
        decode(path, decoded, scanner);
        return digest(path, decoded);
    }

    void prefetch(const std::vector<std::string>& paths);

    std::string searchkey;
    SearchType searchtype;
    NgList nglst;
    std::unordered_set<std::string_view> ng_names;  // views into nglst
    RuleList rules;
    TextPool& texts;
    bool by_keyword = false;
    bool split = false;
    std::vector<std::string> parts, folded_parts;
    std::string folded_key;
    std::unordered_map<TripleKey, Outcome, TripleHash> outcomes;
    std::vector<TextId> stamp_ids;
    daylog::DayScanner scanner;
    Decoded decoded;
    std::unordered_map<std::string, DayRead> memo;
};

namespace {

// Days decoded ahead by a second thread while this one takes them in, in order. The
// window bounds how many decoded days wait at once (each holds its file's bytes); a
// thread whose next step must wait decodes the next day itself instead.
class DecodeAhead {
public:
    static constexpr std::size_t WINDOW = 8;
    using Decoded = LogReader::Impl::Decoded;

    explicit DecodeAhead(const std::vector<const std::string*>& paths)
        : paths_(paths), slots_(std::min(WINDOW, paths.size())), done_(paths.size(), 0) {}

    // The helper's loop: decodes days as long as there are any and the window has room.
    void help() {
        daylog::DayScanner scanner;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || next_ >= paths_.size() || has_room(); });
            if (stop_ || next_ >= paths_.size()) return;
            decode_next(lock, scanner);
        }
    }

    // Day `i` decoded (by either thread); it stays valid until release(i).
    Decoded& wait_for(std::size_t i, daylog::DayScanner& scanner) {
        std::unique_lock lock(mutex_);
        while (!done_[i]) {
            if (next_ < paths_.size() && has_room()) decode_next(lock, scanner);
            else changed_.wait(lock);
        }
        return slots_[i % slots_.size()];
    }

    void release(std::size_t i) {
        {
            std::lock_guard lock(mutex_);
            taken_ = i + 1;
        }
        changed_.notify_all();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
    }

private:
    bool has_room() const { return next_ < taken_ + slots_.size(); }

    // Claims the next day under the lock, decodes it without.
    void decode_next(std::unique_lock<std::mutex>& lock, daylog::DayScanner& scanner) {
        const std::size_t i = next_++;
        lock.unlock();
        LogReader::Impl::decode(*paths_[i], slots_[i % slots_.size()], scanner);
        lock.lock();
        done_[i] = 1;
        changed_.notify_all();
    }

    const std::vector<const std::string*>& paths_;
    std::vector<Decoded> slots_;
    std::vector<char> done_;
    std::size_t next_ = 0;   // the first day nobody claimed yet
    std::size_t taken_ = 0;  // the days before this one were taken in; their slots are free
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
};

}  // namespace

void LogReader::Impl::prefetch(const std::vector<std::string>& files) {
    std::vector<const std::string*> todo;
    for (const auto& file : files) {
        if (memo.contains(file)) continue;
        if (std::find_if(todo.begin(), todo.end(), [&](const std::string* p) { return *p == file; }) != todo.end())
            continue;
        todo.push_back(&file);
    }
    if (todo.size() < 2 || std::thread::hardware_concurrency() < 2) {
        for (const auto* file : todo) memo.emplace(*file, read_file(*file));
        return;
    }
    DecodeAhead ahead(todo);
    std::thread helper;
    try {
        helper = std::thread([&ahead] { ahead.help(); });
    } catch (...) {
        for (const auto* file : todo) memo.emplace(*file, read_file(*file));  // no thread to be had
        return;
    }
    struct Joiner {
        DecodeAhead& ahead;
        std::thread& helper;
        ~Joiner() {
            ahead.stop();
            helper.join();
        }
    } joiner{ahead, helper};
    for (std::size_t i = 0; i < todo.size(); ++i) {
        const auto& decoded = ahead.wait_for(i, scanner);
        memo.emplace(*todo[i], digest(*todo[i], decoded));
        ahead.release(i);
    }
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

void LogReader::prefetch(const std::vector<std::string>& paths) { impl_->prefetch(paths); }

std::int64_t LogReader::total_time(const std::string& pattern, const Date& first, long days) {
    std::vector<std::string> names;
    for (long i = 0; i < days; ++i)
        if (auto name = format_date(add_days(first, i), pattern)) names.push_back(std::move(*name));
    impl_->prefetch(names);
    std::int64_t sum = 0;
    for (long i = 0; i < days; ++i) {
        const auto name = format_date(add_days(first, i), pattern);
        if (name) sum = add_saturated(sum, read(*name).total);
    }
    return sum;
}

DayRead read_logfile(const std::string& path, const std::string& searchkey, SearchType searchtype,
                     const NgList& nglst, const RuleList& rules, TextPool& texts) {
    LogReader reader(searchkey, searchtype, nglst, rules, std::shared_ptr<TextPool>(std::shared_ptr<TextPool>(), &texts));
    return std::move(reader.read(path));
}

std::int64_t total_time(const std::string& pattern, const Date& first, long days, const std::string& searchkey,
                        SearchType searchtype, const NgList& nglst, const RuleList& rules) {
    LogReader reader(searchkey, searchtype, nglst, rules);
    return reader.total_time(pattern, first, days);
}
