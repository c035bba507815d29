// The logger's start: LogWindow reads logdir.dat and today's binary day file, here holding
// arbitrary bytes. The day in memory must hold exactly the records that the shared rule
// counts (the ones the viewer counts too); the first sample must keep a file not taken
// whole beside it, byte for byte, and then write the day back with the new record last.
#include "common/daylog.hpp"
#include "fuzz/fuzz_support.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"
#include "logger/teisu.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::entered_scratch();
    const auto bytes = fuzz_support::as_bytes(data, size);
    fuzz_support::write_bytes("../dat/logdir.dat", teisu::DAT_LOGDIR_DEF);
    const std::string day_file = std::string(teisu::DAT_LOGDIR_DEF) + "20240310-log_bin";
    const std::string kept_file = day_file + teisu::DAMAGED_SUFFIX + "090110";
    std::filesystem::remove_all(teisu::DAT_LOGDIR_DEF);
    fuzz_support::write_bytes(day_file, bytes);

    LocalTime now{2024, 3, 10, 9, 0, 10};
    const auto clock = [&] { return now; };
    const auto probe = [] { return WindowSample{"Report - Notes - Editor", "/usr/bin/editor", "editor"}; };
    LogWindow log(clock, probe);

    FUZZ_CHECK(log.dir == teisu::DAT_LOGDIR_DEF);
    FUZZ_CHECK(daylog::is_day_log(log.logdata_b2));
    // Record for record what the one reader counts.
    const daylog::DayScan scan = daylog::scan_day(bytes);
    FUZZ_CHECK(log.logdata_b2.size() == scan.records.size());
    std::size_t i = 0;
    for (const auto& [stamp, record] : log.logdata_b2.items()) {
        const auto& r = scan.records[i++];
        FUZZ_CHECK(stamp == r.stamp);
        FUZZ_CHECK(record[daylog::KEY_PATH] == std::string(r.path) && record[daylog::KEY_EXE] == std::string(r.exe) &&
                   record[daylog::KEY_TITLE] == std::string(r.title) && record[daylog::KEY_TIMESPAN] == r.timespan);
    }
    const auto decoded = value_codec::decode_value(bytes);
    if (decoded && daylog::is_day_log(*decoded)) FUZZ_CHECK(fuzz_support::same_value(log.logdata_b2, *decoded));
    if (!scan.readable) FUZZ_CHECK(log.logdata_b2 == Value::object());

    // The first sample keeps what was not taken whole, then continues the day: earlier
    // records first, unchanged, the new one last (at its own stamp, or at a free one when
    // a record of the day stands there already).
    Value expected = log.logdata_b2;
    now.minute = 1;
    FUZZ_CHECK(log.loopwin());
    if (scan.whole()) {
        FUZZ_CHECK(!std::filesystem::exists(kept_file));
    } else {
        FUZZ_CHECK(fuzz_support::read_bytes(kept_file) == bytes);
    }
    const Value added = daylog::make_log_record("/usr/bin/editor", "editor", "Report - Notes - Editor",
                                                teisu::LOG_INTERVAL);
    const Value written = calklib::read_binaryfile(day_file);
    FUZZ_CHECK(written.is_object() && written.size() == expected.size() + 1);
    auto at = written.items().begin();
    for (const auto& [stamp, record] : expected.items()) {
        FUZZ_CHECK(at.key() == stamp && fuzz_support::same_value(at.value(), record));
        ++at;
    }
    FUZZ_CHECK(fuzz_support::same_value(at.value(), added));
    FUZZ_CHECK(!expected.contains(at.key()));
    if (!expected.contains("09:01:10")) FUZZ_CHECK(at.key() == "09:01:10");
    return 0;
}
