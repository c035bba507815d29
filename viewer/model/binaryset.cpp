#include "viewer/model/binaryset.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "platform/utf8.hpp"
#include "viewer/teisu.hpp"

#include <msgpack.hpp>
#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace binaryset {

std::optional<Value> read_binaryfile(std::string_view path) { return dat_func::read_binaryfile(path); }

void write_binaryfile(std::string_view path, const Value& value) { dat_func::write_binaryfile(path, value); }

bool is_text_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_string()) return false;
    return true;
}

bool is_rule_list(const Value& value) {
    if (!value.is_array()) return false;
    for (const auto& rule : value) {
        if (!rule.is_array() || rule.size() != 3 || !rule[0].is_number_integer() || !rule[1].is_string() ||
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

// One record as it stands in the file, before naming and filtering.
struct RawRecord {
    std::string_view stamp, path, exe, title;
    std::int64_t timespan = 0;
    unsigned fields = 0;  // bit per key found with a usable value
    bool usable = true;
};

constexpr unsigned F_PATH = 1, F_EXE = 2, F_TITLE = 4, F_TIMESPAN = 8, F_ALL = 15;

// Walks the MessagePack bytes of a day once, collecting records as views into the
// bytes. Anything but a mapping from text stamps at the top makes the file no day.
class DayVisitor : public msgpack::null_visitor {
public:
    explicit DayVisitor(std::vector<RawRecord>& out) : out_(out) {}

    bool start_map(uint32_t n) {
        if (depth_ == 1 && in_key_) return false;  // stamps are texts
        if (depth_ == 0) {
            out_.reserve(std::min<std::size_t>(n, 4096));
        } else if (depth_ == 1) {
            out_.emplace_back();
            out_.back().stamp = stamp_;
            field_ = 0;
        } else {
            unusable_value();
        }
        ++depth_;
        return true;
    }
    bool end_map() {
        --depth_;
        if (depth_ == 1 && (out_.back().fields & F_ALL) != F_ALL) out_.back().usable = false;
        return true;
    }
    bool start_array(uint32_t) {
        if (depth_ == 0 || (depth_ == 1 && in_key_)) return false;
        if (depth_ == 1) new_unusable_record();
        else unusable_value();
        ++depth_;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool start_map_key() {
        in_key_ = true;
        return true;
    }
    bool end_map_key() {
        in_key_ = false;
        return true;
    }
    bool start_map_value() { return true; }
    bool end_map_value() {
        field_ = 0;
        return true;
    }

    bool visit_str(const char* v, uint32_t size) {
        const std::string_view s(v, size);
        if (depth_ == 0) return false;
        if (depth_ == 2 && in_key_) {
            field_ = s == "path" ? F_PATH : s == "exe" ? F_EXE : s == "title" ? F_TITLE : s == "timespan" ? F_TIMESPAN : 0;
            return field_ != 0 || valid_text(s);
        }
        // A text that is not UTF-8 makes the file undecodable, as it is for the store's
        // reader, so the viewer and the logger agree on which days are empty. A value the
        // record before had in the same field was checked then.
        const int slot = depth_ == 2 ? field_slot() : -1;
        if (slot < 0 || s != last_checked_[slot]) {
            if (!valid_text(s)) return false;
            if (slot >= 0) last_checked_[slot] = s;
        }
        if (depth_ == 1) {
            if (in_key_) stamp_ = s;
            else new_unusable_record();
            return true;
        }
        if (depth_ != 2) return true;
        auto& r = out_.back();
        switch (field_) {
            case F_PATH: r.path = s; r.fields |= F_PATH; break;
            case F_EXE: r.exe = s; r.fields |= F_EXE; break;
            case F_TITLE: r.title = s; r.fields |= F_TITLE; break;
            case F_TIMESPAN: r.usable = false; break;
            default: break;
        }
        return true;
    }
    bool visit_positive_integer(uint64_t v) {
        return integer(v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(v));
    }
    bool visit_negative_integer(int64_t v) { return integer(v); }
    bool visit_nil() { return other_scalar(); }
    bool visit_boolean(bool) { return other_scalar(); }
    bool visit_float32(float) { return other_scalar(); }
    bool visit_float64(double) { return other_scalar(); }
    bool visit_bin(const char*, uint32_t) { return other_scalar(); }
    bool visit_ext(const char*, uint32_t) { return other_scalar(); }
    void parse_error(size_t, size_t) {}
    void insufficient_bytes(size_t, size_t) {}

private:
    // Texts are mostly ASCII: eight bytes at a time, the full check only past the first
    // byte with its high bit set.
    static bool valid_text(std::string_view s) {
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ull) return utf8::is_valid(s.substr(i));
        }
        for (; i < s.size(); ++i)
            if (static_cast<unsigned char>(s[i]) >= 0x80) return utf8::is_valid(s.substr(i));
        return true;
    }
    int field_slot() const { return in_key_ ? -1 : field_ == F_PATH ? 0 : field_ == F_EXE ? 1 : field_ == F_TITLE ? 2 : -1; }

    bool integer(std::int64_t v) {
        if (depth_ == 0 || (depth_ == 1 && in_key_)) return false;
        if (depth_ == 1) {
            new_unusable_record();
        } else if (depth_ == 2 && !in_key_) {
            if (field_ == F_TIMESPAN) {
                out_.back().timespan = v;
                out_.back().fields |= F_TIMESPAN;
            } else if (field_ != 0) {
                out_.back().usable = false;
            }
        }
        return true;
    }
    bool other_scalar() {
        if (depth_ == 0 || (depth_ == 1 && in_key_)) return false;
        if (depth_ == 1) new_unusable_record();
        else if (depth_ == 2 && !in_key_ && field_ != 0) out_.back().usable = false;
        return true;
    }
    void new_unusable_record() {
        out_.emplace_back();
        out_.back().stamp = stamp_;
        out_.back().usable = false;
    }
    void unusable_value() {
        if (depth_ == 2 && !in_key_ && field_ != 0) out_.back().usable = false;
    }

    std::vector<RawRecord>& out_;
    std::string_view stamp_;
    std::string_view last_checked_[3];  // path, exe, title last found valid
    int depth_ = 0;
    bool in_key_ = false;
    unsigned field_ = 0;
};

// Timespans come from the file and may be anything; a sum stops at the ends of the range
// instead of overflowing.
std::int64_t add_saturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

// Seconds of the day for a well-formed "HH:MM:SS", or -1.
int stamp_seconds(std::string_view s) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return -1;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const char a = s[i * 3], b = s[i * 3 + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
        v[i] = (a - '0') * 10 + (b - '0');
    }
    if (v[0] > 23 || v[1] > 59 || v[2] > 59) return -1;
    return v[0] * 3600 + v[1] * 60 + v[2];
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
    }

    bool is_ng(std::string_view exe) const {
        for (const auto& name : nglst)
            if (exe == name) return true;
        return false;
    }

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
        const int s = stamp_seconds(stamp);
        if (s < 0) return texts.intern(stamp);
        if (stamp_ids[s] == TextPool::EMPTY) stamp_ids[s] = texts.intern(stamp);
        return stamp_ids[s];
    }

    DayRead read_file(const std::string& path) {
        DayRead day;
        const auto bytes = file_io::read_file(path);
        if (!bytes) return day;
        raw.clear();
        DayVisitor visitor(raw);
        std::size_t off = 0;
        bool ok = false;
        try {
            ok = msgpack::parse(bytes->data(), bytes->size(), off, visitor) && off == bytes->size();
        } catch (...) {
            ok = false;  // the parser refuses sizes it cannot hold
        }
        if (!ok) {
            if constexpr (teisu::DEBUGMODE) std::printf("READ_ERROR %s\n", path.c_str());
            return day;
        }

        std::vector<std::pair<TextId, std::int64_t>> seconds;  // per display name
        std::vector<std::pair<TextId, TextId>> paths;          // display name -> path
        day.samples.reserve(raw.size());
        TextId path_id = 0, exe_id = 0, title_id = 0;
        std::string_view last_path, last_exe, last_title;
        bool first = true;
        Outcome outcome;
        std::size_t last_name = 0, last_path_slot = 0;
        for (const auto& r : raw) {
            if (!r.usable) {
                day.stopped_early = true;
                if constexpr (teisu::DEBUGMODE) std::printf("READ_ERROR %s\n", path.c_str());
                break;
            }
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
    RuleList rules;
    TextPool& texts;
    bool by_keyword = false;
    bool split = false;
    std::vector<std::string> parts, folded_parts;
    std::string folded_key;
    std::unordered_map<TripleKey, Outcome, TripleHash> outcomes;
    std::vector<TextId> stamp_ids;
    std::vector<RawRecord> raw;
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
