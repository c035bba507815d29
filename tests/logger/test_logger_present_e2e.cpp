// The installed logger with the away option at one minute and what counts as present, on
// the virtual display with its real idle time and a real program in front: a stand-in
// player (screen_keeper) that may hold the X screen saver's suspension, and a session bus
// of the test's own where a stand-in of the desktop's idle inhibition (idle_inhibitor) may
// join. Nobody gives the display input, so every tick is a minute without it.
#include "common/clock.hpp"
#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "platform/platform.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/session_bus.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

class LoggerPresentE2E : public installed_logger::InstalledLogger {
protected:
    void SetUp() override {
        InstalledLogger::SetUp();
        if (!installed()) return;
        ASSERT_TRUE(platform::input_idle().has_value()) << "the virtual display must tell the idle time";
        ASSERT_TRUE(bus_.up()) << "dbus-daemon did not start (run scripts/setup)";
        saver_ = XOpenDisplay(nullptr);
        ASSERT_NE(saver_, nullptr);
        XGetScreenSaver(saver_, &timeout_, &interval_, &blanking_, &exposures_);
        dat_func::dat_write_bin((root_ / "dat" / "idleset.dat").string(), Value(1));
    }
    void TearDown() override {
        keeper_.reset();
        if (saver_) {
            XSetScreenSaver(saver_, timeout_, interval_, blanking_, exposures_);
            XForceScreenSaver(saver_, ScreenSaverReset);
            XCloseDisplay(saver_);
        }
        InstalledLogger::TearDown();
    }

    // The stand-in player, shown and put in front.
    void show_keeper(bool keep_display) {
        std::vector<std::string> argv{SCREEN_KEEPER, kTitle};
        if (keep_display) argv.push_back("--keep-display");
        if (keeper_) {  // the one before goes first, window and all
            keeper_.reset();
            ASSERT_TRUE(test_support::eventually([] { return test_support::wait_for_window_titled(kTitle, 100) == 0; }, 10s));
        }
        keeper_ = std::make_unique<test_support::ChildProcess>(argv);
        const auto window = test_support::wait_for_window_titled(kTitle, 20000);
        ASSERT_NE(window, 0u) << "the stand-in player did not show";
        test_support::run_capture({"xdotool", "windowactivate", "--sync", std::to_string(window)}, 10s);
        ASSERT_TRUE(test_support::eventually([&] { return platform::foreground_window() == window; }, 10s));
    }
    void set_names(const std::vector<std::string>& names) {
        dat_func::dat_write_bin((root_ / "dat" / "presentset.dat").string(), Value(names));
    }
    std::string text_file() {
        const fs::path file = root_ / "log" / (format_time(start_time_, "%Y%m%d").value() + "-log.txt");
        return fs::exists(file) ? test_support::slurp(file) : std::string();
    }
    static long lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }
    // The premise of every tick here: nobody touched the display all along.
    void expect_untouched_since_start() {
        const auto idle = platform::input_idle();
        ASSERT_TRUE(idle.has_value());
        const auto since_start = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - started_);
        EXPECT_GE(idle->idle_ms + 500, static_cast<std::uint64_t>(since_start.count()))
            << "something gave the display input during the test";
    }

    static constexpr const char* kTitle = "定例会議 - keeper";
    // The logger's session bus, the desktop's left out: empty unless a test starts a stand-in.
    test_support::PrivateSessionBus bus_;
    std::unique_ptr<test_support::ChildProcess> keeper_;
    Display* saver_ = nullptr;
    int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
};

// One logger, five ticks a minute apart, none with input; what is in front and what
// asks for the display change between them (half-way, well clear of each tick):
//   1  the stand-in player, listed in another case than its own name        -> logged
//   2  the same player, no longer listed; the bus's session manager holds
//      no idle inhibitor                                                      -> skipped
//   3  a program inhibits the session's idle on the bus (a call)             -> logged
//   4  the bus quiet again; a player holding the saver's suspension          -> logged
//   5  it listed too, the bus inhibited again, the saver forced on as a
//      lock would                                                             -> skipped
// One run for all of them: each tick is a real minute.
TEST_F(LoggerPresentE2E, ListedOrDisplayKeepingProgramsAreLoggedWithoutInputUntilTheSessionLocks) {
    const auto the_line = ",screen_keeper," + std::string(kTitle) + "\r\n";
    set_names({"SCREEN_KEEPER"});
    show_keeper(false);
    // Input before the start, so that the saver's own time stays far off.
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
    start();

    std::this_thread::sleep_until(started_ + 90s);
    expect_untouched_since_start();
    ASSERT_TRUE(test_support::eventually([&] { return lines(text_file()) == 1; }, 20s)) << text_file();
    const std::string first = text_file();
    EXPECT_EQ(first.find(the_line), 8u) << "after the stamp: " << first;

    set_names({"zoom.exe"});
    ASSERT_TRUE(bus_.inhibitor(IDLE_INHIBITOR, {"--session", "none"}));
    std::this_thread::sleep_until(started_ + 150s);
    expect_untouched_since_start();
    EXPECT_EQ(text_file(), first) << "an unlisted program without input and no inhibitor is away";

    bus_.end_inhibitors();
    ASSERT_TRUE(bus_.inhibitor(IDLE_INHIBITOR, {"--session", "idle"}));
    std::this_thread::sleep_until(started_ + 210s);
    expect_untouched_since_start();
    ASSERT_TRUE(test_support::eventually([&] { return lines(text_file()) == 2; }, 20s)) << text_file();
    const std::string inhibited = text_file();
    EXPECT_NE(inhibited.rfind(the_line), inhibited.find(the_line)) << "the idle inhibition logged: " << inhibited;

    bus_.end_inhibitors();
    // A saver that would start within seconds: only the suspension keeps it off.
    XSetScreenSaver(saver_, 5, interval_, blanking_, exposures_);
    XSync(saver_, False);
    show_keeper(true);
    std::this_thread::sleep_until(started_ + 270s);
    expect_untouched_since_start();
    const auto idle = platform::input_idle();
    ASSERT_TRUE(idle.has_value());
    ASSERT_FALSE(idle->locked) << "the suspension holds the saver off";
    ASSERT_TRUE(test_support::eventually([&] { return lines(text_file()) == 3; }, 20s)) << text_file();
    const std::string logged = text_file();
    EXPECT_EQ(logged.substr(0, inhibited.size()), inhibited);
    EXPECT_NE(logged.find(the_line, inhibited.size()), std::string::npos)
        << "the display-keeping player logged: " << logged;

    set_names({"screen_keeper"});
    ASSERT_TRUE(bus_.inhibitor(IDLE_INHIBITOR, {"--session", "idle"}));
    XForceScreenSaver(saver_, ScreenSaverActive);
    XSync(saver_, False);
    const auto locked = platform::input_idle();
    ASSERT_TRUE(locked.has_value() && locked->locked) << "the saver runs";
    std::this_thread::sleep_until(started_ + 330s);
    EXPECT_FALSE(test_support::wait_exit(logger_, 0ms)) << "the logger keeps running";
    EXPECT_EQ(text_file(), logged) << "a locked session is away whatever asks";
}
