// The year-total cache file: cash_read and search_dict over arbitrary bytes, then one
// year_total over the same file, which must count every day whose file it cannot vouch
// for and write back every other entry unchanged.
#include "common/file_io.hpp"
#include "fuzz/fuzz_support.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/teisu.hpp"

#include <cmath>

namespace {

bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// search_dict as its contract says, spelled out on the value.
std::pair<std::int64_t, double> expected_entry(const Value& mapping, const std::string& key) {
    if (!mapping.is_object() || !mapping.contains(key)) return {0, 0.0};
    const Value& entry = mapping[key];
    if (!entry.is_array() || entry.size() < 2 || !entry[0].is_number_integer() || !entry[1].is_number())
        return {0, 0.0};
    // Days within a year, hours finite and not negative; else as good as absent.
    const bool days_ok = entry[0].is_number_unsigned() ? entry[0].get<std::uint64_t>() <= 366
                                                       : entry[0].get<std::int64_t>() >= 0 && entry[0].get<std::int64_t>() <= 366;
    const double hours = entry[1].get<double>();
    if (!days_ok || !std::isfinite(hours) || hours < 0) return {0, 0.0};
    return {entry[0].get<std::int64_t>(), hours};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::entered_scratch();
    const auto bytes = fuzz_support::as_bytes(data, size);
    const Date january_first{2024, 1, 1};
    const std::string name = cash::cache_file_name(january_first, SearchType::app);
    const std::string path = std::string(teisu::PATH_CASH) + "/" + name;
    fuzz_support::write_bytes(path, bytes);

    const auto decoded = value_codec::decode_value(bytes);
    const auto stored = cash::cash_read(path);
    FUZZ_CHECK(stored.has_value() == decoded.has_value());
    if (!stored) {
        FUZZ_CHECK(cash::search_dict(Value(), teisu::ALL_LABEL) == (std::pair<std::int64_t, double>{0, 0.0}));
    } else {
        FUZZ_CHECK(fuzz_support::same_value(*stored, *decoded));
        fuzz_support::check_round_trip(*stored);
    }

    std::vector<std::string> keys = {teisu::ALL_LABEL, ""};
    if (stored && stored->is_object() && !stored->empty()) keys.push_back(stored->begin().key());
    for (const auto& key : keys) {
        const auto got = cash::search_dict(stored.value_or(Value()), key);
        const auto want = expected_entry(stored.value_or(Value()), key);
        FUZZ_CHECK(got.first == want.first && same_number(got.second, want.second));
    }

    // One build on 10 March (n = 69) searching the last key tried, over a folder without
    // day files, so the truth is known: no hours before today, half an hour today. No
    // cache file, however made, may change that: a day's count is kept only while its
    // file is the one counted, and a day without a file counts nothing.
    const std::string& key = keys.back();
    constexpr long n = 69;
    long days_counted = 0;
    const cash::CountDays count_days = [&](const std::vector<std::string>& files) {
        days_counted += static_cast<long>(files.size());
        return std::vector<cash::DayCount>(files.size(), cash::DayCount{0, file_io::FINGERPRINT_NONE});
    };
    const double total = cash::year_total(
        DataRoot::working_folder(), key, SearchType::app, january_first, n, {"../log/%Y%m%d-log_bin"}, count_days,
        [](const std::string& file) { return file_io::file_fingerprint(file); }, 0.5, cash::clear_generation());
    FUZZ_CHECK(days_counted <= n);
    FUZZ_CHECK(same_number(total, 0.5));

    const auto written = cash::cash_read(path);
    FUZZ_CHECK(written && written->is_object());
    const auto entry = cash::search_dict(*written, key);
    FUZZ_CHECK(entry.first == n && same_number(entry.second, 0.0));
    const bool had_map = stored && stored->is_object();
    if (had_map) {
        FUZZ_CHECK(written->size() == stored->size() + (stored->contains(key) ? 0 : 1));
        for (const auto& [k, v] : stored->items())
            if (k != key) FUZZ_CHECK(written->contains(k) && fuzz_support::same_value(written->at(k), v));
    } else {
        FUZZ_CHECK(written->size() == 1);
    }
    return 0;
}
