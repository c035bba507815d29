// The sampler on the system's own clock in a real time zone, moved by libfaketime: the
// hour that Europe/Berlin goes through twice when summer time ends.
#include "common/value.hpp"
#include "logger/calklib.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

class SamplerClock : public test_support::ScratchDir {
protected:
    // The probe's clock is `utc` (seconds since the epoch) from now on: libfaketime's
    // offset from the real time, in a file replaced whole so it is never read half.
    void set_clock(long long utc) {
        const long long offset = utc - static_cast<long long>(std::time(nullptr));
        test_support::spit(dir_ / "faketime.rc.new", (offset < 0 ? "" : "+") + std::to_string(offset) + "\n");
        fs::rename(dir_ / "faketime.rc.new", dir_ / "faketime.rc");
    }
    // Lets the probe take tick `k` and waits for its answer.
    std::string tick(int k) {
        test_support::spit(home() / ("go-" + std::to_string(k)), "");
        const fs::path done = home() / ("done-" + std::to_string(k));
        if (!test_support::eventually([&] { return fs::exists(done); }, 60s)) return "(no tick)";
        return test_support::slurp(done);
    }
    fs::path home() const { return dir_ / "Vexmora_Logging"; }
};

}  // namespace

// 2026-10-25 in Berlin: 03:00 summer time becomes 02:00 winter time, so 02:30 comes twice,
// an hour apart. Both passes' samples are in the day file, the second at a free second.
TEST_F(SamplerClock, BothPassesThroughTheRepeatedHourAreKept) {
    if (!fs::exists(FAKETIME_LIBRARY)) GTEST_FAIL() << "libfaketime is not installed (scripts/setup)";
    if (!fs::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time zone data for Europe/Berlin";
    fs::create_directories(home());
    const long long first_pass = 1792888230;  // 2026-10-25 00:30:30 UTC, 02:30:30 summer time
    const long long second_pass = first_pass + 3600;  // 01:30:30 UTC, 02:30:30 winter time
    set_clock(first_pass - 60);
    const char* asan = std::getenv("ASAN_OPTIONS");
    const pid_t probe = test_support::spawn(
        {SAMPLER_CLOCK_PROBE, "3"}, home().string(),
        {"TZ=Europe/Berlin", "LD_PRELOAD=" + std::string(FAKETIME_LIBRARY),
         "FAKETIME_TIMESTAMP_FILE=" + (dir_ / "faketime.rc").string(), "FAKETIME_NO_CACHE=1",
         "FAKETIME_DONT_FAKE_MONOTONIC=1",
         // A sanitized probe refuses a preloaded library before the sanitizer's runtime.
         std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
    ASSERT_GT(probe, 0);
    struct Reap {
        pid_t pid;
        bool done = false;
        ~Reap() {
            if (!done) test_support::kill_group(pid);
        }
    } reap{probe};
    set_clock(first_pass);
    ASSERT_EQ(tick(1), "1");
    set_clock(first_pass + 60);
    ASSERT_EQ(tick(2), "1");
    // The clock falls back an hour: the same minutes again.
    set_clock(second_pass);
    ASSERT_EQ(tick(3), "1");
    const auto code = test_support::wait_exit(probe, 30s);
    reap.done = code.has_value();
    EXPECT_EQ(code, 0);

    const calklib::DayFile day = calklib::read_day_file((dir_ / "log" / "20261025-log_bin").string());
    ASSERT_TRUE(day.whole);
    std::vector<std::string> stamps;
    for (const auto& [stamp, record] : day.day.items()) stamps.push_back(stamp);
    // The test's clock may run a second on between setting and sampling.
    ASSERT_EQ(stamps.size(), 3u) << day.day.dump();
    EXPECT_EQ(stamps[0].substr(0, 5), "02:30");
    EXPECT_EQ(stamps[1].substr(0, 5), "02:31");
    EXPECT_EQ(stamps[2].substr(0, 5), "02:30") << "the second pass at 02:30 winter time";
    EXPECT_NE(stamps[2], stamps[0]) << "the second pass may not take the first one's stamp";
}
