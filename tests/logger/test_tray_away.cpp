// The tray while the away option skips ticks: its tip, the pause, and the application
// object's timer driving the rule, on a real display.
#include "common/value.hpp"
#include "logger/app.hpp"
#include "logger/calklib.hpp"
#include "logger/teisu.hpp"

#include "tests/logger/tray_home.hpp"
#include "tests/support/env.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/wx_test_env.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using platform::InputIdle;
using test_support::spit;

class TrayAway : public logger_home::TrayHome {
protected:
    void SetUp() override {
        TrayHome::SetUp();
        if (IsSkipped()) return;
        fs::create_directories(dir_ / "dat");
        // The tip's states alone: a program keeping the shared display on (another test's
        // saver client) must not make an idle minute present here.
        spit("../dat/keepset.dat", value_codec::encode_value(false));
    }

    void start() {
        app_ = std::make_unique<MainClass>(
            [] {}, [this] { return now_; }, [] { return WindowSample{"memo", "/usr/bin/ed", "ed"}; },
            [this]() -> std::optional<InputIdle> {
                ++asked_;
                return idle_;
            });
    }
    void set_minutes(int minutes) { spit("../dat/idleset.dat", value_codec::encode_value(minutes)); }
    std::string tip() { return app_->tsk->tooltip().utf8_string(); }

    std::optional<InputIdle> idle_ = InputIdle{0, false};
    int asked_ = 0;
};

TEST_F(TrayAway, TheTipSaysAwayWhileTicksAreSkippedAndTurnsBackAtTheFirstLoggedTick) {
    set_minutes(1);
    start();
    idle_ = InputIdle{30'000, false};
    tick(1);
    EXPECT_EQ(records(), 1u);
    EXPECT_EQ(tip(), "ロギング……");

    idle_ = InputIdle{90'000, false};
    tick(2);
    EXPECT_EQ(records(), 1u);
    EXPECT_EQ(tip(), "ロギング……（離席中）");
    EXPECT_EQ(app_->tsk->icon_file(), "icon_color.png") << "logging is still on";
    EXPECT_TRUE(app_->tsk->flag);
    tick(3);
    EXPECT_EQ(tip(), "ロギング……（離席中）");

    idle_ = InputIdle{5'000, false};
    tick(4);
    EXPECT_EQ(records(), 2u);
    EXPECT_EQ(tip(), "ロギング……");

    idle_ = InputIdle{0, true};  // locked right after input
    tick(5);
    EXPECT_EQ(tip(), "ロギング……（離席中）");
    EXPECT_EQ(records(), 2u);

    // The option turned off while away: the next tick logs and the tip is back.
    set_minutes(0);
    tick(6);
    EXPECT_EQ(records(), 3u);
    EXPECT_EQ(tip(), "ロギング……");
}

TEST_F(TrayAway, PauseTakesPrecedenceOverAway) {
    set_minutes(1);
    start();
    idle_ = InputIdle{600'000, false};
    tick(1);
    ASSERT_EQ(tip(), "ロギング……（離席中）");

    command(teisu::MENU_STOP);
    EXPECT_EQ(tip(), "停止中……");
    EXPECT_EQ(app_->tsk->icon_file(), "icon_mono.png");
    asked_ = 0;
    tick(2);
    tick(3);
    EXPECT_EQ(tip(), "停止中……") << "a paused tick leaves the tip alone";
    EXPECT_EQ(app_->tsk->icon_file(), "icon_mono.png");
    EXPECT_EQ(asked_, 0);

    idle_ = InputIdle{2'000, false};
    tick(4);
    EXPECT_EQ(records(), 0u) << "back at the desk, but still paused";

    command(teisu::MENU_START);
    EXPECT_EQ(tip(), "ロギング……");
    idle_ = InputIdle{600'000, false};
    tick(5);
    EXPECT_EQ(tip(), "ロギング……（離席中）");
    EXPECT_EQ(records(), 0u);
    // Resuming while the tip said away starts over as logging.
    command(teisu::MENU_START);
    EXPECT_EQ(tip(), "ロギング……");
    idle_ = InputIdle{1'000, false};
    tick(6);
    EXPECT_EQ(records(), 1u);
    EXPECT_EQ(tip(), "ロギング……");
}

TEST_F(TrayAway, WithTheOptionOffTheTipNeverChangesAndNothingIsAsked) {
    start();
    idle_ = InputIdle{86'400'000, true};
    for (int m = 1; m <= 3; ++m) tick(m);
    EXPECT_EQ(records(), 3u);
    EXPECT_EQ(tip(), "ロギング……");
    EXPECT_EQ(asked_, 0);
    // A source that cannot tell, with the option on: logging goes on as if it were off.
    set_minutes(1);
    idle_ = std::nullopt;
    tick(4);
    EXPECT_EQ(records(), 4u);
    EXPECT_EQ(tip(), "ロギング……");
}
