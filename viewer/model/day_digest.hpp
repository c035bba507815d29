// Day digests: what a report needs of a past day file, kept so that a rebuild need not
// read the file again. For each distinct (path, program, title) of the day, the seconds
// its records were in front and the place of its last record; rules, the NG list and the
// search are applied to these entries as to the records. One file per log folder and year
// beside the year-total cache, checked day by day against the day file's fingerprint.
#pragma once

#include "common/file_io.hpp"
#include "viewer/model/data_root.hpp"
#include "viewer/model/date.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace day_digest {

// A window's texts: places in the year file's text list. A year has a few hundred of
// them; its days name them by their place in the year's list, so that a reader decides
// each window once a year, not once a day.
struct Triple {
    std::uint32_t path = 0;
    std::uint32_t exe = 0;
    std::uint32_t title = 0;
    bool operator==(const Triple&) const = default;
};

// One distinct window of a day.
struct Entry {
    std::uint32_t triple = 0;  // place in the year file's triples
    // The place of the window's last record in the day: which window's path a display
    // name ends up with.
    std::uint32_t last = 0;
    std::int64_t seconds = 0;
    bool operator==(const Entry&) const = default;
};

struct Day {
    // The day file's fingerprint when it was digested; FINGERPRINT_NONE: no digest.
    std::int64_t fingerprint = file_io::FINGERPRINT_NONE;
    bool stopped_early = false;   // a record without its keys ended the reading
    std::vector<Entry> entries;  // in the order of each window's first record
    bool operator==(const Day&) const = default;
};

// One log folder's digests of one year.
struct YearFile {
    std::string pattern;  // the folder's day-file pattern ("../log/%Y%m%d-log_bin")
    int year = 0;
    std::vector<std::string> texts;
    std::vector<Triple> triples;
    std::vector<Day> days;  // one per day of the year, 1 January first
};

// A digest file larger than this is not read: a year of one busy PC stays far below it.
inline constexpr std::size_t DIGEST_FILE_BYTES_MAX = 8u << 20;

std::string encode(const YearFile& file);
// The file's content; nothing unless every length, count, place and number in it is
// within its bounds, its days are as many as its year's, and its check sum agrees.
std::optional<YearFile> decode(std::string_view bytes);

// The file name of a folder's year: the pattern's hash and the year.
std::string file_name(const std::string& pattern, int year);

// A window of a day as the reader saw it, with its texts.
struct SeenEntry {
    std::string_view path, exe, title;
    std::uint32_t last = 0;
    std::int64_t seconds = 0;
};

// The digests one report build uses and makes. One thread at a time.
class Store {
public:
    // The digest files are those of `root` (PATH_DIGEST); days from `today` on are never
    // served nor kept.
    Store(const DataRoot& root, const Date& today);

    // Makes the days of `year` of the folder with day-file pattern `pattern` known,
    // reading its digest file once. A file that cannot be vouched for counts as absent.
    void add_year(const std::string& pattern, int year);

    struct Found {
        const Day* day = nullptr;
        std::size_t file = 0;
    };
    // Day files are named by `path` as they are opened: their pattern's name under the
    // root (DataRoot::at), which the reader uses too.
    // The digest of the day file at `path` when the file's present fingerprint is the one
    // digested; no day otherwise (unknown path, today or later, no or another fingerprint).
    Found find(const std::string& path, std::int64_t fingerprint) const;
    std::string_view text(std::size_t file, std::uint32_t id) const { return files_[file].data.texts[id]; }
    std::size_t text_count(std::size_t file) const { return files_[file].data.texts.size(); }
    const Triple& triple(std::size_t file, std::uint32_t id) const { return files_[file].data.triples[id]; }
    std::size_t triple_count(std::size_t file) const { return files_[file].data.triples.size(); }

    // Whether the day file at `path` has a place here (a past day of a known year).
    bool keeps(const std::string& path) const { return places_.contains(path); }
    // The digest of the day file at `path` as just read; replaces the kept one.
    void put(const std::string& path, std::int64_t fingerprint, bool stopped_early,
             const std::vector<SeenEntry>& entries);

    // Writes every file whose digests changed, atomically; failures are ignored.
    void save();

private:
    struct Place {
        std::size_t file;
        std::size_t day;
    };
    struct Kept {
        YearFile data;
        // Made at the first put; looked up by view, so a day's texts cost no copy.
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        };
        std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids;
        struct TripleHash {
            std::size_t operator()(const Triple& t) const {
                std::uint64_t h = t.path;
                h = h * 0x9E3779B97F4A7C15ull ^ t.exe;
                h = h * 0x9E3779B97F4A7C15ull ^ t.title;
                return static_cast<std::size_t>(h ^ (h >> 29));
            }
        };
        std::unordered_map<Triple, std::uint32_t, TripleHash> triple_ids;  // made at the first put
        bool changed = false;
    };
    std::uint32_t text_id(Kept& kept, std::string_view text);
    std::uint32_t triple_id(Kept& kept, const Triple& triple);

    DataRoot root_;
    std::string folder_;
    Date today_;
    std::vector<Kept> files_;
    std::unordered_map<std::string, Place> places_;
};

}  // namespace day_digest
