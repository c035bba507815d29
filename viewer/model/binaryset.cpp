#include "viewer/model/binaryset.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "platform/utf8.hpp"
#include "viewer/teisu.hpp"

#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// The kind indexes the rule editor's four labels: a kind outside them is no rule of ours.
bool is_rule_kind(const Value& kind) {
    if (kind.is_number_unsigned()) return kind.get<std::uint64_t>() < static_cast<std::uint64_t>(RULE_KINDS);
    return kind.is_number_integer() && kind.get<std::int64_t>() >= 0 && kind.get<std::int64_t>() < RULE_KINDS;
}

}  // namespace

bool is_rule_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& rule : value) {
        if (!rule.is_array() || rule.size() != 3 || !is_rule_kind(rule[0]) || !rule[1].is_string() ||
            !rule[2].is_string())
            return false;
    }
    return true;
}

RuleList rules_from_value(const Value& value) {
    RuleList rules;
    if (!is_rule_list(value)) return rules;
    for (const auto& rule : value)
        rules.push_back({rule[0].get<std::int64_t>(), rule[1].get<std::string>(), rule[2].get<std::string>()});
    return rules;
}

Value rules_to_value(const RuleList& rules) {
    Value out = Value::array();
    for (const auto& rule : rules) out.push_back(Value::array({rule.kind, rule.word, rule.name}));
    return out;
}

}  // namespace binaryset

std::string appname_make(std::string_view exe, std::string_view title, std::string_view path, const RuleList& rules) {
    for (const auto& rule : rules) {
        bool hit = false;
        switch (rule.kind) {
            case 0: hit = exe == rule.word; break;
            case 1: hit = path == rule.word; break;
            case 2: hit = title.starts_with(rule.word); break;
            case 3: hit = title.ends_with(rule.word); break;
            default: break;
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
    Impl(std::string key, std::string type, NgList ng, RuleList rules, TextPool& pool)
        : searchkey(std::move(key)), searchtype(std::move(type)), nglst(std::move(ng)), rules(std::move(rules)),
          texts(pool) {
        by_keyword = searchtype == teisu::KEY_S_TEXT;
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

    TextId stamp_id(std::string_view stamp) {
        const int s = daylog::stamp_seconds(stamp);
        if (s < 0) return texts.intern(stamp);
        if (stamp_ids[s] == TextPool::EMPTY) stamp_ids[s] = texts.intern(stamp);
        return stamp_ids[s];
    }

    DayRead read_file(const std::string& path) {
        DayRead day;
        const auto bytes = file_io::read_file(path);
        if (!bytes) return day;
        // The one rule of both programs: what the logger would keep of this file counts.
        scanner.scan(*bytes, scan);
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
        std::string_view last_path, last_exe, last_title;
        bool first = true;
        Outcome outcome;
        std::size_t last_name = 0, last_path_slot = 0;
        for (const auto& r : scan.records) {
            // Consecutive samples mostly repeat the window before them: compare bytes
            // before hashing.
            const bool same_path = !first && r.path == last_path;
            const bool same_exe = !first && r.exe == last_exe;
            const bool same_title = !first && r.title == last_title;
            if (!same_path) path_id = texts.intern(r.path), last_path = r.path;
            if (!same_exe) exe_id = texts.intern(r.exe), last_exe = r.exe;
            if (!same_title) title_id = texts.intern(r.title), last_title = r.title;
            if (first || !(same_path && same_exe && same_title)) outcome = decide(exe_id, title_id, path_id);
            first = false;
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
            day.samples.push_back({stamp_id(r.stamp), {path_id, exe_id, title_id, outcome.app, r.timespan}});
        }
        for (const auto& [app, secs] : seconds) day.per_name.emplace_back(std::string(texts.view(app)), static_cast<double>(secs));
        for (const auto& [app, p] : paths) day.pathmap.emplace_back(std::string(texts.view(app)), std::string(texts.view(p)));
        return day;
    }

    std::string searchkey, searchtype;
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
    daylog::DayScan scan;
    std::unordered_map<std::string, DayRead> memo;
};

LogReader::LogReader(std::string searchkey, std::string searchtype, NgList nglst, RuleList rules,
                     std::shared_ptr<TextPool> texts)
    : texts_(std::move(texts)),
      impl_(std::make_unique<Impl>(std::move(searchkey), std::move(searchtype), std::move(nglst), std::move(rules),
                                   *texts_)) {}

LogReader::~LogReader() = default;

DayRead& LogReader::read(const std::string& path) {
    auto it = impl_->memo.find(path);
    if (it == impl_->memo.end()) it = impl_->memo.emplace(path, impl_->read_file(path)).first;
    return it->second;
}

std::int64_t LogReader::total_time(const std::string& pattern, const Date& first, long days) {
    std::int64_t sum = 0;
    for (long i = 0; i < days; ++i) {
        const auto name = format_date(add_days(first, i), pattern);
        if (name) sum = add_saturated(sum, read(*name).total);
    }
    return sum;
}

DayRead read_logfile(const std::string& path, const std::string& searchkey, const std::string& searchtype,
                     const NgList& nglst, const RuleList& rules, TextPool& texts) {
    LogReader reader(searchkey, searchtype, nglst, rules, std::shared_ptr<TextPool>(std::shared_ptr<TextPool>(), &texts));
    return std::move(reader.read(path));
}

std::int64_t total_time(const std::string& pattern, const Date& first, long days, const std::string& searchkey,
                        const std::string& searchtype, const NgList& nglst, const RuleList& rules) {
    LogReader reader(searchkey, searchtype, nglst, rules);
    return reader.total_time(pattern, first, days);
}
