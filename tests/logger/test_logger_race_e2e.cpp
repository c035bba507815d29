// Two installed loggers started at the same instant, as a double click on the program and
// the desktop's start-up entry may do: one of them logs, the other shows the error box and
// ends. Never both, never neither.
#include "platform/platform.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::eventually;
using test_support::run_capture;
using test_support::wait_exit;

class LoggerRaceE2E : public installed_logger::InstalledLogger {};

TEST_F(LoggerRaceE2E, OfTwoStartedTogetherExactlyOneKeepsRunning) {
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(entry_);
        // Back to back: both are still loading their libraries when the other looks.
        const pid_t first = start_logger();
        const pid_t second = start_logger();
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);

        const auto box = test_support::wait_for_window_titled("エラー", 20000);
        ASSERT_NE(box, 0u) << "neither logger showed the error box";
        const auto box_owner = static_cast<pid_t>(platform::window_process_id(box));
        ASSERT_TRUE(box_owner == first || box_owner == second) << "the box belongs to pid " << box_owner;
        const pid_t loser = box_owner;
        const pid_t winner = loser == first ? second : first;

        // Only a logger past its single-instance test makes the start-up entry.
        EXPECT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s))
            << "the other logger did not get past its start";
        EXPECT_FALSE(wait_exit(winner, 0ms)) << "the other logger ended";

        // The user closes the box: that logger ends, the other one stays and shows nothing.
        run_capture({"xdotool", "windowactivate", "--sync", std::to_string(box), "key", "--clearmodifiers", "Return"},
                    10s);
        const auto loser_code = wait_exit(loser, 15s);
        ASSERT_TRUE(loser_code.has_value()) << "the logger with the box did not end after it closed";
        EXPECT_EQ(*loser_code, 1);
        EXPECT_EQ(test_support::wait_for_window_titled("エラー", 2000), 0u) << "a second error box";
        ASSERT_FALSE(wait_exit(winner, 0ms)) << "the running logger ended";

        ::kill(winner, SIGTERM);
        const auto winner_code = wait_exit(winner, 15s);
        ASSERT_TRUE(winner_code.has_value()) << "the running logger did not end on SIGTERM";
        EXPECT_EQ(*winner_code, 0);
    }
}

TEST_F(LoggerRaceE2E, AStartAfterTheRunningLoggerEndedLogs) {
    // The place a logger holds goes with its process, however it ends.
    const pid_t killed = start_logger();
    ASSERT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s));
    ::kill(killed, SIGKILL);
    ASSERT_TRUE(wait_exit(killed, 15s).has_value());

    fs::remove(entry_);
    const pid_t next = start_logger();
    EXPECT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s)) << "the next logger did not start";
    EXPECT_EQ(test_support::wait_for_window_titled("エラー", 1000), 0u);
    EXPECT_FALSE(wait_exit(next, 0ms));
}
