// The tray icon, its menu commands and the application object, on a real display.
#include "logger/app.hpp"
#include "logger/calklib.hpp"
#include "logger/teisu.hpp"
#include "platform/platform.hpp"

#include "tests/logger/tray_home.hpp"
#include "tests/support/env.hpp"
#include "tests/support/scratch.hpp"
#include "tests/support/wx_test_env.hpp"

#include <wx/app.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using test_support::spit;

class Tray : public logger_home::TrayHome {
protected:
    MainClass& start() {
        app_ = std::make_unique<MainClass>([this] { ++loop_ends_; if (wxTheApp->IsMainLoopRunning()) wxTheApp->ExitMainLoop(); },
                                           [this] { return now_; },
                                           [] { return WindowSample{"memo", "/usr/bin/ed", "ed"}; });
        return *app_;
    }

    int loop_ends_ = 0;
};

TEST_F(Tray, StartsLoggingWithTheColourIconAndAMinuteTimer) {
    MainClass& app = start();
    EXPECT_TRUE(app.tsk->flag);
    EXPECT_EQ(app.tsk->icon_file(), "icon_color.png");
    EXPECT_EQ(app.tsk->tooltip(), wxString::FromUTF8("ロギング……"));
    EXPECT_FALSE(app.tsk->icon_is_placeholder());
    EXPECT_TRUE(app.tsk->IsIconInstalled());
    EXPECT_TRUE(app.timer.IsRunning());
    EXPECT_EQ(app.timer.GetInterval(), 60000);
    EXPECT_FALSE(app.timer.IsOneShot());
    EXPECT_EQ(test_support::slurp(dir_ / "dat" / "logdir.dat"), "../log/");
    EXPECT_EQ(records(), 0u) << "no sample is taken at start";
}

TEST_F(Tray, MenuHasTheThreeCommandsInOrder) {
    start();
    std::unique_ptr<wxMenu> menu(app_->tsk->CreatePopupMenu());
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    const std::pair<int, const char*> expected[] = {{1, "ログの停止"}, {2, "ログの開始"}, {3, "終了"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), expected[i].first);
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(expected[i].second));
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_FALSE(item->IsCheckable());
        EXPECT_FALSE(item->IsSeparator());
    }
    // A fresh menu at every request.
    std::unique_ptr<wxMenu> again(app_->tsk->CreatePopupMenu());
    EXPECT_NE(again.get(), menu.get());
}

TEST_F(Tray, PauseSkipsTicksAndResumeRecordsAgain) {
    start();
    tick(1);
    EXPECT_EQ(records(), 1u);

    command(teisu::MENU_STOP);
    EXPECT_FALSE(app_->tsk->flag);
    EXPECT_EQ(app_->tsk->icon_file(), "icon_mono.png");
    EXPECT_EQ(app_->tsk->tooltip(), wxString::FromUTF8("停止中……"));
    EXPECT_TRUE(app_->timer.IsRunning()) << "the rhythm of the ticks is kept while paused";
    tick(2);
    tick(3);
    command(teisu::MENU_STOP);  // stop while paused: the same state again
    EXPECT_FALSE(app_->tsk->flag);
    tick(4);
    EXPECT_EQ(records(), 1u);

    command(teisu::MENU_START);
    EXPECT_TRUE(app_->tsk->flag);
    EXPECT_EQ(app_->tsk->icon_file(), "icon_color.png");
    EXPECT_EQ(app_->tsk->tooltip(), wxString::FromUTF8("ロギング……"));
    tick(5);
    const Value day = calklib::read_binaryfile((dir_ / "log" / "20261216-log_bin").string());
    ASSERT_EQ(day.size(), 2u);
    EXPECT_TRUE(day.contains("09:01:10"));
    EXPECT_TRUE(day.contains("09:05:10"));
    EXPECT_EQ(loop_ends_, 0);
}

// While writes fail the tray says nothing is recorded, in the paused look; the first
// write that lands brings the logging look back. A pause shows the pause, a start the
// failure again until a write lands.
TEST_F(Tray, AFailingWriteShowsInTheTrayUntilAWriteLands) {
    start();
    tick(1);
    const wxString failing = wxString::FromUTF8("記録できません（保存先に書き込めません）");
    const fs::path file = dir_ / "log" / "20261216-log_bin";
    test_support::make_read_only(file);
    tick(2);
    EXPECT_EQ(app_->tsk->icon_file(), "icon_mono.png");
    EXPECT_EQ(app_->tsk->tooltip(), failing);
    tick(3);
    EXPECT_EQ(app_->tsk->tooltip(), failing);
    command(teisu::MENU_STOP);
    EXPECT_EQ(app_->tsk->tooltip(), wxString::FromUTF8("停止中……"));
    command(teisu::MENU_START);
    EXPECT_EQ(app_->tsk->tooltip(), failing);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    tick(4);
    EXPECT_EQ(app_->tsk->icon_file(), "icon_color.png");
    EXPECT_EQ(app_->tsk->tooltip(), wxString::FromUTF8("ロギング……"));
    EXPECT_EQ(records(), 4u) << "the failed minutes reach the file with the write that lands";
}

// 終了 after a minute whose write failed: the application object's end writes it, as the
// program's end does once the event loop is over.
TEST_F(Tray, ExitWritesWhatAFailedWriteLeftInMemory) {
    start();
    tick(1);
    const fs::path file = dir_ / "log" / "20261216-log_bin";
    test_support::make_read_only(file);
    tick(2);
    EXPECT_EQ(records(), 1u);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    command(teisu::MENU_EXIT);
    EXPECT_EQ(loop_ends_, 1);
    app_.reset();
    EXPECT_EQ(records(), 2u);
}

TEST_F(Tray, ExitRemovesTheStartupEntryAndEndsTheEventLoop) {
    const std::string entry = (fs::path(platform::startup_folder()) / teisu::STARTUP_LINK_NAME).string();
    for (bool entry_present : {true, false}) {
        if (entry_present) {
            ASSERT_TRUE(platform::create_startup_entry(teisu::STARTUP_LINK_NAME, "/bin/true", "/"));
        }
        ASSERT_EQ(fs::exists(entry), entry_present);
        start();
        // Sent from inside a running event loop, as a menu choice is.
        wxTheApp->CallAfter([this] { command(teisu::MENU_EXIT); });
        wxTheApp->MainLoop();
        EXPECT_EQ(loop_ends_, 1) << "entry present: " << entry_present;
        EXPECT_FALSE(fs::exists(entry));
        EXPECT_FALSE(app_->tsk->IsIconInstalled());
        loop_ends_ = 0;
    }
}

TEST_F(Tray, DamagedOrMissingIconsGiveAPlainIconAndLoggingGoesOn) {
    spit("icon_color.png", "\x89PNG\r\n\x1a\n truncated");
    fs::remove("icon_mono.png");
    start();
    EXPECT_TRUE(app_->tsk->flag);
    EXPECT_TRUE(app_->tsk->icon_is_placeholder());
    EXPECT_TRUE(app_->tsk->IsIconInstalled());
    command(teisu::MENU_STOP);
    EXPECT_TRUE(app_->tsk->icon_is_placeholder());
    command(teisu::MENU_START);
    tick(1);
    EXPECT_EQ(records(), 1u);
}
