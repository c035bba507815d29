// The logger's start: LogWindow reads logdir.dat and today's binary day file (through
// calklib::read_binaryfile), here holding arbitrary bytes. The day in memory must be the
// decoded day or empty, and the first sample must write it back with the new record last.
#include "common/daylog.hpp"
#include "fuzz/fuzz_support.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"
#include "logger/teisu.hpp"

#include <filesystem>

namespace {

const fuzz_support::Scratch& scratch() {
    static const fuzz_support::Scratch s;
    static const bool entered = (s.enter(), true);
    (void)entered;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scratch();
    const auto bytes = fuzz_support::as_bytes(data, size);
    fuzz_support::write_bytes("../dat/logdir.dat", teisu::DAT_LOGDIR_DEF);
    const std::string day_file = std::string(teisu::DAT_LOGDIR_DEF) + "20240310-log_bin";
    fuzz_support::write_bytes(day_file, bytes);
    std::filesystem::remove(std::string(teisu::DAT_LOGDIR_DEF) + "20240310-log.txt");

    LocalTime now{2024, 3, 10, 9, 0, 10};
    const auto clock = [&] { return now; };
    const auto probe = [] { return WindowSample{"Report - Notes - Editor", "/usr/bin/editor", "editor"}; };
    LogWindow log(clock, probe);

    const auto decoded = value_codec::decode_value(bytes);
    FUZZ_CHECK(log.dir == teisu::DAT_LOGDIR_DEF);
    FUZZ_CHECK(daylog::is_day_log(log.logdata_b2));
    if (decoded && daylog::is_day_log(*decoded)) {
        FUZZ_CHECK(fuzz_support::same_value(log.logdata_b2, *decoded));
    } else {
        FUZZ_CHECK(log.logdata_b2 == Value::object());
    }

    // The first sample continues the day: earlier records first, the new one last (or in
    // its old place when the stamp was already there).
    Value expected = log.logdata_b2;
    now.minute = 1;
    FUZZ_CHECK(log.loopwin());
    expected["09:01:10"] = daylog::make_log_record("/usr/bin/editor", "editor", "Report - Notes - Editor",
                                                   teisu::LOG_INTERVAL);
    FUZZ_CHECK(fuzz_support::same_value(calklib::read_binaryfile(day_file), expected));
    return 0;
}
