// The logger's write: arbitrary bytes as a window's title, a program's path and its exe,
// a few samples of them. Whatever the system hands the sampler, every record it writes is
// read back by both readers: the logger's own (continuing the day) and the viewer's (a
// report), field for field, with the exe still the path's last component.
#include "common/daylog.hpp"
#include "fuzz/day_report_check.hpp"
#include "fuzz/fuzz_support.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"
#include "platform/exe_name.hpp"
#include "platform/utf8.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/teisu_model.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::entered_scratch();
    FuzzedDataProvider input(data, size);
    // The logger's own constants share names with the viewer's; both hold these values.
    fuzz_support::write_bytes(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
    std::filesystem::remove_all(teisu::DAT_LOGDIR_DEF);
    const std::string day_file = std::string(teisu::DAT_LOGDIR_DEF) + "20240310-log_bin";

    // Up to four samples, each a minute apart; the exe is either the path's own last
    // component, as pathget gives it, or bytes of its own.
    std::vector<WindowSample> samples(1 + input.ConsumeIntegralInRange<int>(0, 3));
    std::vector<bool> exe_of_path;
    for (auto& sample : samples) {
        sample.title = input.ConsumeRandomLengthString(256);
        sample.path = input.ConsumeRandomLengthString(256);
        exe_of_path.push_back(input.ConsumeBool());
        sample.exe = exe_of_path.back() ? platform::exe_of(sample.path) : input.ConsumeRandomLengthString(64);
    }

    LocalTime now{2024, 3, 10, 9, 0, 10};
    std::size_t next = 0;
    LogWindow log([&] { return now; }, [&] { return samples[next]; });
    for (next = 0; next < samples.size(); ++next) {
        now.minute = static_cast<int>(next) + 1;
        FUZZ_CHECK(log.loopwin());
    }
    FUZZ_CHECK(log.logdata_b2.size() == samples.size());
    std::size_t i = 0;
    for (const auto& [stamp, record] : log.logdata_b2.items()) {
        const auto path = record[daylog::KEY_PATH].get<std::string>();
        const auto exe = record[daylog::KEY_EXE].get<std::string>();
        const auto title = record[daylog::KEY_TITLE].get<std::string>();
        FUZZ_CHECK(utf8::is_valid(path) && utf8::is_valid(exe) && utf8::is_valid(title));
        FUZZ_CHECK(path == utf8::sanitize(samples[i].path) && exe == utf8::sanitize(samples[i].exe));
        if (exe_of_path[i]) FUZZ_CHECK(exe == platform::exe_of(path));
        ++i;
    }

    // The logger continuing the day takes every record, and takes the file whole.
    const calklib::DayFile again = calklib::read_day_file(day_file);
    FUZZ_CHECK(again.whole);
    FUZZ_CHECK(fuzz_support::same_value(again.day, log.logdata_b2));

    // The one scan both programs share counts every record...
    const std::string bytes = fuzz_support::read_bytes(day_file);
    const daylog::DayScan scan = daylog::scan_day(bytes);
    FUZZ_CHECK(scan.whole());
    FUZZ_CHECK(scan.records.size() == samples.size());

    // ...and a report of the day gives every sample that has a name, field for field.
    fuzz_support::check_report_gives_every_named_record(day_file, log.logdata_b2, true);
    return 0;
}
