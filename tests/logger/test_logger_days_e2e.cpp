// The installed logger keeping its day whole against what the system hands it: a program
// started from a folder whose name is not UTF-8, and a clock moved back into a logged day.
// Each test waits for one real tick of the one-minute timer.
#include "common/clock.hpp"
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/value.hpp"
#include "logger/calklib.hpp"
#include "platform/platform.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/teisu_model.hpp"

#include "tests/logger/installed_logger.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/file_tests.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using test_support::eventually;

namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.substr(0, text.find('\n'));
}

// The day as the viewer's report reads it: every sample of an all-data search.
std::vector<std::string> viewer_stamps(const fs::path& file, std::vector<std::string>* paths = nullptr) {
    TextPool texts;
    const DayRead day = read_logfile(file.string(), teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
    EXPECT_FALSE(day.stopped_early);
    std::vector<std::string> stamps;
    for (const auto& s : day.samples) {
        stamps.emplace_back(texts.view(s.stamp));
        if (paths) paths->emplace_back(texts.view(s.record.path));
    }
    return stamps;
}

// The stamps of the records a report shows: those that have a display name.
std::vector<std::string> named_stamps(const Value& day) {
    std::vector<std::string> stamps;
    for (const auto& [stamp, record] : day.items())
        if (!appname_make(record["exe"].get<std::string>(), record["title"].get<std::string>(),
                          record["path"].get<std::string>(), {})
                 .empty())
            stamps.push_back(stamp);
    return stamps;
}

// Seconds from now to the local time given, for libfaketime's offset ("+N" or "-N").
std::string offset_to(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900, tm.tm_mon = month - 1, tm.tm_mday = day;
    tm.tm_hour = hour, tm.tm_min = minute, tm.tm_sec = second, tm.tm_isdst = -1;
    const long long offset = static_cast<long long>(std::mktime(&tm)) - static_cast<long long>(std::time(nullptr));
    return (offset < 0 ? "" : "+") + std::to_string(offset);
}

const char* const FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

}  // namespace

class LoggerDaysE2E : public installed_logger::InstalledLogger {
protected:
    void start(const std::vector<std::string>& env = {}) {
        InstalledLogger::start(env);
        if (HasFatalFailure()) return;
        // logdir.dat is written back as the sampler is made, right after it loaded its day.
        ASSERT_TRUE(eventually([&] { return fs::exists(root_ / "dat" / "logdir.dat"); }, 20s));
    }
    // Waits for the first tick, one period after the start.
    void wait_first_tick(const fs::path& day_file) {
        std::this_thread::sleep_until(started_ + 55s);
        ASSERT_TRUE(eventually([&] { return fs::exists(day_file); }, 20s)) << day_file;
        std::this_thread::sleep_for(1s);  // the text line comes first, the binary file last
    }
};

// A program unpacked from a Windows archive into a folder named in Shift_JIS: Linux gives
// its path as those bytes. The record holds U+FFFD in their place, and both readers take
// the day whole.
TEST_F(LoggerDaysE2E, ProgramFromAShiftJisFolderIsLoggedAndReadBackWhole) {
    const std::string xterm = test_support::find_on_path("xterm");
    const std::string xdotool = test_support::find_on_path("xdotool");
    ASSERT_FALSE(xterm.empty()) << "xterm is not installed (scripts/setup)";
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (scripts/setup)";
    // "テスト" in Shift_JIS: bytes that are not UTF-8.
    const fs::path folder = dir_ / std::string("\x83\x65\x83\x58\x83\x67");
    fs::create_directories(folder);
    fs::copy_file(fs::canonical(xterm), folder / "xterm");
    test_support::ChildProcess client({(folder / "xterm").string(), "-T", "Vexmora SJIS client", "-e", "sleep", "240"},
                                      {"LC_ALL=C.UTF-8"});
    ASSERT_GT(client.pid(), 0);
    std::string window_id;
    ASSERT_TRUE(eventually([&] {
        window_id = trimmed(test_support::run_capture({xdotool, "search", "--pid", std::to_string(client.pid())}, 30s));
        return !window_id.empty();
    }, 30s)) << "the client's window never appeared";

    start();
    test_support::run_capture({xdotool, "windowactivate", "--sync", window_id}, 30s);
    ASSERT_TRUE(eventually([&] {
        return trimmed(test_support::run_capture({xdotool, "getactivewindow"}, 30s)) == window_id;
    }, 30s)) << "the client never became the active window";

    const std::string date = format_time(system_local_time(), "%Y%m%d").value();
    const fs::path bin = root_ / "log" / (date + "-log_bin");
    wait_first_tick(bin);
    // Still the foreground when the tick came.
    ASSERT_EQ(trimmed(test_support::run_capture({xdotool, "getactivewindow"}, 30s)), window_id);

    const std::string expected_path = folder.parent_path().string() + "/\xEF\xBF\xBD" "e\xEF\xBF\xBD" "X\xEF\xBF\xBD" "g/xterm";
    const calklib::DayFile logger_read = calklib::read_day_file(bin.string());
    EXPECT_TRUE(logger_read.whole) << "a restart would copy the day aside and start it over";
    ASSERT_EQ(logger_read.day.size(), 1u);
    const Value record = logger_read.day.begin().value();
    EXPECT_EQ(record["path"], expected_path);
    EXPECT_EQ(record["exe"], "xterm");
    EXPECT_EQ(record["title"], "Vexmora SJIS client");
    std::vector<std::string> paths;
    EXPECT_EQ(viewer_stamps(bin, &paths), named_stamps(logger_read.day)) << "the viewer must show the day";
    EXPECT_EQ(paths, std::vector<std::string>{expected_path});
}

// A clock corrected back across midnight while the logger runs (here libfaketime moves
// the logger's clock from the 17th back to the 16th): the 16th's logged records stay, and
// the new sample follows them.
TEST_F(LoggerDaysE2E, ClockMovedBackIntoALoggedDayKeepsThatDay) {
    if (!fs::exists(FAKETIME_LIBRARY)) GTEST_FAIL() << "libfaketime is not installed (scripts/setup)";
    fs::create_directories(root_ / "log");
    const fs::path logged = root_ / "log" / "20261216-log_bin";
    Value day = Value::object();
    day["08:00:00"] = daylog::make_log_record("/usr/bin/ed", "ed", "morning 1", 60);
    day["08:01:00"] = daylog::make_log_record("/usr/bin/ed", "ed", "morning 2", 60);
    ASSERT_TRUE(dat_func::write_binaryfile(logged.string(), day));

    // The clock file is replaced whole, so the logger never reads half of it.
    const fs::path clock_file = dir_ / "faketime.rc";
    const auto set_clock = [&](const std::string& offset) {
        test_support::spit(dir_ / "faketime.rc.new", offset + "\n");
        fs::rename(dir_ / "faketime.rc.new", clock_file);
    };
    set_clock(offset_to(2026, 12, 17, 9, 0, 0));
    // A sanitized logger refuses to start when a preloaded library comes before the
    // sanitizer's runtime; the order does not matter to this test.
    const char* asan = std::getenv("ASAN_OPTIONS");
    start({"LD_PRELOAD=" + std::string(FAKETIME_LIBRARY), "FAKETIME_TIMESTAMP_FILE=" + clock_file.string(),
           "FAKETIME_NO_CACHE=1", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0",
           // The toolkit's timer runs on the monotonic clock: left alone, it ticks in real time.
           "FAKETIME_DONT_FAKE_MONOTONIC=1"});
    // Started on the 17th; corrected back to the 16th before the first tick.
    set_clock(offset_to(2026, 12, 16, 9, 0, 0));
    wait_first_tick(root_ / "log" / "20261216-log.txt");
    ASSERT_TRUE(eventually([&] { return calklib::read_day_file(logged.string()).day.size() >= 3; }, 10s))
        << "the 16th holds " << calklib::read_day_file(logged.string()).day.dump();

    const calklib::DayFile logger_read = calklib::read_day_file(logged.string());
    EXPECT_TRUE(logger_read.whole);
    const auto keys = keys_of(logger_read.day);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], "08:00:00");
    EXPECT_EQ(keys[1], "08:01:00");
    EXPECT_EQ(keys[2].substr(0, 5), "09:01") << "one period after the corrected 09:00";
    // No window is in the foreground here: the new sample has no name, which a report leaves out.
    EXPECT_EQ(viewer_stamps(logged), named_stamps(logger_read.day));
    EXPECT_FALSE(fs::exists(root_ / "log" / "20261217-log_bin")) << "no tick came on the 17th";
    for (const auto& e : fs::directory_iterator(root_ / "log"))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}
