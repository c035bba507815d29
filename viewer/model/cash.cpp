#include "viewer/model/cash.hpp"

#include "common/file_io.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/teisu_model.hpp"

#include <atomic>
#include <cmath>
#include <mutex>

namespace cash {
namespace {

std::mutex& cache_mutex() {
    static std::mutex m;
    return m;
}
std::atomic<std::uint64_t> g_generation{0};
std::function<void()> g_before_write;

}  // namespace

void set_before_write(std::function<void()> hook) { g_before_write = std::move(hook); }

std::optional<Value> cash_read(const std::string& path) { return binaryset::read_binaryfile(path); }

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

bool clear_cache() {
    std::lock_guard lock(cache_mutex());
    ++g_generation;
    return calklib::folder_delete(teisu::PATH_CASH);
}

std::string cache_file_name(const Date& january_first, SearchType searchtype) {
    const char* word = searchtype == SearchType::keyword ? teisu::EN_WORD_KEY : teisu::EN_WORD_APP;
    return format_date(january_first, "%Y%m%d").value_or("") + "_" + word;
}

double year_total(const std::string& searchkey, SearchType searchtype, const Date& january_first, long n,
                  const std::function<double(const Date&, long)>& calculate_time, std::uint64_t generation) {
    const std::string name = cache_file_name(january_first, searchtype);
    auto stored = cash_read(std::string(teisu::PATH_CASH) + "/" + name);
    const double today = calculate_time(add_days(january_first, n), 1);
    if (stored && stored->is_object()) {
        const auto [covered, hours] = search_dict(*stored, searchkey);
        // An entry longer than n (the calendar was set back) counts whole; no gap is read.
        const double gap = calculate_time(add_days(january_first, covered), n - covered);
        const double kept = hours + gap;
        (*stored)[searchkey] = Value::array({static_cast<std::int64_t>(n), kept});
        cash_write(teisu::PATH_CASH, name, *stored, generation);
        return kept + today;
    }
    const double before = calculate_time(january_first, n);
    cash_write(teisu::PATH_CASH, name, Value::object({{searchkey, Value::array({static_cast<std::int64_t>(n), before})}}),
               generation);
    return before + today;
}

}  // namespace cash
