// The year-total cache: per year and search type, the hours of each search key over the
// days of the year before today, so a rebuild reads only the days added since.
#pragma once

#include "common/value.hpp"
#include "viewer/model/date.hpp"
#include "viewer/model/kinds.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace cash {

// The stored value; nothing when the file is missing or cannot be decoded.
std::optional<Value> cash_read(const std::string& path);

// Makes the folder and writes folder + "/" + name; every failure is ignored. Skipped
// when the cache was cleared since `generation` was taken (see clear_generation), so a
// build that began under older settings never leaves its entry behind.
void cash_write(const std::string& folder, const std::string& name, const Value& value, std::uint64_t generation);

// The most days an entry can cover: all of a leap year.
inline constexpr std::int64_t YEAR_DAYS_MAX = 366;

// (days covered, hours) of the key's entry; (0, 0) when it has none, it is malformed, or
// its numbers are out of their range (days 0 to YEAR_DAYS_MAX; hours finite, not negative).
std::pair<std::int64_t, double> search_dict(const Value& mapping, const std::string& key);

// Runs at the start of every cache_write, before its lock: lets a test clear the cache
// at the worst moment of a build. Set it while no build runs.
void set_before_write(std::function<void()> hook);

// Increases with every clearing of the cache. A build takes it before reading any setting.
std::uint64_t clear_generation();

// Deletes the cache folder whole (PATH_CASH), serialised with every cache write. False
// when the folder exists and could not be removed.
bool clear_cache();

// The cache file's name for a year's 1 January and a search type: "20240101_app".
std::string cache_file_name(const Date& january_first, SearchType searchtype);

// The year total "年累計": hours of the search from `january_first` to day
// january_first + n (inclusive), where the first n days come from the cache as far as it
// has them. `calculate_time(start, count)` gives the hours of count days from start.
double year_total(const std::string& searchkey, SearchType searchtype, const Date& january_first, long n,
                  const std::function<double(const Date&, long)>& calculate_time, std::uint64_t generation);

}  // namespace cash
