// One day's samples: a mapping from time stamp "%H:%M:%S" to a record of four keys,
// in sampling order. The logger writes it; the viewer reads it.
//
// Both programs read a day file by one rule, so a record the viewer counts is one the
// logger keeps when it continues the day:
//  - the file is one value of the value model (as the store's codec reads it) whose top
//    is a mapping; anything else is unreadable: no record counts;
//  - a stamp that stands twice gives the later record, in the place of the first, as a
//    mapping of the value model does;
//  - a record counts when it is a mapping holding "path", "exe" and "title" as text and
//    "timespan" as an integer from 0 to TIMESPAN_MAX (a key that stands twice counts
//    with its later value); further keys, from a later version, are allowed;
//  - the first record that does not count ends the reading: the records before it count,
//    the rest of the file is ignored.
#pragma once

#include "common/file_names.hpp"
#include "common/value.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace daylog {

inline constexpr const char* KEY_PATH = "path";
inline constexpr const char* KEY_EXE = "exe";
inline constexpr const char* KEY_TITLE = "title";
inline constexpr const char* KEY_TIMESPAN = "timespan";

// The seconds one record may stand for: the logger writes its interval, 60; no sample
// stands for more than a whole day, and none for less than nothing.
inline constexpr std::int64_t TIMESPAN_MAX = 86'400;

// The log-directory prefix (the first line of logdir.dat) goes in front of every day
// file's name. Longer than the longest path a system takes, it names no folder and counts
// as damaged; it would otherwise be copied into every path of a year's report.
inline constexpr std::size_t LOG_PREFIX_MAX = 32'767;

// The prefix from the text data file at `path`: its first line, without a leading UTF-8
// byte-order mark; a file that is not UTF-8 is read in the system's ANSI code page
// (Windows only). `default_prefix` when the file gives none (missing, not text) or one
// longer than LOG_PREFIX_MAX; the store then keeps a damaged file before it is replaced.
std::string read_log_prefix(std::string_view path, std::string_view default_prefix);

// read_log_prefix, then the file made to hold just that prefix (no line end), as both
// programs keep it: written only when its bytes differ (missing, a second line, a
// byte-order mark, the ANSI code page, damaged: kept beside first by the store). A write
// that fails changes nothing. Returns the prefix.
std::string settle_log_prefix(std::string_view path, std::string_view default_prefix);

Value make_log_record(std::string_view path, std::string_view exe, std::string_view title,
                      std::int64_t timespan);

// A record that counts (see above), on a decoded value.
bool is_log_record(const Value& value);

// A mapping whose every value is a record that counts.
bool is_day_log(const Value& value);

// Seconds of the day for a well-formed "HH:MM:SS" (00:00:00 to 23:59:59), or -1.
int stamp_seconds(std::string_view stamp);

inline constexpr unsigned SAME_PATH = 1, SAME_EXE = 2, SAME_TITLE = 4;

// One record as it stands in the file: views into the scanned bytes.
struct RawRecord {
    std::string_view stamp, path, exe, title;
    std::int64_t timespan = 0;
    int second = -1;  // stamp_seconds(stamp), for the records that count
    unsigned same = 0;  // SAME_PATH | SAME_EXE | SAME_TITLE: texts equal to the record before's
    // The scan's own bookkeeping: which of the four keys last held a usable value, and
    // whether the record was a mapping at all.
    unsigned fields = 0;
    bool mapping = false;
};

// What one scan of a day file found.
struct DayScan {
    std::vector<RawRecord> records;  // the records that count, in stored order
    bool readable = false;           // one value of the model, a mapping at the top
    bool ended_early = false;        // a record that does not count ended the reading
    bool repeated_stamps = false;    // a later record took the place of an earlier one
    // Every record of the file counts and nothing was shadowed: rewriting the records
    // loses nothing that was in the file.
    bool whole() const { return readable && !ended_early && !repeated_stamps; }
};

// The one reader of the rule above: a single streaming pass over the bytes. A scanner
// keeps its tables between scans, so that reading many files costs no allocation each.
class DayScanner {
public:
    DayScanner();
    ~DayScanner();
    DayScanner(const DayScanner&) = delete;
    DayScanner& operator=(const DayScanner&) = delete;

    // Scans `bytes` into `out` (its records view into `bytes`). Never throws.
    void scan(std::string_view bytes, DayScan& out);

private:
    void drop_repeated_stamps(DayScan& out);

    struct Tables;
    std::unique_ptr<Tables> tables_;
};

// One scan with a scanner of its own.
DayScan scan_day(std::string_view bytes);

}  // namespace daylog
