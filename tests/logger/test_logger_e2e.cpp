// The installed logger, started as a user starts it: from its own folder, with a real
// clock, a real display and the real process list.
#include "common/clock.hpp"
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "platform/platform.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using installed_logger::seconds_of_day;
using test_support::run_capture;
using test_support::wait_exit;

namespace {

// Every file below `root` with its size: what a second start must leave alone.
std::map<std::string, std::uintmax_t> snapshot(const fs::path& root) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        files[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
    return files;
}

using test_support::eventually;

}  // namespace

class LoggerE2E : public installed_logger::InstalledLogger {
protected:
    void SetUp() override {
        InstalledLogger::SetUp();
        if (!installed()) return;
        ASSERT_TRUE(fs::exists(home_ / "icon_color.png"));
    }
};

TEST_F(LoggerE2E, FirstStartSecondStartFirstTickAndSignal) {
    const auto started = std::chrono::steady_clock::now();
    const LocalTime start_time = system_local_time();
    const pid_t first = start_logger();

    // Right after start-up: the log-directory setting and the start-up entry, no day files.
    ASSERT_TRUE(eventually([&] { return fs::exists(root_ / "dat" / "logdir.dat") && fs::exists(entry_); }, 15s));
    EXPECT_EQ(test_support::slurp(root_ / "dat" / "logdir.dat"), "../log/");
    platform::StartupEntry entry;
    ASSERT_TRUE(platform::read_startup_entry(entry_.string(), entry));
    EXPECT_EQ(fs::path(entry.target), fs::canonical(exe_));
    EXPECT_EQ(fs::path(entry.working_directory), home_);
    EXPECT_FALSE(fs::exists(root_ / "log"));

    // A second start shows the error box and touches nothing.
    const fs::path kept_entry = dir_ / "entry-kept";
    fs::rename(entry_, kept_entry);
    const auto before = snapshot(root_);
    const pid_t second = start_logger();
    const auto box = test_support::wait_for_window_titled("エラー", 20000);
    ASSERT_NE(box, 0u) << "no window titled エラー appeared";
    EXPECT_EQ(platform::window_process_id(box), static_cast<std::uint32_t>(second));
    EXPECT_EQ(snapshot(root_), before);
    EXPECT_FALSE(fs::exists(entry_)) << "a second start must not make the start-up entry";
    EXPECT_FALSE(wait_exit(second, 0ms)) << "the box waits for the user";
    // The user presses Enter on the box's OK button.
    run_capture({"xdotool", "windowactivate", "--sync", std::to_string(box), "key", "--clearmodifiers", "Return"},
                10s);
    const auto second_code = wait_exit(second, 15s);
    ASSERT_TRUE(second_code.has_value()) << "the second logger did not end after its box closed";
    EXPECT_EQ(snapshot(root_), before);
    fs::rename(kept_entry, entry_);
    EXPECT_FALSE(wait_exit(first, 0ms)) << "the first logger must keep running";

    // The first tick, one period after start: both day files.
    const std::string date = format_time(start_time, "%Y%m%d").value();
    const auto bin = root_ / "log" / (date + "-log_bin");
    const auto txt = root_ / "log" / (date + "-log.txt");
    std::this_thread::sleep_until(started + 55s);
    EXPECT_FALSE(fs::exists(bin)) << "no sample before the first period has passed";
    ASSERT_TRUE(eventually([&] { return fs::exists(bin) && fs::exists(txt); }, 15s));
    const Value day = dat_func::dat_read_bin(bin.string(), Value::object());
    ASSERT_EQ(day.size(), 1u);
    // Copied out: the iteration proxy is a temporary, and a binding to it would dangle.
    const std::string stamp = day.begin().key();
    const Value record = day.begin().value();
    EXPECT_TRUE(daylog::is_log_record(record)) << record.dump();
    EXPECT_EQ(record["timespan"], 60);
    const int late = seconds_of_day(stamp) - seconds_of_day(format_time(start_time, "%H:%M:%S").value());
    EXPECT_GE(late, 59);
    EXPECT_LE(late, 66);
    const std::string line = test_support::slurp(txt);
    EXPECT_EQ(line.rfind(stamp + ",", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");

    // SIGTERM is a log-off: a clean end, and the start-up entry stays.
    ::kill(first, SIGTERM);
    const auto code = wait_exit(first, 15s);
    ASSERT_TRUE(code.has_value()) << "the logger did not end on SIGTERM";
    EXPECT_EQ(*code, 0);
    EXPECT_TRUE(fs::exists(entry_));
}

TEST_F(LoggerE2E, NoOpenGLLibraryIsMapped) {
    // A tray icon draws nothing with OpenGL; loading it (and a software renderer) would
    // weigh more than everything else the logger holds.
    const pid_t logger = start_logger();
    ASSERT_TRUE(eventually([&] { return fs::exists(entry_); }, 15s));
    // The tray icon is made after the start-up entry; give the toolkit time to open the display.
    std::this_thread::sleep_for(2s);
    ASSERT_FALSE(wait_exit(logger, 0ms));
    const std::string maps = test_support::slurp(fs::path("/proc") / std::to_string(logger) / "maps");
    ASSERT_FALSE(maps.empty());
    for (const char* library : {"/libGL.so", "/libGLX", "_dri.so", "/libLLVM"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
}
