// The installed viewer started as a user starts it: the single-instance test, the
// first-run welcome and the notice about a logger that is not running.
#include "common/dat_func.hpp"
#include "platform/platform.hpp"

#include "tests/support/installed_runtime.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/stalled_folder.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::wait_exit;
using test_support::wait_for_window_titled;

namespace {
const char* kMainTitle = "Vexmora  1.0.100";
}

class ViewerStartup : public test_support::InstalledRuntime {
protected:
    void SetUp() override {
        install({"viewer", "logger"});
        if (IsSkipped()) return;
        ASSERT_TRUE(fs::exists(root_ / "Vexmora_Reader" / VIEWER_EXE_NAME)) << install_output_;
    }
    void TearDown() override {
        for (pid_t pid : children_) test_support::kill_group(pid);
        InstalledRuntime::TearDown();
    }
    pid_t start(const char* folder, const char* exe) {
        const pid_t pid = test_support::spawn({(root_ / folder / exe).string()}, (root_ / folder).string());
        children_.push_back(pid);
        return pid;
    }
    pid_t start_viewer() { return start("Vexmora_Reader", VIEWER_EXE_NAME); }
    // The user presses Enter on a box.
    void press_enter(std::uintptr_t window) {
        test_support::run_capture({"xdotool", "windowactivate", "--sync", std::to_string(window), "key",
                                   "--clearmodifiers", "Return"},
                                  10s);
    }
    void close_viewer(pid_t pid) {
        test_support::kill_group(pid);
        std::erase(children_, pid);
    }

    std::vector<pid_t> children_;
};

TEST_F(ViewerStartup, FirstRunSecondInstanceAndLoggerNotice) {
    // First run, no logger: the welcome box, then the second box.
    const pid_t first = start_viewer();
    const auto welcome = wait_for_window_titled("Vexmoraへようこそ", 30000);
    ASSERT_NE(welcome, 0u) << "no welcome box";
    ASSERT_NE(wait_for_window_titled(kMainTitle, 1000), 0u) << "the box stands over the finished main window";
    press_enter(welcome);
    // The welcome box may still be closing when the second one opens.
    const auto second_box = wait_for_window_titled("Vexmoraへようこそ", 30000, welcome);
    ASSERT_NE(second_box, 0u) << "no second box about the logger";
    press_enter(second_box);
    const auto closing_deadline = std::chrono::steady_clock::now() + 15s;
    while (wait_for_window_titled("Vexmoraへようこそ", 0) != 0 && std::chrono::steady_clock::now() < closing_deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(wait_for_window_titled("Vexmoraへようこそ", 0), 0u) << "a welcome box stayed open";
    EXPECT_TRUE(fs::exists(root_ / "dat" / "first.dat"));

    // A second viewer shows only the error box and ends; the first one stays.
    const pid_t second = start_viewer();
    const auto error = wait_for_window_titled("エラー", 30000);
    ASSERT_NE(error, 0u) << "no error box for a second viewer";
    EXPECT_EQ(platform::window_process_id(error), static_cast<std::uint32_t>(second));
    press_enter(error);
    EXPECT_TRUE(wait_exit(second, 15s).has_value()) << "the second viewer did not end";
    EXPECT_FALSE(wait_exit(first, 0ms).has_value()) << "the first viewer must keep running";
    close_viewer(first);

    // A later run with the logger running shows no box at all.
    const pid_t logger = start("Vexmora_Logging", LOGGER_EXE_NAME);
    std::this_thread::sleep_for(1s);
    const pid_t later = start_viewer();
    ASSERT_NE(wait_for_window_titled(kMainTitle, 30000), 0u);
    EXPECT_EQ(wait_for_window_titled("ログ収集非実行", 2000), 0u);
    EXPECT_EQ(wait_for_window_titled("Vexmoraへようこそ", 0), 0u);
    close_viewer(later);
    close_viewer(logger);

    // Without the logger, a later run tells the user that nothing is being logged.
    start_viewer();
    EXPECT_NE(wait_for_window_titled("ログ収集非実行", 60000), 0u);
}

// Another PC's folder that never answers (an offline share): the window opens behind its
// loading text at once, and the first report is built without that folder, after which the
// first-run box comes as always.
TEST_F(ViewerStartup, TheFirstReportIsBuiltWhileAListedFolderNeverAnswers) {
    test_support::StalledFolder stuck(root_ / "stuck");
    if (!stuck.ready()) GTEST_SKIP() << "this machine does not let the test mount a file system";
    ASSERT_EQ(dat_func::dat_write_bin((root_ / "dat" / "pcfolders.dat").string(), Value::array({"../stuck/"})),
              dat_func::WriteResult::written);
    const pid_t viewer = start_viewer();
    ASSERT_NE(wait_for_window_titled(kMainTitle, 30000), 0u) << "no main window";
    const auto welcome = wait_for_window_titled("Vexmoraへようこそ", 60000);
    EXPECT_NE(welcome, 0u) << "the first report was never finished";
    EXPECT_FALSE(wait_exit(viewer, 0ms).has_value());
    close_viewer(viewer);
}
