// The year-total cache: per year and search type, what each search key counted in every
// day file of the days of the year before today, with the fingerprint of the file it
// counted, so a rebuild reads only the days whose files are new or changed.
#pragma once

#include "common/value.hpp"
#include "viewer/model/data_root.hpp"
#include "viewer/model/date.hpp"
#include "viewer/model/kinds.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cash {

// The stored value; nothing when the file is missing, larger than CASH_FILE_BYTES_MAX or
// cannot be decoded.
std::optional<Value> cash_read(const std::string& path);

// Makes the folder and writes folder + "/" + name; every failure is ignored. Skipped
// when the cache was cleared since `generation` was taken (see clear_generation), so a
// build that began under older settings never leaves its entry behind.
void cash_write(const std::string& folder, const std::string& name, const Value& value, std::uint64_t generation);

// The most days an entry can cover: all of a leap year.
inline constexpr std::int64_t YEAR_DAYS_MAX = 366;
// A cache file larger than this is not read: the entries of a few hundred searches over
// every listed folder stay far below it.
inline constexpr std::uintmax_t CASH_FILE_BYTES_MAX = 16u << 20;

// (days covered, hours) of the key's entry; (0, 0) when it has none, it is malformed, or
// its numbers are out of their range (days 0 to YEAR_DAYS_MAX; hours finite, not negative).
std::pair<std::int64_t, double> search_dict(const Value& mapping, const std::string& key);

// Runs at the start of every cache_write, before its lock: lets a test clear the cache
// at the worst moment of a build. Set it while no build runs.
void set_before_write(std::function<void()> hook);

// Increases with every clearing of the cache. A build takes it before reading any setting.
std::uint64_t clear_generation();

// Deletes the cache folder of `root` whole (PATH_CASH), serialised with every cache write.
// False when the folder exists and could not be removed.
bool clear_cache(const DataRoot& root);

// The cache file's name for a year's 1 January and a search type: "20240101_app".
std::string cache_file_name(const Date& january_first, SearchType searchtype);

// What one day file gave the search: its matched seconds, and the fingerprint
// (file_io::file_fingerprint) of the file as it was before it was read.
struct DayCount {
    std::int64_t seconds = 0;
    std::int64_t fingerprint = 0;
};
// Counts the day files at `files` (as opened: under the root), in their order: every
// folder's days to count, in one call.
using CountDays = std::function<std::vector<DayCount>(const std::vector<std::string>& files)>;
// The fingerprint of the day file at `file` (file_io::file_fingerprint): a build gives
// the one it saw when it read the file, so that a year of files is looked at once.
using Fingerprint = std::function<std::int64_t(const std::string& file)>;

// The year total "年累計", from the cache of `root`: hours of the search from `january_first` to day
// january_first + n (inclusive). Day january_first + n counts `last_day_hours`; each
// earlier day of each folder (`patterns`: the day-file pattern of every folder the
// build reads) comes from the key's entry when its file's fingerprint is still the one
// the entry counted (as `fingerprint` gives it for the file under `root`), else from
// `count_days`. The entry is rewritten with exactly these folders and days, and the file
// only when the entry changed. The entry names each folder by its pattern as given; its
// day files are looked at under `root`.
double year_total(const DataRoot& root, const std::string& searchkey, SearchType searchtype, const Date& january_first,
                  long n, const std::vector<std::string>& patterns, const CountDays& count_days,
                  const Fingerprint& fingerprint, double last_day_hours, std::uint64_t generation);

}  // namespace cash
