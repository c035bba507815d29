// Two installed loggers started at the same instant, as a double click on the program and
// the desktop's start-up entry may do: one of them logs, the other shows the error box and
// ends. Never both, never neither.
#include "platform/platform.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/installed_runtime.hpp"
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
using test_support::kill_group;
using test_support::run_capture;
using test_support::spawn;
using test_support::wait_exit;

class LoggerRaceE2E : public test_support::InstalledRuntime {
protected:
    void SetUp() override {
        install({"logger"});
        if (IsSkipped()) return;
        home_ = root_ / "Vexmora_Logging";
        exe_ = home_ / LOGGER_EXE_NAME;
        ASSERT_TRUE(fs::exists(exe_)) << install_output_;
        entry_ = fs::path(platform::startup_folder()) / "Vexmora_Logging.desktop";
    }
    void TearDown() override {
        for (pid_t pid : children_) kill_group(pid);
        InstalledRuntime::TearDown();
    }

    fs::path home_, exe_, entry_;
    std::vector<pid_t> children_;
};

TEST_F(LoggerRaceE2E, OfTwoStartedTogetherExactlyOneKeepsRunning) {
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(entry_);
        // Back to back: both are still loading their libraries when the other looks.
        const pid_t first = spawn({exe_.string()}, home_.string());
        const pid_t second = spawn({exe_.string()}, home_.string());
        children_.push_back(first);
        children_.push_back(second);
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
    const pid_t killed = spawn({exe_.string()}, home_.string());
    children_.push_back(killed);
    ASSERT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s));
    ::kill(killed, SIGKILL);
    ASSERT_TRUE(wait_exit(killed, 15s).has_value());

    fs::remove(entry_);
    const pid_t next = spawn({exe_.string()}, home_.string());
    children_.push_back(next);
    EXPECT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s)) << "the next logger did not start";
    EXPECT_EQ(test_support::wait_for_window_titled("エラー", 1000), 0u);
    EXPECT_FALSE(wait_exit(next, 0ms));
}
