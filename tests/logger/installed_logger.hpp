// The installed logger in a scratch Vexmora folder, started as a user starts it: from its
// own folder, with the desktop's start-up folder kept inside the scratch folder.
#pragma once

#include "common/clock.hpp"
#include "platform/platform.hpp"

#include "tests/support/installed_runtime.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace installed_logger {

// A record's stamp "HH:MM:SS" as seconds since midnight.
inline int seconds_of_day(const std::string& stamp) {
    return std::stoi(stamp.substr(0, 2)) * 3600 + std::stoi(stamp.substr(3, 2)) * 60 + std::stoi(stamp.substr(6, 2));
}

class InstalledLogger : public test_support::InstalledRuntime {
protected:
    void SetUp() override {
        install({"logger"});
        if (IsSkipped()) return;
        home_ = root_ / "Vexmora_Logging";
        exe_ = home_ / LOGGER_EXE_NAME;
        ASSERT_TRUE(std::filesystem::exists(exe_)) << install_output_;
        entry_ = std::filesystem::path(platform::startup_folder()) / "Vexmora_Logging.desktop";
    }
    // Whether SetUp installed the logger, so that a fixture's own set-up may go on.
    bool installed() const { return !IsSkipped() && !HasFatalFailure(); }

    // The logger that start() started ends as at a log-off; any other is killed.
    void TearDown() override {
        if (logger_ > 0) {
            ::kill(logger_, SIGTERM);
            if (!test_support::wait_exit(logger_, std::chrono::seconds(15))) test_support::kill_group(logger_);
        }
        for (pid_t pid : children_) test_support::kill_group(pid);
        InstalledRuntime::TearDown();
    }

    // One more logger, for the tests that start several and end them themselves.
    pid_t start_logger() {
        const pid_t pid = test_support::spawn({exe_.string()}, home_.string());
        children_.push_back(pid);
        return pid;
    }

    // The one logger a test watches tick by tick, with `env` laid over ours; its ticks
    // count from started_, its stamps from start_time_.
    void start(const std::vector<std::string>& env = {}) {
        started_ = std::chrono::steady_clock::now();
        start_time_ = system_local_time();
        logger_ = test_support::spawn({exe_.string()}, home_.string(), env);
        ASSERT_GT(logger_, 0);
    }

    std::filesystem::path home_, exe_;
    std::filesystem::path entry_;  // the start-up entry the logger makes
    std::vector<pid_t> children_;
    pid_t logger_ = -1;
    std::chrono::steady_clock::time_point started_;
    LocalTime start_time_;
};

}  // namespace installed_logger
