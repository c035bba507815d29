// The installed logger with the away option, on the virtual display with its real idle
// time: the display gets no input unless the test sends it with xdotool. Each test waits
// for two real ticks of the one-minute timer.
#include "common/clock.hpp"
#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "platform/platform.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/support/env.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

using installed_logger::seconds_of_day;
using test_support::eventually;

class LoggerAwayE2E : public installed_logger::InstalledLogger {
protected:
    void SetUp() override {
        InstalledLogger::SetUp();
        if (!installed()) return;
        ASSERT_TRUE(platform::input_idle().has_value()) << "the virtual display must tell the idle time";
        // The logger gets no session bus: a program inhibiting idle on the desktop's would
        // make the skipped minutes present.
        test_support::unset_env("DBUS_SESSION_BUS_ADDRESS");
    }

    void set_minutes(int minutes) { dat_func::dat_write_bin((root_ / "dat" / "idleset.dat").string(), Value(minutes)); }
    fs::path day_file() { return root_ / "log" / (format_time(start_time_, "%Y%m%d").value() + "-log_bin"); }
    fs::path text_file() { return root_ / "log" / (format_time(start_time_, "%Y%m%d").value() + "-log.txt"); }
    Value day() { return dat_func::dat_read_bin(day_file().string(), Value::object()); }
    // Seconds from the logger's start to a record's stamp.
    int late(const std::string& stamp) {
        return seconds_of_day(stamp) - seconds_of_day(format_time(start_time_, "%H:%M:%S").value());
    }
    // The premise of a skipped tick: nobody touched the display all along.
    void expect_untouched_since_start() {
        const auto idle = platform::input_idle();
        ASSERT_TRUE(idle.has_value());
        const auto since_start = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - started_);
        EXPECT_GE(idle->idle_ms + 500, static_cast<std::uint64_t>(since_start.count()))
            << "something gave the display input during the test";
    }
};

TEST_F(LoggerAwayE2E, AtOneMinuteATickAfterAMinuteWithoutInputWritesNothingAndInputBringsTheNextOneBack) {
    set_minutes(1);
    start();
    ASSERT_TRUE(eventually([&] { return fs::exists(root_ / "dat" / "logdir.dat"); }, 15s));

    // The first tick, about 60 s in: more than a minute without input.
    std::this_thread::sleep_until(started_ + 55s);
    expect_untouched_since_start();
    std::this_thread::sleep_until(started_ + 75s);
    EXPECT_FALSE(test_support::wait_exit(logger_, 0ms)) << "the logger keeps running";
    EXPECT_FALSE(fs::exists(root_ / "log")) << "the skipped tick writes neither day file";

    // Back at the desk before the second tick.
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "5", "5"}, 10s);
    const auto moved = platform::input_idle();
    ASSERT_TRUE(moved.has_value());
    ASSERT_LT(moved->idle_ms, 5'000u) << "xdotool's input reached the idle count";

    ASSERT_TRUE(eventually([&] { return fs::exists(day_file()) && fs::exists(text_file()); }, 60s))
        << "the tick after input logs";
    const Value d = day();
    ASSERT_EQ(d.size(), 1u) << d.dump();
    const std::string stamp = d.begin().key();
    EXPECT_GE(late(stamp), 119) << stamp << ": the record is the second tick's";
    EXPECT_LE(late(stamp), 128) << stamp;
    const std::string text = test_support::slurp(text_file());
    EXPECT_EQ(text.rfind(stamp + ",", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST_F(LoggerAwayE2E, OffATickWithoutInputLogsAndTurningItOnAppliesFromTheNextTick) {
    start();  // no setting file: the option as it comes, off
    std::this_thread::sleep_until(started_ + 55s);
    expect_untouched_since_start();
    ASSERT_TRUE(eventually([&] { return fs::exists(day_file()); }, 20s)) << "a minute without input still logs";
    ASSERT_EQ(day().size(), 1u);
    const std::string first = day().begin().key();
    EXPECT_GE(late(first), 59) << first;
    EXPECT_LE(late(first), 68) << first;

    // Turned on while running: the second tick, two minutes after the last input, skips.
    set_minutes(1);
    std::this_thread::sleep_until(started_ + 135s);
    expect_untouched_since_start();
    EXPECT_FALSE(test_support::wait_exit(logger_, 0ms));
    EXPECT_EQ(day().size(), 1u) << day().dump();
    const std::string text = test_support::slurp(text_file());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}
