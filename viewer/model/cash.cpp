#include "viewer/model/cash.hpp"

#include "common/file_io.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace cash {
namespace {

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}
std::atomic<std::uint64_t> g_generation{0};
std::function<void()> g_before_write;

std::int64_t add_saturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool is_int64(const Value& v) {
    return v.is_number_integer() &&
           (!v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
}

using FolderCounts = std::unordered_map<std::string, std::vector<DayCount>>;

// The key's counts of its days, per folder pattern, from an entry
// [days, hours, {pattern: [fingerprint, seconds, fingerprint, seconds, …]}]. Nothing
// unless the entry agrees with itself: as many pairs as days in every folder, seconds
// not negative, and its hours exactly the seconds of all its folders summed. An entry
// of the older shape without its days' counts, or a damaged or forged one, counts as
// none, and every day is counted again.
std::optional<FolderCounts> entry_counts(const Value& file, const std::string& key) {
    const auto it = file.find(key);
    if (it == file.end() || !it->is_array() || it->size() != 3 || !(*it)[2].is_object()) return std::nullopt;
    const auto [days, hours] = search_dict(file, key);
    const Value& folders = (*it)[2];
    if (folders.size() > teisu::PCFOLDERS_MAX + 1) return std::nullopt;
    FolderCounts out;
    std::int64_t seconds = 0;
    for (const auto& [pattern, flat] : folders.items()) {
        if (!flat.is_array() || flat.size() != static_cast<std::size_t>(2 * days)) return std::nullopt;
        std::vector<DayCount> counts(static_cast<std::size_t>(days));
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const Value& fingerprint = flat[2 * i];
            const Value& secs = flat[2 * i + 1];
            if (!is_int64(fingerprint) || !is_int64(secs) || secs.get<std::int64_t>() < 0) return std::nullopt;
            counts[i] = {secs.get<std::int64_t>(), fingerprint.get<std::int64_t>()};
            // A day without a file counts nothing.
            if (counts[i].fingerprint == file_io::FINGERPRINT_NONE && counts[i].seconds != 0) return std::nullopt;
            seconds = add_saturated(seconds, counts[i].seconds);
        }
        out.emplace(pattern, std::move(counts));
    }
    if (static_cast<double>(seconds) / teisu::CALC_UNIT != hours) return std::nullopt;
    return out;
}

}  // namespace

void set_before_write(std::function<void()> hook) { g_before_write = std::move(hook); }

std::optional<Value> cash_read(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_io::fs_path(path), ec);
    if (!ec && size > CASH_FILE_BYTES_MAX) return std::nullopt;
    return binaryset::read_binaryfile(path);
}

void cash_write(const std::string& folder, const std::string& name, const Value& value, std::uint64_t generation) {
    if (g_before_write) g_before_write();
    std::lock_guard lock(cache_mutex());
    if (generation != g_generation.load()) return;
    const std::string path = folder + "/" + name;
    if (!file_io::make_folder_of(path)) return;
    binaryset::write_binaryfile(path, value);
}

std::pair<std::int64_t, double> search_dict(const Value& mapping, const std::string& key) {
    if (!mapping.is_object()) return {0, 0.0};
    const auto it = mapping.find(key);
    if (it == mapping.end() || !it->is_array() || it->size() < 2) return {0, 0.0};
    const auto& days = (*it)[0];
    const auto& hours = (*it)[1];
    if (!days.is_number_integer() || !hours.is_number()) return {0, 0.0};
    // The entry's numbers drive the days read and the sum shown: days outside a year, or
    // hours that are negative or not finite, make the entry as good as absent.
    const bool days_ok = days.is_number_unsigned() ? days.get<std::uint64_t>() <= static_cast<std::uint64_t>(YEAR_DAYS_MAX)
                                                   : days.get<std::int64_t>() >= 0 && days.get<std::int64_t>() <= YEAR_DAYS_MAX;
    const double h = hours.get<double>();
    if (!days_ok || !std::isfinite(h) || h < 0) return {0, 0.0};
    return {days.get<std::int64_t>(), h};
}

std::uint64_t clear_generation() { return g_generation.load(); }

bool clear_cache(const DataRoot& root) {
    std::lock_guard lock(cache_mutex());
    ++g_generation;
    return calklib::folder_delete(root.at(teisu::PATH_CASH));
}

std::string cache_file_name(const Date& january_first, SearchType searchtype) {
    const char* word = searchtype == SearchType::keyword ? teisu::EN_WORD_KEY : teisu::EN_WORD_APP;
    return format_date(january_first, "%Y%m%d").value_or("") + "_" + word;
}

double year_total(const DataRoot& root, const std::string& searchkey, SearchType searchtype, const Date& january_first,
                  long n, const std::vector<std::string>& patterns, const CountDays& count_days,
                  const Fingerprint& fingerprint_of, double last_day_hours, std::uint64_t generation) {
    const std::string name = cache_file_name(january_first, searchtype);
    const std::string folder = root.at(teisu::PATH_CASH);
    auto stored = cash_read(folder + "/" + name);
    // A file that cannot be read keeps nothing of other searches: it is rewritten with
    // this one's entry alone.
    const bool had_file = stored && stored->is_object();
    Value file = had_file ? std::move(*stored) : Value::object();
    const auto earlier = entry_counts(file, searchkey);
    const long days = std::clamp<long>(n, 0, YEAR_DAYS_MAX);

    // Each folder's days: a day keeps its count while its file is the one counted (a file
    // that is still missing included); a day whose file appeared, changed or went is
    // counted again. An entry longer than n (the calendar was set back) gives only its
    // first n days. The days to count of every folder are read in one pass.
    struct Folder {
        const std::string* pattern;
        std::vector<DayCount> now;
        std::vector<std::size_t> places;  // the days counted again, in `files` from `first`
        std::size_t first = 0;
    };
    std::vector<Folder> kept;
    std::vector<std::string> files;
    for (const auto& pattern : patterns) {
        if (std::any_of(kept.begin(), kept.end(), [&](const Folder& f) { return *f.pattern == pattern; })) continue;
        const std::vector<DayCount>* had = nullptr;
        if (earlier)
            if (const auto f = earlier->find(pattern); f != earlier->end()) had = &f->second;
        Folder folder{&pattern, std::vector<DayCount>(static_cast<std::size_t>(days), DayCount{0, file_io::FINGERPRINT_NONE}),
                      {}, files.size()};
        for (std::size_t i = 0; i < folder.now.size(); ++i) {
            const auto day_name = format_date(add_days(january_first, static_cast<long>(i)), pattern);
            if (!day_name) continue;  // a date the pattern cannot name has no file
            std::string file_name = root.at(*day_name);
            const std::int64_t fingerprint = fingerprint_of(file_name);
            if (had && i < had->size() && fingerprint != file_io::FINGERPRINT_UNKNOWN &&
                (*had)[i].fingerprint == fingerprint) {
                folder.now[i] = (*had)[i];
                continue;
            }
            files.push_back(std::move(file_name));
            folder.places.push_back(i);
        }
        kept.push_back(std::move(folder));
    }
    const std::vector<DayCount> counts = files.empty() ? std::vector<DayCount>{} : count_days(files);

    std::int64_t seconds = 0;
    Value folders = Value::object();
    for (auto& folder : kept) {
        for (std::size_t k = 0; k < folder.places.size() && folder.first + k < counts.size(); ++k) {
            const DayCount& counted = counts[folder.first + k];
            DayCount& day = folder.now[folder.places[k]];
            day = {std::max<std::int64_t>(0, counted.seconds), counted.fingerprint};
            // A file that came between the look and the read: counted, and looked at again next time.
            if (day.fingerprint == file_io::FINGERPRINT_NONE && day.seconds != 0)
                day.fingerprint = file_io::FINGERPRINT_UNKNOWN;
        }
        Value flat = Value::array();
        flat.get_ref<Value::array_t&>().reserve(2 * folder.now.size());
        for (const auto& day : folder.now) {
            seconds = add_saturated(seconds, day.seconds);
            flat.push_back(day.fingerprint);
            flat.push_back(day.seconds);
        }
        folders[*folder.pattern] = std::move(flat);
    }
    const double hours = static_cast<double>(seconds) / teisu::CALC_UNIT;
    // Only the folders read now: a folder that could not be read leaves no days behind.
    Value entry = Value::array({static_cast<std::int64_t>(days), hours, std::move(folders)});
    // A click that changed nothing writes nothing.
    if (const auto it = file.find(searchkey); had_file && it != file.end() && *it == entry) return hours + last_day_hours;
    file[searchkey] = std::move(entry);
    cash_write(folder, name, file, generation);
    return hours + last_day_hours;
}

}  // namespace cash
