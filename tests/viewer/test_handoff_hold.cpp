// A rebuild that finishes while a menu or the save dialog of the main window is up: the
// command chosen there acts on the report it was opened on, and the new report goes in
// right after. GTK runs the program's posted tasks while a menu or a dialog is up, so the
// finished rebuild's hand-off is delivered there unless it is held.
#include "tests/viewer/export_fixture.hpp"
#include "viewer/appname_menu.hpp"
#include "viewer/rebuild_worker.hpp"

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The previous week holds another application, so a finished rebuild rewrites row 0.
class HandOffHoldTest : public ExportWindow {
protected:
    void SetUp() override {
        ExportWindow::SetUp();
        if (!test_support::toolkit_ready()) return;
        write_day({2024, 1, 3}, run_of(9, 0, 200, "notepad.exe", "memo - Notepad"));
    }

    // Starts "◀" with a build that waits for `release`; the window is busy afterwards.
    void start_held_rebuild(GUI_design& g) {
        released_ = release_.get_future().share();
        services_.report_builder = [release = released_](const Date& t, const DataRoot& root, const ReportRequest& r,
                                                         const Settings& s, const std::atomic<bool>*) {
            release.wait();
            return DataSet(t, root, r, s);
        };
        g.datebtn_click(add_days(g.shown().date, -1));
        ASSERT_TRUE(g.process_flag);
        test_support::run_event_loop_until_idle();
    }

    // What a menu's or a dialog's own loop does while it is up: the build finishes, posts
    // its hand-off, and the loop delivers what was posted.
    bool finish_rebuild_and_deliver() {
        release_.set_value();
        released_now_ = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!wxTheApp->HasPendingEvents() && std::chrono::steady_clock::now() < deadline) wxMilliSleep(2);
        const bool posted = wxTheApp->HasPendingEvents();
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(200));
        return posted;
    }

    void TearDown() override {
        if (!released_now_ && released_.valid()) release_.set_value();  // so the worker can end
        ExportWindow::TearDown();
    }

    std::promise<void> release_;
    std::shared_future<void> released_;
    bool released_now_ = false;
};

std::vector<std::string> ng_file() {
    return dat_func::dat_read_bin(teisu::DAT_NG_PATH, Value::array()).get<std::vector<std::string>>();
}

std::string text_of(const wxWindow* label) { return label->GetLabel().utf8_string(); }

bool has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// The row's menu, with the chooser standing in for the person: the rebuild is delivered
// while the menu is up, then the command is chosen.
TEST_F(HandOffHoldTest, TheRowMenusCommandActsOnTheRowAsShownWhenItOpened) {
    struct Case {
        const char* what;
        int entry;  // place in the menu
    };
    for (const Case c : {Case{"hide", 2}, Case{"rename", 1}}) {
        SCOPED_TRACE(c.what);
        GUI_design& g = open_main();
        ASSERT_EQ(text_of(g.apptime_top_labels[0]), "code.exe");
        start_held_rebuild(g);
        bool posted = false;
        g.appname_menus[0]->show_menu = [&](wxWindow&, wxMenu& menu) {
            posted = finish_rebuild_and_deliver();
            return menu.FindItemByPosition(static_cast<std::size_t>(c.entry))->GetId();
        };
        test_support::BoxRecorder boxes;
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        g.apptime_top_labels[0]->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(posted) << "the build handed over while the menu was up";

        if (c.entry == 2) {
            EXPECT_TRUE(has(ng_file(), "code.exe"));
            EXPECT_FALSE(has(ng_file(), "notepad.exe")) << "another program was hidden";
            EXPECT_EQ(boxes.messages(), std::vector<std::string>{"「code.exe」をNG設定にしました。"});
        } else {
            ASSERT_TRUE(g.root_config);
            EXPECT_EQ(g.root_config->ent_name->GetValue().utf8_string(), "code.exe");
            EXPECT_EQ(g.root_config->ent_rdo[0]->GetValue().utf8_string(), "code.exe");
            g.root_config->Destroy();
        }
        // Installed as soon as the command was done; after a hide, which came after the build
        // took its settings, once built again with it.
        if (c.entry == 2) wait_idle();
        EXPECT_FALSE(g.process_flag);
        EXPECT_EQ(text_of(g.timespanlabel), "2024/01/01 - 2024/01/07");
        EXPECT_EQ(text_of(g.apptime_top_labels[0]), "notepad.exe");

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
        std::filesystem::remove(teisu::DAT_NG_PATH);
        release_ = {};
        released_ = {};
        released_now_ = false;
    }
}

// The real menu at the pointer, chosen with the keyboard as a person would: a timer in
// the menu's own loop finishes the rebuild, then picks the last entry.
TEST_F(HandOffHoldTest, HidingFromTheRealMenuHidesTheRowShownWhenItOpened) {
    GUI_design& g = open_main();
    ASSERT_EQ(text_of(g.apptime_top_labels[0]), "code.exe");
    start_held_rebuild(g);
    wxUIActionSimulator sim;
    sim.MouseMove(g.apptime_top_labels[0]->GetScreenRect().GetPosition() + wxPoint(20, 10));
    test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));

    bool posted = false, chose = false;
    wxTimer finish, choose;
    finish.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        posted = finish_rebuild_and_deliver();
        choose.StartOnce(300);
    });
    choose.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        chose = true;
        sim.Char(WXK_UP);  // from no entry: the last one
        wxMilliSleep(50);
        sim.Char(WXK_RETURN);
    });
    finish.StartOnce(400);
    test_support::BoxRecorder boxes;
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    g.apptime_top_labels[0]->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(chose) << "the menu stayed up until chosen";
    ASSERT_TRUE(posted) << "the build handed over while the menu was up";
    EXPECT_TRUE(has(ng_file(), "code.exe"));
    EXPECT_FALSE(has(ng_file(), "notepad.exe")) << "another program was hidden";
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"「code.exe」をNG設定にしました。"});
    wait_idle();  // the hide came after the build took its settings: built again with it
    EXPECT_FALSE(g.process_flag);
    EXPECT_EQ(text_of(g.apptime_top_labels[0]), "notepad.exe");
}

// The CSV's save dialog: the file describes the report that was on show when it opened.
TEST_F(HandOffHoldTest, TheCsvFileDescribesTheReportShownWhenTheDialogOpened) {
    GUI_design& g = open_main();
    const std::string before = report_csv(g.shown());
    ASSERT_NE(before.find("code.exe"), std::string::npos);
    start_held_rebuild(g);
    bool posted = false;
    const std::string path = (dir_ / "report1.csv").string();
    services_.save_question = [&](wxFileDialog&) {
        posted = finish_rebuild_and_deliver();
        return path;
    };
    click_icon(Icon::csv);
    ASSERT_TRUE(posted) << "the build handed over while the dialog was up";
    EXPECT_EQ(slurp_file(path), before);
    EXPECT_FALSE(g.process_flag);
    EXPECT_EQ(text_of(g.timespanlabel), "2024/01/01 - 2024/01/07");
}
