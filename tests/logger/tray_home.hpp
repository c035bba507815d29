// The application object with its tray on a real display, in a logger home of its own.
#pragma once

#include "common/clock.hpp"
#include "logger/app.hpp"
#include "logger/calklib.hpp"

#include "tests/logger/logger_home.hpp"
#include "tests/support/env.hpp"
#include "tests/support/wx_test_env.hpp"

#include <wx/event.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace logger_home {

// The application object with its tray on a real display: the tray's icons beside it, the
// start-up entry in a config folder of the test's own. The test makes app_; tick() does
// what the running timer does once a minute.
class TrayHome : public LoggerHome {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        LoggerHome::SetUp();
        for (const char* icon : {"icon_color.png", "icon_mono.png"})
            std::filesystem::copy_file(std::filesystem::path(VEXMORA_SOURCE_DIR) / "assets" / icon, home() / icon);
        test_support::set_env("XDG_CONFIG_HOME", (dir_ / "config").string());
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        app_.reset();
        LoggerHome::TearDown();
    }

    void command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        app_->tsk->ProcessEvent(event);
    }
    void tick(int minute) {
        now_.minute = minute;
        app_->timer.Notify();  // what the running timer does once a minute
    }
    // The records in the test day's file.
    std::size_t records() { return calklib::read_binaryfile((dir_ / "log" / "20261216-log_bin").string()).size(); }

    LocalTime now_{2026, 12, 16, 9, 0, 10};
    std::unique_ptr<MainClass> app_;
};

}  // namespace logger_home
