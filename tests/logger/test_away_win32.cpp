// The away option at the tick with Windows' own idle source (GetLastInputInfo), fed with
// SendInput: one real minute without input in between.
#include "common/value.hpp"
#include "logger/away.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool nudge_mouse() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = 1;
    input.mi.dy = 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    return SendInput(1, &input, sizeof input) == 1;
}

// Waits until the input just sent shows in the idle time (it is queued, not immediate).
bool input_taken_in() {
    for (int i = 0; i < 100; ++i) {
        const auto idle = platform::input_idle();
        if (idle && idle->idle_ms < 1000) return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

}  // namespace

class AwayWin32 : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        old_cwd_ = fs::current_path();
        fs::create_directories(dir_ / "Vexmora_Logging");
        fs::create_directories(dir_ / "dat");
        fs::current_path(dir_ / "Vexmora_Logging");
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        ScratchDir::TearDown();
    }
    Value day() { return calklib::read_binaryfile(path("log/20261216-log_bin")); }

    LocalTime now{2026, 12, 16, 9, 0, 10};
    fs::path old_cwd_;
};

TEST_F(AwayWin32, AMinuteWithoutInputSkipsTheTickAndSendInputBringsItBack) {
    test_support::spit("../dat/idleset.dat", value_codec::encode_value(1));
    LogWindow log([this] { return now; }, [] { return WindowSample{"memo", "C:\\w\\notepad.exe", "notepad.exe"}; });
    const IdleSource system = platform::input_idle;

    ASSERT_TRUE(nudge_mouse());
    ASSERT_TRUE(input_taken_in()) << "GetLastInputInfo follows SendInput";
    now.minute = 1;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::logged) << "just after input";

    std::this_thread::sleep_for(61s);
    const auto idle = platform::input_idle();
    ASSERT_TRUE(idle.has_value());
    ASSERT_GE(idle->idle_ms, 60'000u) << "nothing else gave input meanwhile";
    now.minute = 2;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::away);

    ASSERT_TRUE(nudge_mouse());
    ASSERT_TRUE(input_taken_in());
    now.minute = 3;
    EXPECT_EQ(timer_tick(true, log, system), TickResult::logged);

    const Value d = day();
    ASSERT_EQ(d.size(), 2u) << d.dump();
    EXPECT_TRUE(d.contains("09:01:10"));
    EXPECT_TRUE(d.contains("09:03:10"));
}
