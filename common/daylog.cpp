#include "common/daylog.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "platform/platform.hpp"
#include "platform/utf8.hpp"

#include <msgpack.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace daylog {

namespace {

// The prefix that `bytes` (the file's content, none when it could not be read) give.
std::string prefix_of(std::string_view path, const std::optional<std::string>& bytes, std::string_view default_prefix) {
    // Missing or unreadable: the store's answer, which also remembers an unreadable file.
    if (!bytes) return dat_func::dat_read_txt(path, default_prefix);
    // Users edit this file with Notepad, which saves UTF-8 with a byte-order mark, or on
    // an older Japanese Windows the ANSI code page. The mark would become part of the
    // path, and the two programs would then look in different folders.
    std::string_view text = *bytes;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    const bool marked = text.starts_with(bom);
    if (marked) text.remove_prefix(bom.size());
    std::optional<std::string> converted;
    if (!utf8::is_valid(text)) {
        // Only the first line is converted: no ANSI code page has CR or LF as the second
        // byte of a character, and each byte gives at least one byte of UTF-8, so a first
        // line already too long in bytes is damaged without converting anything.
        const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
        if (!marked && first.size() <= LOG_PREFIX_MAX) converted = platform::system_codepage_to_utf8(first);
        if (!converted) {
            dat_func::note_read(path, dat_func::ReadOutcome::damaged);
            return std::string(default_prefix);
        }
        text = *converted;
    }
    auto lines = dat_func::split_lines(text);
    std::string prefix = lines.empty() ? std::string() : std::move(lines.front());
    if (prefix.size() > LOG_PREFIX_MAX) {
        dat_func::note_read(path, dat_func::ReadOutcome::damaged);
        return std::string(default_prefix);
    }
    dat_func::note_read(path, dat_func::ReadOutcome::read);
    return prefix;
}

}  // namespace

std::string read_log_prefix(std::string_view path, std::string_view default_prefix) {
    return prefix_of(path, file_io::read_file(path), default_prefix);
}

std::string settle_log_prefix(std::string_view path, std::string_view default_prefix) {
    const auto bytes = file_io::read_file(path);
    std::string prefix = prefix_of(path, bytes, default_prefix);
    // A report is built at every click: a file that already holds just the prefix is left
    // as it is, with no write, no flush to the disk and no rename.
    if (!bytes || *bytes != prefix) dat_func::dat_write_txt(path, prefix);
    return prefix;
}

Value make_log_record(std::string_view path, std::string_view exe, std::string_view title,
                      std::int64_t timespan) {
    Value record = Value::object();
    record[KEY_PATH] = std::string(path);
    record[KEY_EXE] = std::string(exe);
    record[KEY_TITLE] = std::string(title);
    record[KEY_TIMESPAN] = timespan;
    return record;
}

bool is_log_record(const Value& value) {
    if (!value.is_object()) return false;
    for (const char* key : {KEY_PATH, KEY_EXE, KEY_TITLE}) {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return false;
    }
    const auto it = value.find(KEY_TIMESPAN);
    if (it == value.end()) return false;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(TIMESPAN_MAX);
    if (!it->is_number_integer()) return false;
    const auto seconds = it->get<std::int64_t>();
    return seconds >= 0 && seconds <= TIMESPAN_MAX;
}

bool is_day_log(const Value& value) {
    if (!value.is_object()) return false;
    for (const auto& [stamp, record] : value.items()) {
        if (!is_log_record(record)) return false;
    }
    return true;
}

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

namespace {

constexpr unsigned F_PATH = SAME_PATH, F_EXE = SAME_EXE, F_TITLE = SAME_TITLE, F_TIMESPAN = 8, F_ALL = 15;
constexpr int SECONDS_PER_DAY = 86'400;

// Walks the MessagePack bytes of a day once, collecting records as views into the bytes.
// It refuses exactly what the store's codec refuses (non-text keys, binary and extension
// types, invalid UTF-8, nesting deeper than the codec's limit), so that a file is either
// a value of the model for both programs or for neither.
class DayVisitor : public msgpack::null_visitor {
public:
    explicit DayVisitor(std::vector<RawRecord>& out) : out_(out) {}

    bool start_map(uint32_t n) {
        if (in_key_ || too_deep()) return false;
        if (depth_ == 0) {
            out_.reserve(std::min<std::size_t>(n, 4096));
        } else if (depth_ == 1) {
            new_record(true);
        } else {
            field_value(false);
        }
        ++depth_;
        return true;
    }
    bool end_map() {
        --depth_;
        return true;
    }
    bool start_array(uint32_t) {
        if (in_key_ || depth_ == 0 || too_deep()) return false;
        if (depth_ == 1) new_record(false);
        else field_value(false);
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
        if (depth_ == 2) field_ = 0;
        return true;
    }

    bool visit_str(const char* v, uint32_t size) {
        const std::string_view s(v, size);
        if (in_key_) {
            if (depth_ == 2) {
                field_ = field_of(s);
                if (field_ != 0) return true;
            }
            if (!valid_text(s)) return false;
            if (depth_ == 1) stamp_ = s;
            return true;
        }
        if (depth_ == 0 || too_deep()) return false;
        if (depth_ != 2 || field_ == 0 || field_ == F_TIMESPAN) {
            if (!valid_text(s)) return false;
            if (depth_ == 1) new_record(false);
            else field_value(false);
            return true;
        }
        // Consecutive records mostly repeat their texts: a text the record before holds
        // (every text a record holds was checked) needs no check, and the reader learns
        // that it repeats.
        auto& r = out_.back();
        std::string_view& field = field_ == F_PATH ? r.path : field_ == F_EXE ? r.exe : r.title;
        bool same = false;
        if (out_.size() >= 2) {
            const auto& before = out_[out_.size() - 2];
            same = s == (field_ == F_PATH ? before.path : field_ == F_EXE ? before.exe : before.title);
        }
        if (!same && !valid_text(s)) return false;
        field = s;
        if (same) r.same |= field_;
        else r.same &= ~field_;
        field_value(true);
        return true;
    }
    bool visit_positive_integer(uint64_t v) {
        return integer(v <= static_cast<uint64_t>(TIMESPAN_MAX), static_cast<std::int64_t>(std::min<uint64_t>(v, TIMESPAN_MAX)));
    }
    bool visit_negative_integer(int64_t) { return integer(false, 0); }
    bool visit_nil() { return other_scalar(); }
    bool visit_boolean(bool) { return other_scalar(); }
    bool visit_float32(float) { return other_scalar(); }
    bool visit_float64(double) { return other_scalar(); }
    bool visit_bin(const char*, uint32_t) { return false; }
    bool visit_ext(const char*, uint32_t) { return false; }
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
    // Every key of every record comes here: the length picks the one candidate (the four
    // keys differ in length, or the cases below would clash).
    static unsigned field_of(std::string_view s) {
        constexpr std::string_view exe = KEY_EXE, path = KEY_PATH, title = KEY_TITLE, timespan = KEY_TIMESPAN;
        switch (s.size()) {
            case exe.size(): return s == exe ? F_EXE : 0;
            case path.size(): return s == path ? F_PATH : 0;
            case title.size(): return s == title ? F_TITLE : 0;
            case timespan.size(): return s == timespan ? F_TIMESPAN : 0;
            default: return 0;
        }
    }
    bool too_deep() const { return depth_ > value_codec::MAX_DEPTH; }

    // A value of a record's key: the key's last value decides.
    void field_value(bool usable) {
        if (depth_ != 2 || field_ == 0) return;
        if (usable) out_.back().fields |= field_;
        else out_.back().fields &= ~field_;
    }
    bool integer(bool in_range, std::int64_t v) {
        if (in_key_ || depth_ == 0 || too_deep()) return false;
        if (depth_ == 1) {
            new_record(false);
        } else if (depth_ == 2 && field_ == F_TIMESPAN) {
            if (in_range) out_.back().timespan = v;
            field_value(in_range);
        } else {
            field_value(false);
        }
        return true;
    }
    bool other_scalar() {
        if (in_key_ || depth_ == 0 || too_deep()) return false;
        if (depth_ == 1) new_record(false);
        else field_value(false);
        return true;
    }
    void new_record(bool mapping) {
        out_.emplace_back();
        out_.back().stamp = stamp_;
        out_.back().mapping = mapping;
    }

    std::vector<RawRecord>& out_;
    std::string_view stamp_;
    int depth_ = 0;
    bool in_key_ = false;
    unsigned field_ = 0;
};

}  // namespace

struct DayScanner::Tables {
    // Where each stamp stands among the records kept so far, plus one (0: not yet seen):
    // well-formed stamps by their second of the day, any other text by itself. Made at the
    // first file whose stamps do not rise, which the logger never writes.
    std::vector<std::uint32_t> by_second;
    std::unordered_map<std::string_view, std::uint32_t> by_text;
};

DayScanner::DayScanner() : tables_(std::make_unique<Tables>()) {}
DayScanner::~DayScanner() = default;

// A stamp that stands again replaces its earlier record in that record's place.
void DayScanner::drop_repeated_stamps(DayScan& out) {
    auto& records = out.records;
    auto& by_second = tables_->by_second;
    if (by_second.empty()) by_second.assign(SECONDS_PER_DAY, 0);
    auto& by_text = tables_->by_text;
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int second = records[i].second;
        std::uint32_t& place = second >= 0 ? by_second[static_cast<std::size_t>(second)] : by_text[records[i].stamp];
        if (place != 0) {
            records[place - 1] = records[i];
            out.repeated_stamps = true;
            continue;
        }
        place = kept + 1;
        if (kept != i) records[kept] = records[i];
        ++kept;
    }
    records.resize(kept);
    if (out.repeated_stamps) {
        // Records moved: which texts repeat the record before is found again.
        for (std::size_t i = 0; i < records.size(); ++i) {
            auto& r = records[i];
            r.same = 0;
            if (i == 0) continue;
            const auto& before = records[i - 1];
            r.same = (r.path == before.path ? SAME_PATH : 0u) | (r.exe == before.exe ? SAME_EXE : 0u) |
                     (r.title == before.title ? SAME_TITLE : 0u);
        }
    }
    for (const auto& r : records)
        if (r.second >= 0) by_second[static_cast<std::size_t>(r.second)] = 0;
    by_text.clear();
}

void DayScanner::scan(std::string_view bytes, DayScan& out) {
    auto& records = out.records;
    records.clear();
    out.readable = out.ended_early = out.repeated_stamps = false;

    bool ok = false;
    try {
        DayVisitor visitor(records);
        std::size_t off = 0;
        ok = msgpack::parse(bytes.data(), bytes.size(), off, visitor) && off == bytes.size();
        ok = ok && records.size() < std::numeric_limits<std::uint32_t>::max();
    } catch (...) {
        ok = false;  // the parser refuses sizes it cannot hold; so does an allocation
    }
    if (!ok) {
        records.clear();
        return;
    }
    out.readable = true;

    // The logger writes its stamps rising through the day: then no stamp stands twice, and
    // the table that finds repeated ones is not needed.
    bool rising = true;
    int last = -1;
    for (auto& r : records) {
        r.second = stamp_seconds(r.stamp);
        rising = rising && r.second > last;
        last = r.second;
    }
    if (!rising) drop_repeated_stamps(out);

    const auto first_bad = std::find_if(records.begin(), records.end(),
                                        [](const RawRecord& r) { return !r.mapping || r.fields != F_ALL; });
    if (first_bad != records.end()) {
        out.ended_early = true;
        records.erase(first_bad, records.end());
    }
}

DayScan scan_day(std::string_view bytes) {
    DayScan out;
    DayScanner().scan(bytes, out);
    return out;
}

}  // namespace daylog
