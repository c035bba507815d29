// The away option at the tick with Windows' own idle source (GetLastInputInfo), fed with
// SendInput: one real minute without input in between.
#include "common/value.hpp"
#include "logger/away.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_home.hpp"
#include "tests/platform/win32/send_input.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using send_input::input_taken_in;
using send_input::nudge_mouse;

// Two clocks run apart here: the sampler's time is set by hand through now, while the idle time is
// real. Moving now.minute makes nobody idle, so the test has to wait for real.
class AwayWin32 : public logger_home::LoggerHome {
protected:
    void SetUp() override {
        LoggerHome::SetUp();
        fs::create_directories(dir_ / "dat");
    }
    Value day() { return calklib::read_binaryfile(path("log/20261216-log_bin")); }

    LocalTime now{2026, 12, 16, 9, 0, 10};
};

TEST_F(AwayWin32, AMinuteWithoutInputSkipsTheTickAndSendInputBringsItBack) {
    test_support::spit("../dat/idleset.dat", value_codec::encode_value(1));
    LogWindow log([this] { return now; }, [] { return WindowSample{"memo", "C:\\w\\notepad.exe", "notepad.exe"}; });
    const IdleSource system = platform::input_idle;

    // Input of unknown age may precede the test, so the idle count is restarted before the first
    // tick.
    ASSERT_TRUE(nudge_mouse());
    ASSERT_TRUE(input_taken_in()) << "GetLastInputInfo follows SendInput";
    now.minute = 1;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::logged) << "just after input";

    // One second over the 60,000 ms threshold leaves room for the coarse steps of the system's
    // tick count.
    std::this_thread::sleep_for(61s);
    const auto idle = platform::input_idle();
    ASSERT_TRUE(idle.has_value());
    // Stray mouse or keyboard input during the wait stops the test here, before it could look like
    // a wrong tick result.
    ASSERT_GE(idle->idle_ms, 60'000u) << "nothing else gave input meanwhile";
    now.minute = 2;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::away);

    ASSERT_TRUE(nudge_mouse());
    ASSERT_TRUE(input_taken_in());
    now.minute = 3;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::logged);

    const Value d = day();
    // Exactly two records means the away tick at 09:02:10 stored nothing.
    ASSERT_EQ(d.size(), 2u) << d.dump();
    EXPECT_TRUE(d.contains("09:01:10"));
    EXPECT_TRUE(d.contains("09:03:10"));
}
