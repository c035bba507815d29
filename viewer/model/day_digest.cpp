/*
 * Keeps what was counted from each past day's log file in one binary file per year and path
 * pattern, so that a day can be taken from there while its fingerprint still matches. encode and
 * decode turn a YearFile into bytes and back; decode refuses the whole file at the first thing
 * that does not fit. In a Store, add_year comes first: it loads a year and registers the paths of
 * its past days. find and put then work by path, and save writes the years that changed. Entries
 * name triples, and triples name texts, by numbers that hold only within one YearFile.
 */
#include "viewer/model/day_digest.hpp"

#include "common/daylog.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/teisu_model.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace day_digest {
namespace {

constexpr char MAGIC[4] = {'V', 'X', 'D', 'G'};
// 2: windows as places in a list of the year's text triples; a check sum of whole words.
constexpr std::uint32_t VERSION = 2;
// Numbers after the head are variable-length (7 bits a byte, low first): a triple and an
// entry take at least three bytes each, an entry typically half a dozen.
constexpr std::size_t TRIPLE_BYTES_MIN = 3;
constexpr std::size_t ENTRY_BYTES_MIN = 3;

// For file names: byte by byte, as the names have always been made.
std::uint64_t fnv1a(std::string_view bytes) {
    // The result is part of a file name, so any change to this hash would leave the digests
    // already on disk unfound.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Puts the first byte lowest whatever the machine's byte order, so the sum of a file does not
// depend on the platform. n is 0 to 8; missing bytes count as zero.
std::uint64_t word_at(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return w;
}

// The file's check sum, eight bytes a step: a step is one to one for each word, so any
// one word changed changes the sum; a year's file is summed in a tenth of the time a
// byte-wise sum takes.
std::uint64_t check_sum(std::string_view bytes) {
    constexpr std::uint64_t PRIME = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) h = (h ^ word_at(bytes.data() + at, 8)) * PRIME;
    // The 0 to 7 bytes left over go in as one zero-padded word. Padding alone would give a text
    // and the same text with a zero byte added the same sum; mixing in the size below tells them
    // apart.
    h = (h ^ word_at(bytes.data() + at, bytes.size() - at)) * PRIME;
    h = (h ^ bytes.size()) * PRIME;
    return h ^ (h >> 32);
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put_u64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
// The high bit of a byte says that another follows: 300 is written as AC 02, its low seven bits
// (2C) with the high bit set, then the remaining 2. Zero takes one byte.
void put_var(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}
void put_text(std::string& out, std::string_view text) {
    put_var(out, text.size());
    out += text;
}

// Reads little-endian numbers and texts, each only when the bytes left hold it.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - at_; }
    bool u32(std::uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += 8;
        return true;
    }
    // At most ten bytes; a number past 64 bits is refused. Inline: a year's file holds a
    // hundred thousand numbers, most of one to three bytes.
    [[gnu::always_inline]] bool var(std::uint64_t& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + at_;
        const auto* const end = reinterpret_cast<const unsigned char*>(bytes_.data()) + bytes_.size();
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && p < end; shift += 7) {
            const unsigned char byte = *p++;
            // Nine bytes carry 63 bits, so the tenth may add just one. The test also refuses a
            // tenth byte with its high bit set, so an eleventh is never read.
            if (shift == 63 && byte > 1) return false;
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                at_ = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes_.data()));
                v = value;
                return true;
            }
        }
        return false;
    }
    [[gnu::always_inline]] bool var32(std::uint32_t& v) {
        std::uint64_t wide = 0;
        if (!var(wide) || wide > std::numeric_limits<std::uint32_t>::max()) return false;
        v = static_cast<std::uint32_t>(wide);
        return true;
    }
    bool text(std::string& out) {
        std::uint64_t size = 0;
        // Comparing with the bytes left, instead of adding size to at_, cannot overflow however
        // large the stored length is.
        if (!var(size) || size > left()) return false;
        out.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

int days_of(int year) { return calklib::yeardays(Date{year, 1, 1}); }

}  // namespace

// Writes the fields in exactly the order decode reads them, each count before its items. A change
// to the layout needs the same change in decode and a new VERSION.
std::string encode(const YearFile& file) {
    std::string out(MAGIC, sizeof MAGIC);
    put_u32(out, VERSION);
    put_u32(out, static_cast<std::uint32_t>(file.year));
    put_text(out, file.pattern);
    put_var(out, file.texts.size());
    for (const auto& text : file.texts) put_text(out, text);
    put_var(out, file.triples.size());
    for (const auto& t : file.triples) {
        put_var(out, t.path);
        put_var(out, t.exe);
        put_var(out, t.title);
    }
    put_var(out, file.days.size());
    for (const auto& day : file.days) {
        put_u64(out, static_cast<std::uint64_t>(day.fingerprint));
        put_var(out, day.stopped_early ? 1u : 0u);
        put_var(out, day.entries.size());
        for (const auto& e : day.entries) {
            put_var(out, e.triple);
            put_var(out, e.last);
            put_var(out, static_cast<std::uint64_t>(e.seconds));
        }
    }
    // The sum is computed before put_u64 appends to out, so it covers everything except itself;
    // decode splits off the same last eight bytes.
    put_u64(out, check_sum(out));
    return out;
}

std::optional<YearFile> decode(std::string_view bytes) {
    if (bytes.size() > DIGEST_FILE_BYTES_MAX || bytes.size() < sizeof MAGIC + 8) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    {
        Cursor sum(bytes.substr(body.size()));
        std::uint64_t stored = 0;
        if (!sum.u64(stored) || stored != check_sum(body)) return std::nullopt;
    }
    if (std::memcmp(body.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
    Cursor in(body.substr(sizeof MAGIC));
    YearFile file;
    std::uint32_t version = 0, year = 0, texts = 0, triples = 0, days = 0;
    if (!in.u32(version) || version != VERSION || !in.u32(year) || year < 1 || year > 9999) return std::nullopt;
    file.year = static_cast<int>(year);
    // Each text takes at least one byte for its length, so a count above the bytes left cannot be
    // true. It is tested before resize so that a wrong count does not claim a huge block of
    // memory.
    if (!in.text(file.pattern) || !in.var32(texts) || texts > in.left()) return std::nullopt;
    file.texts.resize(texts);
    for (auto& text : file.texts)
        if (!in.text(text)) return std::nullopt;
    if (!in.var32(triples) || triples > in.left() / TRIPLE_BYTES_MIN) return std::nullopt;
    file.triples.resize(triples);
    for (auto& t : file.triples) {
        if (!in.var32(t.path) || !in.var32(t.exe) || !in.var32(t.title)) return std::nullopt;
        // Later code, such as save, uses these numbers as indexes without checking them, so they
        // must be in range from here on.
        if (t.path >= texts || t.exe >= texts || t.title >= texts) return std::nullopt;
    }
    // The position of a day in the list is its offset from 1 January, so the list must have
    // exactly the year's length.
    if (!in.var32(days) || days != static_cast<std::uint32_t>(days_of(file.year))) return std::nullopt;
    file.days.resize(days);
    for (auto& day : file.days) {
        std::uint64_t fingerprint = 0;
        std::uint32_t flags = 0, count = 0;
        if (!in.u64(fingerprint) || !in.var32(flags) || !in.var32(count) || flags > 1) return std::nullopt;
        if (count > in.left() / ENTRY_BYTES_MIN) return std::nullopt;
        day.fingerprint = static_cast<std::int64_t>(fingerprint);
        day.stopped_early = flags == 1;
        // A day without a file has nothing; a file that could not be looked at is never kept.
        if (day.fingerprint == file_io::FINGERPRINT_UNKNOWN) return std::nullopt;
        if (day.fingerprint == file_io::FINGERPRINT_NONE && (count != 0 || flags != 0)) return std::nullopt;
        day.entries.resize(count);
        for (std::size_t i = 0; i < day.entries.size(); ++i) {
            auto& e = day.entries[i];
            std::uint64_t seconds = 0;
            if (!in.var32(e.triple) || !in.var32(e.last) || !in.var(seconds)) return std::nullopt;
            if (e.triple >= triples) return std::nullopt;
            // The windows come in the order of their first records, so the i-th window's
            // last record is at place i or later; its seconds are at most a day for each
            // record up to its last.
            if (e.last < i) return std::nullopt;
            // For a last of 2 the limit is three times TIMESPAN_MAX. Widening last to 64 bits
            // before adding 1 keeps the largest 32-bit place from wrapping to 0.
            if (seconds > (static_cast<std::uint64_t>(e.last) + 1) * static_cast<std::uint64_t>(daylog::TIMESPAN_MAX))
                return std::nullopt;
            e.seconds = static_cast<std::int64_t>(seconds);
        }
    }
    if (in.left() != 0) return std::nullopt;
    return file;
}

std::string file_name(const std::string& pattern, int year) {
    char name[40];
    // Sixteen hex digits, a dash and a four-digit year make 21 characters, which fit. Two patterns
    // could share a hash, so add_year also compares the pattern stored inside the file.
    std::snprintf(name, sizeof name, "%016llx-%04d", static_cast<unsigned long long>(fnv1a(pattern)), year);
    return name;
}

Store::Store(const DataRoot& root, const Date& today)
        : root_(root), folder_(root.at(teisu::PATH_DIGEST)), today_(today) {}

void Store::add_year(const std::string& pattern, int year) {
    for (const auto& kept : files_)
        if (kept.data.pattern == pattern && kept.data.year == year) return;
    const Date first{year, 1, 1};
    if (!(first < today_)) return;  // nothing of it is past
    Kept kept;
    const std::string path = folder_ + "/" + file_name(pattern, year);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_io::fs_path(path), ec);
    std::optional<YearFile> stored;
    if (!ec && size <= DIGEST_FILE_BYTES_MAX)
        if (const auto bytes = file_io::read_file(path)) stored = decode(*bytes);
    // Another folder's or year's file under this name counts as absent.
    if (stored && stored->pattern == pattern && stored->year == year) {
        kept.data = std::move(*stored);
    } else {
        kept.data.pattern = pattern;
        kept.data.year = year;
        kept.data.days.resize(static_cast<std::size_t>(days_of(year)));
        // A damaged or foreign file is replaced once this build has digests to keep.
        kept.changed = false;
    }
    const std::size_t index = files_.size();
    Date day = first;
    // Only days before today get a place, so find and put pass over today and later days. With
    // today at 3 January 2024, places 0 and 1 of that year are registered.
    for (std::size_t i = 0; i < kept.data.days.size() && day < today_; ++i, day = add_days(day, 1))
        if (const auto name = format_date(day, pattern)) places_.emplace(root_.at(*name), Place{index, i});
    files_.push_back(std::move(kept));
}

Store::Found Store::find(const std::string& path, std::int64_t fingerprint) const {
    // A kept day may itself hold FINGERPRINT_NONE, so without this test a missing file could match
    // it.
    if (fingerprint == file_io::FINGERPRINT_UNKNOWN || fingerprint == file_io::FINGERPRINT_NONE) return {};
    const auto it = places_.find(path);
    if (it == places_.end()) return {};
    const Day& day = files_[it->second.file].data.days[it->second.day];
    if (day.fingerprint != fingerprint) return {};
    // The file index goes along because the triple numbers in the day's entries belong to that
    // year's tables.
    return {&day, it->second.file};
}

std::uint32_t Store::text_id(Kept& kept, std::string_view text) {
    // The lookup is filled from the loaded texts on first need, so a year that is only read does
    // not pay for it.
    if (kept.ids.empty())
        for (std::size_t i = 0; i < kept.data.texts.size(); ++i)
            kept.ids.emplace(kept.data.texts[i], static_cast<std::uint32_t>(i));
    if (const auto it = kept.ids.find(text); it != kept.ids.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(kept.data.texts.size());
    kept.data.texts.emplace_back(text);
    kept.ids.emplace(std::string(text), id);
    return id;
}

std::uint32_t Store::triple_id(Kept& kept, const Triple& triple) {
    if (kept.triple_ids.empty())
        for (std::size_t i = 0; i < kept.data.triples.size(); ++i)
            kept.triple_ids.emplace(kept.data.triples[i], static_cast<std::uint32_t>(i));
    // The number offered is the place the triple takes in the list if it is new; a known triple
    // keeps the number it has.
    const auto [it, added] = kept.triple_ids.try_emplace(triple, static_cast<std::uint32_t>(kept.data.triples.size()));
    if (added) kept.data.triples.push_back(triple);
    return it->second;
}

void Store::put(const std::string& path, std::int64_t fingerprint, bool stopped_early,
                const std::vector<SeenEntry>& entries) {
    const auto it = places_.find(path);
    // An unknown fingerprint must not be stored, since decode would refuse the whole year because
    // of it.
    if (it == places_.end() || fingerprint == file_io::FINGERPRINT_UNKNOWN) return;
    Kept& kept = files_[it->second.file];
    Day day;
    day.fingerprint = fingerprint;
    // A missing file is kept as a day without entries or flag, whatever was passed in, because
    // decode accepts nothing else with FINGERPRINT_NONE.
    if (fingerprint != file_io::FINGERPRINT_NONE) {
        day.stopped_early = stopped_early;
        day.entries.reserve(entries.size());
        for (const auto& e : entries)
            day.entries.push_back(
                {triple_id(kept, {text_id(kept, e.path), text_id(kept, e.exe), text_id(kept, e.title)}), e.last,
                 e.seconds});
    }
    Day& old = kept.data.days[it->second.day];
    // Known texts and triples keep their numbers, so a recount with the same result compares equal
    // and does not cause the year to be written again.
    if (old == day) return;
    old = std::move(day);
    kept.changed = true;
}

void Store::save() {
    for (auto& kept : files_) {
        if (!kept.changed) continue;
        // Only the triples some day still names, and their texts, are written.
        YearFile out;
        out.pattern = kept.data.pattern;
        out.year = kept.data.year;
        // The numbers are rewritten in this copy; kept.data and its lookups keep the old ones, so
        // they still agree if put is called after save.
        out.days = kept.data.days;
        constexpr std::uint32_t NOT_KEPT = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> text_renamed(kept.data.texts.size(), NOT_KEPT);
        std::vector<std::uint32_t> triple_renamed(kept.data.triples.size(), NOT_KEPT);
        const auto keep_text = [&](std::uint32_t& id) {
            if (text_renamed[id] == NOT_KEPT) {
                text_renamed[id] = static_cast<std::uint32_t>(out.texts.size());
                out.texts.push_back(kept.data.texts[id]);
            }
            id = text_renamed[id];
        };
        for (auto& day : out.days)
            for (auto& e : day.entries) {
                // New numbers follow first use: entries naming triples 7, 2 and 7 become 0, 1 and
                // 0. A triple that was named only by days since replaced is never met here and so
                // drops out.
                if (triple_renamed[e.triple] == NOT_KEPT) {
                    triple_renamed[e.triple] = static_cast<std::uint32_t>(out.triples.size());
                    // This must be a copy, because keep_text overwrites the ids it is given.
                    Triple t = kept.data.triples[e.triple];
                    keep_text(t.path);
                    keep_text(t.exe);
                    keep_text(t.title);
                    out.triples.push_back(t);
                }
                e.triple = triple_renamed[e.triple];
            }
        file_io::write_file(folder_ + "/" + file_name(out.pattern, out.year), encode(out));
        kept.changed = false;
    }
}

}  // namespace day_digest
