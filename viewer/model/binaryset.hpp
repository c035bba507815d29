// Reading day files: every sample named by the display-name rules, filtered by the NG
// list and matched against the search, in one streaming pass over the file's bytes.
#pragma once

#include "common/value.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/data_root.hpp"
#include "viewer/model/date.hpp"
#include "viewer/model/day_digest.hpp"
#include "viewer/model/kinds.hpp"
#include "viewer/model/records.hpp"
#include "viewer/model/rule_file.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Display name to executable path, in the order names were first seen.
using PathMap = std::vector<std::pair<std::string, std::string>>;

namespace binaryset {

// The viewer's plain read and write: no value when the file is missing or undecodable;
// a failed write is ignored.
std::optional<Value> read_binaryfile(std::string_view path);
void write_binaryfile(std::string_view path, const Value& value);

}  // namespace binaryset

// A sample's display name: the first matching rule's name, else the exe, else
// the title after its last TITLE_SPLIT_CHARA.
std::string appname_make(std::string_view exe, std::string_view title, std::string_view path, const RuleList& rules);

// A display name's matched seconds in a day, and a display name's executable path; the
// texts are ids in the reader's pool, so that a year of days copies and hashes no text.
struct NameSeconds {
    TextId app = TextPool::EMPTY;
    double seconds = 0.0;
    bool operator==(const NameSeconds&) const = default;
};
struct NamePath {
    TextId app = TextPool::EMPTY;
    TextId path = TextPool::EMPTY;
    bool operator==(const NamePath&) const = default;
};

// What one day file gives for one search.
struct DayRead {
    std::int64_t total = 0;             // matched seconds
    std::vector<NameSeconds> per_name;  // seconds per display name, in order of first match
    std::vector<StampedRecord> samples; // matched samples in stored order
    std::vector<NamePath> pathmap;  // every named, non-NG application of the day
    // The first own_paths entries of pathmap come from this PC's file (all of a file read
    // alone): a program's folder is taken from this PC whenever it has samples of it.
    std::size_t own_paths = 0;
    bool stopped_early = false;         // a record without its keys ended the reading
    std::int64_t fingerprint = 0;       // the file's, as it was read (file_io::file_fingerprint)
    bool from_digest = false;           // made from the day's digest: no samples
};

// A day's per_name and pathmap with their texts.
calklib::NameValues name_values(const std::vector<NameSeconds>& per_name, const TextPool& texts);
PathMap path_map(const std::vector<NamePath>& pathmap, const TextPool& texts);

// Reads day files for one search under one set of rules. Remembers what it read, so
// that no day is decoded twice while one report is built, and interns every text into
// one pool that the report keeps.
class LogReader {
public:
    LogReader(std::string searchkey, SearchType searchtype, NgList nglst, RuleList rules,
              std::shared_ptr<TextPool> texts = std::make_shared<TextPool>());
    ~LogReader();
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    // The day file at `path`, read once and remembered.
    DayRead& read(const std::string& path);
    // Reads the day files of `paths` not read yet, decoding them on two threads and taking
    // them in in the given order, so that everything comes out as from read() one by one.
    // False when the stop flag was seen set between two days: the later ones are not read.
    // With `samples` false, a day whose file still has its kept digest (set_digests) is
    // made from the digest, without its samples; a day read from its file leaves its digest.
    bool prefetch(const std::vector<std::string>& paths, bool samples = true);
    // Matched seconds of `days` day files from `first`, named by `pattern` ("%Y%m%d") under
    // `root`; once the stop flag is set, what was read before it.
    std::int64_t total_time(const DataRoot& root, const std::string& pattern, const Date& first, long days);
    // Read between days by prefetch and total_time; once set, they read no further day.
    void set_stop(const std::atomic<bool>* stop);
    // The day digests this reader may use and keeps up to date; none by default. The store
    // must outlive the reader's reads.
    void set_digests(day_digest::Store* store);

    // The fingerprint of the day file at `path` as it was when this reader read it; a file
    // not read is looked at now.
    std::int64_t fingerprint(const std::string& path) const;

    const std::shared_ptr<TextPool>& texts() const { return texts_; }

    struct Impl;

private:
    std::shared_ptr<TextPool> texts_;
    std::unique_ptr<Impl> impl_;
};

// One call, one file: the four values of the day for the search.
DayRead read_logfile(const std::string& path, const std::string& searchkey, SearchType searchtype,
                     const NgList& nglst, const RuleList& rules, TextPool& texts);

std::int64_t total_time(const DataRoot& root, const std::string& pattern, const Date& first, long days,
                        const std::string& searchkey, SearchType searchtype, const NgList& nglst,
                        const RuleList& rules);
