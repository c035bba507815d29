// The installed viewer started as a user starts it: the single-instance test, the
// first-run welcome and the notice about a logger that is not running, whose button starts
// the installed logger; a listed folder that never answers.
#include "common/dat_func.hpp"
#include "platform/platform.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/installed_runtime.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/stalled_folder.hpp"
#include "tests/support/x11_windows.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::wait_exit;
using test_support::wait_for_window_titled;

namespace {
const char* kMainTitle = "Vexmora  1.0.100";

// The process running the program file `program`, whoever started it; 0 when none.
pid_t process_of(const fs::path& program) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code link_error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", link_error);
        if (!link_error && exe == program) return static_cast<pid_t>(std::stol(id));
    }
    return 0;
}
}  // namespace

class ViewerStartup : public test_support::InstalledRuntime {
protected:
    void SetUp() override {
        install({"viewer", "logger"});
        if (IsSkipped()) return;
        ASSERT_TRUE(fs::exists(root_ / "Vexmora_Reader" / VIEWER_EXE_NAME)) << install_output_;
    }
    void TearDown() override {
        for (pid_t pid : children_) test_support::kill_group(pid);
        // A logger the viewer started runs on its own, outside our children's groups.
        if (!root_.empty())
            if (const pid_t logger = process_of(root_ / "Vexmora_Logging" / LOGGER_EXE_NAME)) ::kill(logger, SIGTERM);
        InstalledRuntime::TearDown();
    }
    pid_t start(const char* folder, const char* exe) {
        const pid_t pid = test_support::spawn({(root_ / folder / exe).string()}, (root_ / folder).string());
        children_.push_back(pid);
        return pid;
    }
    pid_t start_viewer() { return start("Vexmora_Reader", VIEWER_EXE_NAME); }
    // The user presses a key on a box: Enter for its default button, Escape to close it.
    void press(std::uintptr_t window, const char* key) {
        test_support::run_capture({"xdotool", "windowactivate", "--sync", std::to_string(window), "key",
                                   "--clearmodifiers", key},
                                  10s);
    }
    void press_enter(std::uintptr_t window) { press(window, "Return"); }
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
    // Closed without starting the logger (Enter would press 記録を開始).
    press(second_box, "Escape");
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

// A later start without a logger: the notice's 記録を開始 (its default button) starts the
// installed logger from its own folder, which puts its start-up entry back as any start
// of it does; the next start of the viewer finds it running and says nothing.
TEST_F(ViewerStartup, TheNoticeStartsTheLoggerFromItsFolder) {
    fs::create_directories(root_ / "dat");
    ASSERT_TRUE(dat_func::dat_write_bin((root_ / "dat" / "first.dat").string(), Value("NotFirst")) ==
                dat_func::WriteResult::written);
    const fs::path logger_program = root_ / "Vexmora_Logging" / LOGGER_EXE_NAME;
    const fs::path entry = dir_ / "config" / "autostart" / "Vexmora_Logging.desktop";
    ASSERT_EQ(process_of(logger_program), 0);
    ASSERT_FALSE(fs::exists(entry));

    const pid_t viewer = start_viewer();
    const auto notice = wait_for_window_titled("ログ収集非実行", 60000);
    ASSERT_NE(notice, 0u) << "no notice without a logger";
    press_enter(notice);
    pid_t logger = 0;
    ASSERT_TRUE(test_support::eventually([&] { return (logger = process_of(logger_program)) != 0; }, 30s))
        << "the button started no logger";
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(logger) + "/cwd", ec), root_ / "Vexmora_Logging")
        << "the logger must run from its own folder";
    EXPECT_TRUE(test_support::eventually([&] { return fs::exists(entry); }, 30s)) << "no start-up entry";
    EXPECT_NE(test_support::slurp(entry).find("Path=" + (root_ / "Vexmora_Logging").string()), std::string::npos)
        << test_support::slurp(entry);
    // The logger outlives the viewer that started it.
    close_viewer(viewer);
    EXPECT_EQ(process_of(logger_program), logger);

    const pid_t later = start_viewer();
    ASSERT_NE(wait_for_window_titled(kMainTitle, 30000), 0u);
    EXPECT_EQ(wait_for_window_titled("ログ収集非実行", 2000), 0u) << "a notice while the logger runs";
    close_viewer(later);

    // Not a child of ours: ended by its pid, as a log-off ends it.
    ::kill(logger, SIGTERM);
    EXPECT_TRUE(test_support::eventually([&] { return process_of(logger_program) == 0; }, 30s));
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
