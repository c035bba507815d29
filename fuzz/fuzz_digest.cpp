// The day-digest file: decode over arbitrary bytes must refuse or give a file whose every
// place and count is within its bounds, which writes back to the same content; then the
// store reads the same bytes from its folder and answers every day of the year.
#include "common/file_io.hpp"
#include "fuzz/fuzz_support.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/day_digest.hpp"
#include "viewer/model/teisu_model.hpp"

#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::entered_scratch();
    const auto bytes = fuzz_support::as_bytes(data, size);
    const auto file = day_digest::decode(bytes);
    if (file) {
        check(file->days.size() == static_cast<std::size_t>(calklib::yeardays(Date{file->year, 1, 1})));
        for (const auto& t : file->triples)
            check(t.path < file->texts.size() && t.exe < file->texts.size() && t.title < file->texts.size());
        for (const auto& day : file->days) {
            check(day.fingerprint != file_io::FINGERPRINT_UNKNOWN);
            check(day.fingerprint != file_io::FINGERPRINT_NONE || day.entries.empty());
            for (std::size_t i = 0; i < day.entries.size(); ++i) {
                const auto& e = day.entries[i];
                check(e.triple < file->triples.size());
                check(e.last >= i && e.seconds >= 0);
            }
        }
        const auto again = day_digest::decode(day_digest::encode(*file));
        check(again && again->pattern == file->pattern && again->year == file->year && again->texts == file->texts &&
              again->triples == file->triples && again->days == file->days);
    }

    // As the store meets it: the file of this PC's folder for 2024, whatever its bytes.
    const std::string pattern = "../log/%Y%m%d-log_bin";
    const DataRoot root = DataRoot::working_folder();
    fuzz_support::write_bytes(std::string(teisu::PATH_DIGEST) + "/" + day_digest::file_name(pattern, 2024), bytes);
    day_digest::Store store(root, Date{2025, 1, 1});
    store.add_year(pattern, 2024);
    const bool usable = file && file->pattern == pattern && file->year == 2024;
    Date day{2024, 1, 1};
    for (int i = 0; i < 366; ++i, day = add_days(day, 1)) {
        const std::string path = root.at(*format_date(day, pattern));
        const auto place = static_cast<std::size_t>(i);  // another year's file may have a day fewer
        const day_digest::Day kept = file && place < file->days.size() ? file->days[place] : day_digest::Day{};
        const auto found = store.find(path, kept.fingerprint);
        check((found.day != nullptr) == (usable && kept.fingerprint != file_io::FINGERPRINT_NONE));
        if (found.day)
            for (const auto& e : found.day->entries) {
                check(e.triple < store.triple_count(found.file));
                check(store.triple(found.file, e.triple).title < store.text_count(found.file));
            }
    }
    return 0;
}
