// Two installed loggers started at the same instant, as a double click on the program and
// the desktop's start-up entry may do: one of them logs, the other shows the error box and
// ends. Never both, never neither.
#include "platform/platform.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/platform/x11/test_display.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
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

namespace {

// A second virtual display beside the test's, as a user's second desktop session: the
// test's own DISPLAY is left as it was.
struct SecondDisplay {
    SecondDisplay() {
        const std::string xvfb = test_support::find_on_path("Xvfb");
        if (xvfb.empty()) return;
        const char* own = std::getenv("DISPLAY");
        const std::string saved = own ? own : "";
        server = test_support::start_own_server(xvfb);
        if (server > 0) name = std::getenv("DISPLAY");
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
    ~SecondDisplay() {
        if (server > 0) {
            ::kill(server, SIGTERM);
            wait_exit(server, 10s);
        }
    }
    // The window of that display titled `title`, waited for up to `timeout`; empty when none.
    std::string window_titled(const std::string& title, std::chrono::milliseconds timeout) const {
        // xdotool's name pattern does not take Japanese: each shown window's name is compared.
        std::string found;
        eventually([&] {
            std::istringstream ids(run_capture({"env", "DISPLAY=" + name, "xdotool", "search", "--onlyvisible", "--name", ""}, 5s));
            for (std::string id; ids >> id;) {
                const auto shown = test_support::trimmed(run_capture({"env", "DISPLAY=" + name, "xdotool", "getwindowname", id}, 5s));
                if (shown == title) found = id;
            }
            return !found.empty();
        }, timeout);
        return found;
    }
    pid_t server = -1;
    std::string name;
};

}  // namespace

// The same user logs on twice (a second local desktop, a remote one) and both start the
// logger of one installation, so both would write one folder. The second says so and
// writes nothing; a logger of another folder (another installation) runs beside the first.
TEST_F(LoggerRaceE2E, OneLogFolderHasOneLoggerAcrossDesktops) {
    const SecondDisplay other;
    ASSERT_GT(other.server, 0) << "no second X server";
    const pid_t first = start_logger();
    ASSERT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s)) << "the first logger did not start";

    fs::remove(entry_);
    const pid_t second = test_support::spawn({exe_.string()}, home_.string(), {"DISPLAY=" + other.name});
    children_.push_back(second);
    const std::string box = other.window_titled("エラー", 20s);
    EXPECT_FALSE(box.empty()) << "the second desktop's logger showed no box";
    EXPECT_FALSE(fs::exists(entry_)) << "the second logger went on to make its start-up entry";
    EXPECT_FALSE(wait_exit(first, 0ms)) << "the first logger ended";
    ::kill(second, SIGTERM);
    EXPECT_TRUE(wait_exit(second, 15s).has_value());

    // Another installation, its own folders beside it: its logger runs on the second desktop.
    const fs::path copy = dir_ / "second-install";
    fs::create_directories(copy);
    fs::copy(home_, copy / "Vexmora_Logging", fs::copy_options::recursive);
    const pid_t third = test_support::spawn({(copy / "Vexmora_Logging" / exe_.filename()).string()},
                                            (copy / "Vexmora_Logging").string(), {"DISPLAY=" + other.name});
    children_.push_back(third);
    EXPECT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s)) << "a logger of another folder did not start";
    EXPECT_TRUE(other.window_titled("エラー", 2s).empty()) << "a logger of another folder showed a box";
    EXPECT_FALSE(wait_exit(third, 0ms));
    EXPECT_FALSE(wait_exit(first, 0ms));
}
