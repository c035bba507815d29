// Tips of the main window under the real pointer, as a person moves it.
#include "tests/viewer/tips_fixture.hpp"

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// The main window on top, driven by the real pointer as a person moves it: the toolkit's
// own enter, motion and leave events, which differ between Windows and GTK.
class RealPointer : public TipsOnTop {
protected:
    GUI_design& open_on_top() {
        write_day({2024, 1, 9}, concat({run_of(9, 0, 90, "chrome.exe", "New Tab - Google Chrome"),
                                        run_of(11, 0, 30, "code.exe", "main.cpp - Code")}));
        return open_raised(false);
    }

    // Off the window, where no widget of it lies.
    wxPoint outside() const {
        const wxRect r = frame_->GetScreenRect();
        return {r.GetRight() + 60, r.GetTop() + 60};
    }

    static wxPoint centre_of(const wxWindow* w) {
        const wxRect r = w->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Moves the pointer to `to` in small steps, delivering the events on the way.
    static void move_to(const wxPoint& to) {
        wxUIActionSimulator mouse;
        const wxPoint from = wxGetMousePosition();
        constexpr int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            mouse.MouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            test_support::run_events_until([] { return false; }, std::chrono::milliseconds(15));
        }
    }

    static void rest(std::chrono::milliseconds time) {
        test_support::run_events_until([] { return false; }, time);
    }

    static ToolTip* tip_of(GUI_design& g, const wxWindow* widget) {
        for (const auto& tip : g.tooltips)
            if (tip->widget == widget) return tip.get();
        return nullptr;
    }

    static std::string tip_label_text(const ToolTip& tip) {
        if (!tip.tip_window()) return {};
        for (wxWindow* child : tip.tip_window()->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) return text->GetLabelText().utf8_string();
        return {};
    }
};

TEST_F(RealPointer, RestingOnARowsNameShowsTheNameAndThePath) {
    GUI_design& g = open_on_top();
    ASSERT_EQ(text_of(g.apptime_top_labels[0]), "chrome.exe");
    ToolTip* tip = tip_of(g, g.apptime_frames[0]);
    ASSERT_NE(tip, nullptr);
    move_to(outside());
    move_to(centre_of(g.apptime_top_labels[0]));
    ASSERT_TRUE(test_support::run_events_until([&] { return tip->tip_window() != nullptr; }, std::chrono::seconds(3)))
        << "no tip over the name";
    EXPECT_EQ(tip_label_text(*tip), "chrome.exe\nC:\\Apps\\chrome.exe");
    EXPECT_EQ(tips_shown(g).size(), 1u);

    // The hours label is part of the same row: the tip stays.
    move_to(centre_of(g.apptime_low_labels[0]));
    rest(std::chrono::milliseconds(600));
    EXPECT_NE(tip->tip_window(), nullptr) << "moving within the row hid the tip";

    move_to(outside());
    EXPECT_TRUE(test_support::run_events_until([&] { return tip->tip_window() == nullptr; }, std::chrono::seconds(3)))
        << "the tip stayed after the pointer left the row";
}

TEST_F(RealPointer, NoTipShowsWhileTheEntryMenuIsUp) {
    GUI_design& g = open_on_top();
    ToolTip* tip = tip_of(g, g.apptime_frames[0]);
    ASSERT_NE(tip, nullptr);
    // The real menu, noted while it is up, and closed by the key a person would press.
    bool menu_up = false;
    int menus = 0;
    g.appname_menus[0]->show_menu = [&](wxWindow& window, wxMenu& menu) {
        menu_up = true;
        ++menus;
        const int id = window.GetPopupMenuSelectionFromUser(menu);
        menu_up = false;
        return id;
    };
    struct Seen {
        bool menu_up = false;
        std::vector<std::string> tips;
    };
    std::vector<Seen> seen;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        seen.push_back({menu_up, tips_shown(g)});
        if (menu_up) wxUIActionSimulator().Char(WXK_ESCAPE);
        // Looks again until the menu has gone.
        if (menu_up && seen.size() < 8) look.StartOnce(300);
    });

    move_to(outside());
    move_to(centre_of(g.apptime_top_labels[0]));
    // A click before the rest time is over: the name's tip is pending when its menu opens.
    look.StartOnce(900);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(test_support::run_events_until([&] { return !seen.empty() && !seen.back().menu_up; },
                                               std::chrono::seconds(6)));
    ASSERT_EQ(menus, 1) << "the click did not open the entry menu";
    ASSERT_TRUE(seen.front().menu_up) << "the menu had closed before the look";
    for (const Seen& s : seen) {
        if (!s.menu_up) continue;
        EXPECT_TRUE(s.tips.empty()) << "a tip over the open menu: " << s.tips.front();
    }
    EXPECT_EQ(tip->tip_window(), nullptr);
}

TEST_F(RealPointer, TheTableIconsTipGoesWhenItsClickOpensTheTable) {
    GUI_design& g = open_on_top();
    ToolTip* tip = tip_of(g, g.icon(Icon::table));
    ASSERT_NE(tip, nullptr);
    move_to(outside());
    move_to(centre_of(g.icon(Icon::table)));
    ASSERT_TRUE(test_support::run_events_until([&] { return tip->tip_window() != nullptr; }, std::chrono::seconds(3)))
        << "no tip over the icon";
    EXPECT_EQ(tip_label_text(*tip), "タイムテーブルを表示");

    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(test_support::run_events_until([&] { return bool(g.root_table); }, std::chrono::seconds(3)))
        << "the click did not open the table window";
    test_support::settle(*g.root_table);
    rest(std::chrono::milliseconds(800));  // well past the rest and hide times
    EXPECT_TRUE(tips_shown(g).empty()) << "a tip over the window its click opened: " << tips_shown(g).front();
    g.root_table->table_close();
}
