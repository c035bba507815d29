// The main window as a person sees it: every frame at its place, the texts of a rendered
// report, the toggles, the history lists and the busy state, on a real display.
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/main_window_fixture.hpp"
#include "viewer/mouseover.hpp"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace fs = std::filesystem;

// The outer frames tile an area of 1280 x 720: navigation fills the left 280 columns, and the
// three frames beside it start at y 1, 60 and 160, the last ending at 160 + 560 = 720. Positions
// of nested widgets count from their enclosing frame, so several of them start again near zero.
TEST_F(MainWindow, FramesSitWhereTheLayoutPutsThem) {
    GUI_design& g = open();
    struct Case {
        const char* what;
        const wxWindow* widget;
        Placement where;
    };
    const Case cases[] = {
        {"top line", g.toplineflame, {0, 0, 1280, 1}},
        {"icon bar", g.icon_frame, {280, 1, 1000, 59}},
        {"navigation", g.left_frame, {0, 1, 280, 719}},
        {"control bar frame", g.middle_frame, {280, 60, 1000, 100}},
        {"report area", g.bottom_frame, {280, 160, 1000, 560}},
        {"control bar", g.control_frame, {20, 10, 960, 80}},
        {"search entry", g.search_entry, {20, 2, 171, 41}},
        {"magnifier", g.search_Label_glass, {192, 2, 43, 41}},
        {"title", g.ti_frame, {20, 10, 470, 83}},
        {"total", g.total_frame, {510, 10, 225, 83}},
        {"breakdown", g.specifics_frame, {755, 10, 225, 452}},
        {"chart", g.graph_frame, {20, 103, 715, 358}},
        {"average", g.relative_frame, {20, 472, 225, 78}},
        {"other periods", g.history_frame, {265, 472, 715, 78}},
        {"other periods inside", g.histry_innner_frame, {100, 12, 610, 61}},
        {"breakdown inside", g.apptime_innner_frame, {5, 45, 215, 402}},
    };
    for (const auto& c : cases) EXPECT_EQ(rect_of(c.widget), c.where) << c.what;
    // The icons are 142 pixels apart. The last one starts at 46 + 142 * 6 = 898 and ends at 948,
    // inside the bar's width of 1000.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rect_of(g.can_icons[i]), (Placement{46 + 142 * i, 14, 50, 45})) << "icon " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rect_of(g.histry_frames[i]), (Placement{std::array{35, 226, 418}[i], 0, 156, 61})) << "cell " << i;
    // The rows' swatches take the chart's first eight series colours.
    const char* swatches[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f"};
    for (int i = 0; i < 8; ++i) {
        // Rows are 49 high on a pitch of 50, leaving one free pixel between them. Row 7 starts at
        // 351 and ends at 400, within the 402 of the inner breakdown frame.
        EXPECT_EQ(rect_of(g.apptime_frames[i]), (Placement{10, 1 + 50 * i, 195, 49})) << "row " << i;
        EXPECT_EQ(rect_of(g.apptime_canvases[i]), (Placement{0, 0, 19, 42})) << "swatch " << i;
        EXPECT_EQ(rect_of(g.apptime_top_labels[i]), (Placement{19, 0, 175, 23})) << "name " << i;
        EXPECT_EQ(rect_of(g.apptime_low_labels[i]), (Placement{19, 22, 175, 23})) << "hours " << i;
        EXPECT_EQ(rect_of(g.appline_canvases[i]), (Placement{0, 44, 195, 1})) << "line " << i;
        EXPECT_EQ(g.apptime_canvases[i]->GetBackgroundColour(), wxColour(swatches[i]));
    }
}

TEST_F(MainWindow, StartsWithKeywordSearchWeekAndOpenLists) {
    // Written before open(), because the start-up report is built from the recorded days. January
    // 9 lies in the week from Monday the 8th to Sunday the 14th that is shown.
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    GUI_design& g = open();
    EXPECT_EQ(g.apk->selected, "キーワード");
    EXPECT_EQ(g.wmys->selected, "Week");
    EXPECT_FALSE(g.process_flag);
    EXPECT_EQ(g.search_entry->GetValue(), "");
    EXPECT_TRUE(g.listbox_app->IsShown());
    EXPECT_TRUE(g.listbox_histry->IsShown());
    // The start-up model is an application search: the week's applications were recorded.
    EXPECT_EQ(g.listbox_app->items(), (std::vector<std::string>{"- -ALL DATA- -", "code.exe"}));
    EXPECT_EQ(text_of(g.top_labels[0]), "キーワード検索   :   2024年01月08日 - 01月14日");
}

TEST_F(MainWindow, RenderedTextsOfAReport) {
    // The 9th gets 15 + 45 minutes, one full hour; the single row on the 10th brings the total to
    // 1.3 hours.
    write_day({2024, 1, 9}, concat({run_of(9, 0, 15, "a.exe", "A"), run_of(10, 0, 45, "b.exe", "B")}));
    write_day({2024, 1, 10}, {{"09:00:10", "c.exe", "C", "D:\\tools\\c.exe", 936}});
    GUI_design& g = open();
    EXPECT_EQ(text_of(g.ti_low_label), "- -ALL DATA- -");
    EXPECT_EQ(text_of(g.total_low_label), "1.3 hr");
    // The average counts the days reached so far: 1.3 hours over the 8th to the 10th is about 0.4,
    // while dividing by all seven days would show 0.2.
    EXPECT_EQ(text_of(g.relative_low_label), "0.4 hr/day");
    EXPECT_EQ(text_of(g.top_labels[3]), "アナリティクス");
    EXPECT_EQ(text_of(g.timespanlabel), "2024/01/08 - 2024/01/14");
    // Rows are ordered by time, longest first. 45 and 15 minutes are 0.75 and 0.25 hours, exact
    // ties at one decimal, and both are expected to go to the even digit: 0.8 and 0.2.
    const std::pair<const char*, const char*> rows[] = {{"b.exe", "0.8 hr"}, {"c.exe", "0.3 hr"}, {"a.exe", "0.2 hr"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text_of(g.apptime_top_labels[i]), rows[i].first);
        EXPECT_EQ(text_of(g.apptime_low_labels[i]), rows[i].second);
    }
    EXPECT_EQ(g.apptime_top_labels[1]->exp_path, "D:\\tools\\c.exe");
    EXPECT_EQ(g.apptime_top_labels[1]->exp_exe, "c.exe");
    // Three applications fill three rows. The other five must be blank in the path too, not just
    // in the visible texts.
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(text_of(g.apptime_top_labels[i]), "") << i;
        EXPECT_EQ(text_of(g.apptime_low_labels[i]), "") << i;
        EXPECT_EQ(g.apptime_top_labels[i]->exp_path, "") << i;
    }
    const char* captions[] = {"今日", "昨日", "2024年累計"};
    // Today is the 10th, with c.exe alone; yesterday holds the full hour of a.exe and b.exe; the
    // year adds up both days.
    const char* values[] = {"0.3 hr", "1.0 hr", "1.3 hr"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text_of(g.histry_low1_labels[i]), captions[i]);
        EXPECT_EQ(text_of(g.histry_low2_labels[i]), values[i]);
    }
}

TEST_F(MainWindow, EightNamesEndWithOthersWithoutAPath) {
    std::vector<Sample> day;
    for (int i = 0; i < 9; ++i) {
        // Each run starts in its own hour, so none overlap, and the lengths fall from 50 to 42
        // minutes, so the ranking has no ties. The first seven keep their own rows and the last
        // two share the eighth.
        auto run = run_of(8 + i, 0, 50 - i, "app" + std::to_string(i) + ".exe", "t");
        day.insert(day.end(), run.begin(), run.end());
    }
    write_day({2024, 1, 9}, day);
    GUI_design& g = open();
    EXPECT_EQ(text_of(g.apptime_top_labels[7]), "Others");
    EXPECT_EQ(g.apptime_top_labels[7]->exp_path, "");
    EXPECT_EQ(text_of(g.apptime_low_labels[7]), "1.4 hr");  // 43 + 42 minutes
}

TEST_F(MainWindow, AnEmptyPeriodLeavesTheHistoriesAlone) {
    GUI_design& g = open({2023, 6, 1});
    EXPECT_EQ(text_of(g.total_low_label), "0.0 hr");
    EXPECT_EQ(text_of(g.relative_low_label), "0.0 hr/day");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(text_of(g.apptime_top_labels[i]), "");
    // The search histories are stored in this file, and a report without data must not create it.
    EXPECT_FALSE(fs::exists("../dat/suggest.dat"));
    EXPECT_TRUE(g.canvas->data().series.empty());
    // The chart keeps one bar position per day of the week even when there is no series to draw.
    EXPECT_EQ(g.canvas->data().bars, 7);
}

TEST_F(MainWindow, CollapsingListsKeepsTheirOrder) {
    GUI_design& g = open();
    const int keyword_header_y = g.navi_Labels[1]->GetPosition().y;
    // list_packs flips one list between open and folded. The calls 0, 1, 0 therefore end with the
    // application list open and the keyword list folded.
    g.list_packs(0);
    EXPECT_FALSE(g.listbox_app->IsShown());
    EXPECT_EQ(text_of(g.navi_Labels[0]), "▶ よく使うアプリ");
    EXPECT_LT(g.navi_Labels[1]->GetPosition().y, keyword_header_y) << "the gap closes";
    g.list_packs(1);
    g.list_packs(0);
    EXPECT_TRUE(g.listbox_app->IsShown());
    EXPECT_FALSE(g.listbox_histry->IsShown());
    EXPECT_EQ(text_of(g.navi_Labels[1]), "▶ よく使うキーワード");
    // With the application list open again above it, the keyword header returns to its first
    // position, whether or not its own list is folded.
    EXPECT_EQ(g.navi_Labels[1]->GetPosition().y, keyword_header_y);
    EXPECT_GT(g.navi_seplates[2]->GetPosition().y, g.navi_Labels[1]->GetPosition().y);
}

TEST_F(MainWindow, NavigationMovesOnePeriodAndIgnoresPressesWhileBusy) {
    GUI_design& g = open();
    // One day before Monday the 8th is Sunday the 7th, and the report for that date starts at its
    // own Monday, the 1st. The busy flag is already set when the call returns.
    g.datebtn_click(add_days(g.shown().date, -1));
    EXPECT_TRUE(g.process_flag);
    g.datebtn_click(add_days(g.shown().date, -1));  // dropped: still busy
    wait_idle();
    EXPECT_EQ(g.shown().date, (Date{2024, 1, 1}));
    EXPECT_EQ(text_of(g.timespanlabel), "2024/01/01 - 2024/01/07");

    g.scalebtn_click(SpanType::year);
    EXPECT_EQ(g.wmys->selected, "Year") << "the span label switches before the rebuild";
    wait_idle();
    EXPECT_EQ(g.shown().type, SpanType::year);
    // The step is the length of the period on show. 2024 has 366 days, so January 1 plus 366 is
    // January 1, 2025; a fixed 365 would stop at December 31 and stay in the same year.
    g.datebtn_click(add_days(g.shown().date, g.shown().days));
    wait_idle();
    EXPECT_EQ(g.shown().date, (Date{2025, 1, 1}));
}

TEST_F(MainWindow, BlankSearchesEmptyTheEntryAndStartNothing) {
    GUI_design& g = open();
    // The last entry uses U+3000, the full-width space of Japanese input, which must count as
    // blank like the ASCII space.
    for (const char* blank : {"", "   ", "\u3000 \u3000"}) {
        g.search_entry->SetValue(wxString::FromUTF8(blank));
        g.search_click(blank);
        EXPECT_EQ(g.search_entry->GetValue(), "");
        EXPECT_FALSE(g.process_flag);
    }
}

TEST_F(MainWindow, SearchKeepsSpacesAndHistoryRowsSwitchTheCondition) {
    // The title contains "main" with a space on each side, so it still matches when the key keeps
    // its outer spaces.
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "the main window - Code"));
    GUI_design& g = open();
    g.search_click(" main ");
    wait_idle();
    EXPECT_EQ(g.shown().searchkey, " main ");
    EXPECT_EQ(g.shown().searchtype, SearchType::keyword);
    EXPECT_EQ(g.listbox_histry->items(), std::vector<std::string>{" main "});

    g.listbox_app->choose(1);  // "code.exe"
    // The toggle and the entry change at once, before the rebuild ends; the shown report follows
    // only after wait_idle.
    EXPECT_EQ(g.apk->selected, "アプリ");
    EXPECT_EQ(g.search_entry->GetValue(), "code.exe");
    wait_idle();
    EXPECT_EQ(g.shown().searchkey, "code.exe");
    EXPECT_EQ(g.shown().searchtype, SearchType::app);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // date range after it open.
    EXPECT_EQ(text_of(g.top_labels[0]).rfind("アプリ検索", 0), 0u);

    g.listbox_histry->choose(0);
    EXPECT_EQ(g.apk->selected, "キーワード");
    wait_idle();
    EXPECT_EQ(g.shown().searchkey, " main ");
}

TEST_F(MainWindow, ARebuildStillRunningWhenTheWindowGoesIsDropped) {
    GUI_design& g = open();
    g.scalebtn_click(SpanType::year);
    gui_.reset();  // the window's controller goes while the worker runs
    // Fifty rounds of 5 ms give the worker about a quarter of a second to finish and post its
    // result, and each round delivers whatever is pending.
    for (int i = 0; i < 50; ++i) {
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // g refers to the destroyed controller by now, so the fixture's own shown() is asked instead.
    EXPECT_EQ(shown().type, SpanType::week) << "the late result was not installed";
}

using test_support::BoxRecorder;

TEST_F(MainWindow, AFailedRebuildKeepsTheReportAndWarns) {
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "t"));
    GUI_design& g = open();
    // Replaced only after open(), so a real report is on show when the next build fails. The
    // exception is thrown inside the build and has to reach the user as a warning box.
    services_.report_builder = [](const Date&, const DataRoot&, const ReportRequest&, const Settings&,
                                  const std::atomic<bool>*) -> DataSet {
        throw std::runtime_error("the disk went away");
    };
    // Must exist before the request, so that the box raised by the failure is recorded.
    BoxRecorder boxes;
    g.datebtn_click(add_days(g.shown().date, -1));
    wait_idle();
    ASSERT_EQ(boxes.titles(), std::vector<std::string>{"警告"});
    // Stops the test before boxes[0] is read from an empty list.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].message.find("the disk went away"), std::string::npos) << boxes.boxes[0].message;
    EXPECT_EQ(g.shown().date, (Date{2024, 1, 8})) << "the report on show stays";
    EXPECT_EQ(text_of(g.timespanlabel), "2024/01/08 - 2024/01/14");
    EXPECT_EQ(g.apptime_top_labels[0]->GetLabel(), "code.exe");
    // The window is usable again.
    services_.report_builder = [](const Date& t, const DataRoot& root, const ReportRequest& r, const Settings& s,
                                  const std::atomic<bool>*) { return DataSet(t, root, r, s); };
    // The same step as the one that failed. Its success shows that the failure also cleared the
    // busy state, since presses are dropped while that is set.
    g.datebtn_click(add_days(g.shown().date, -1));
    wait_idle();
    EXPECT_EQ(g.shown().date, (Date{2024, 1, 1}));
}

TEST_F(MainWindow, TheTableIconOpensOneTableWindowThatFollowsRebuilds) {
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "t"));
    GUI_design& g = open();
    click_icon(Icon::table);
    ASSERT_TRUE(g.root_table);
    TableWindow* first = g.root_table;
    EXPECT_TRUE(first->existflag);
    EXPECT_EQ(first->table_timestamp->number_total, 1);
    click_icon(Icon::table);
    EXPECT_EQ(g.root_table.get(), first) << "an open table window is neither replaced nor reopened";

    g.datebtn_click(add_days(g.shown().date, -1));  // a week without rows
    wait_idle();
    // The same window object is asked again: its count falls from 1 to 0, so the rebuild handed
    // new data to the open table.
    EXPECT_EQ(first->table_timestamp->number_total, 0);
    first->table_close();
    // Lets the close finish before the next click. From here on `first` may point to a destroyed
    // window and is not used again.
    test_support::run_event_loop_until_idle();
    click_icon(Icon::table);
    ASSERT_TRUE(g.root_table);
    EXPECT_TRUE(g.root_table->existflag);
}

// A rebuild that fails leaves the report on show, and every control its request changed
// shows that report again: the span toggle, the search toggle, the entry. What the user
// changed meanwhile stays.
TEST_F(MainWindow, AFailedRebuildPutsBackWhatItsRequestChanged) {
    struct Case {
        const char* what;
        std::function<void(GUI_design&)> request;
        // Left empty when the user does nothing; the loop tests it before calling, as calling an
        // empty std::function throws.
        std::function<void(GUI_design&)> meanwhile;  // while the build runs
        std::string searchtype, entry;                // expected afterwards
    };
    const auto choose_app_row = [](GUI_design& g) { g.listbox_app->choose(1); };  // "code.exe"
    const Case cases[] = {
        {"span label", [](GUI_design& g) { g.scalebtn_click(SpanType::year); }, {}, "キーワード", "typed"},
        {"application row", choose_app_row, {}, "キーワード", "typed"},
        {"keyword row",
         [](GUI_design& g) {
             // Moves the toggle off its start value first. Choosing a keyword row switches it to
             // keyword, so only a real restore brings back the application setting expected below.
             g.apk->changeselect("アプリ");
             g.listbox_histry->choose(0);
         },
         {},
         "アプリ",
         "typed"},
        {"application row, the user typing meanwhile", choose_app_row,
         [](GUI_design& g) { g.search_entry->ChangeValue("other"); }, "キーワード", "other"},
    };
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, because the reports of the previous one may have changed
        // the histories. The row "code.exe" is added by the start-up report from the recorded day.
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                                Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL})},
                                               {"suggest", Value::array({"main"})}}));
        GUI_design& g = open();
        // ChangeValue sets the text without sending a text event, unlike SetValue, so this stands
        // for text typed but not yet searched.
        g.search_entry->ChangeValue("typed");
        std::promise<void> release;
        // A shared future can be copied into the builder. A plain one is move-only, and
        // std::function needs a copyable callable.
        auto released = release.get_future().share();
        // Holds the build until the test releases it, so that the `meanwhile` step is certain to
        // run while the request is still open.
        services_.report_builder = [released](const Date&, const DataRoot&, const ReportRequest&, const Settings&,
                                              const std::atomic<bool>*) -> DataSet {
            released.wait();
            throw std::runtime_error("the disk went away");
        };
        BoxRecorder boxes;
        c.request(g);
        ASSERT_TRUE(g.process_flag);
        if (c.meanwhile) c.meanwhile(g);
        release.set_value();
        wait_idle();
        ASSERT_EQ(boxes.titles(), std::vector<std::string>{"警告"});

        EXPECT_EQ(g.wmys->selected, "Week");
        EXPECT_EQ(g.apk->selected, c.searchtype);
        EXPECT_EQ(g.search_entry->GetValue().utf8_string(), c.entry);
        EXPECT_EQ(g.shown().type, SpanType::week);
        EXPECT_EQ(g.shown().searchkey, "- -ALL DATA- -");

        // The next ▶ moves on from the report on show, in its span.
        services_.report_builder = [](const Date& t, const DataRoot& root, const ReportRequest& r, const Settings& s,
                                      const std::atomic<bool>*) { return DataSet(t, root, r, s); };
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        // From the week of January 8 the next period starts on the 15th. Had the failed year
        // request left its span behind, the step would have led to 2025.
        g.btn_move_r->GetEventHandler()->ProcessEvent(click);
        wait_idle();
        EXPECT_EQ(g.shown().type, SpanType::week);
        EXPECT_EQ(g.shown().date, (Date{2024, 1, 15}));
        EXPECT_EQ(g.wmys->selected, "Week");
        EXPECT_EQ(text_of(g.timespanlabel), "2024/01/15 - 2024/01/21");

        // The controller goes first, then the frame it worked on. wxWidgets delays the deletion of
        // a top-level window, so the event loop must run before the next case opens a new one.
        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// A real click on a history row runs its search every time, also on the row that is
// already selected: here one whose first click fell into a running rebuild.
TEST_F(MainWindow, EveryRealClickOnAHistoryRowSearches) {
    write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    struct Case {
        const char* what;
        // A pointer to member, because each case opens a new GUI_design and the list has to be
        // looked up in that object.
        HistoryList* GUI_design::*list;
        int row;
        std::string text;
        SearchType searchtype;
    };
    const Case cases[] = {
        {"application list", &GUI_design::listbox_app, 1, "code.exe", SearchType::app},
        {"keyword list", &GUI_design::listbox_histry, 0, "main", SearchType::keyword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH,
                                Value::object({{"suggest_app", Value::array({teisu::ALL_LABEL})},
                                               {"suggest", Value::array({"main"})}}));
        GUI_design& g = open();
        test_support::settle(*frame_);
        frame_->Raise();
        HistoryList* list = g.*c.list;
        ASSERT_EQ(list->items().at(static_cast<std::size_t>(c.row)), c.text);

        std::vector<std::string> keys;  // of every rebuild started
        std::promise<void> release;
        auto released = release.get_future().share();
        services_.report_builder = [&keys, released](const Date& t, const DataRoot& root, const ReportRequest& r,
                                                     const Settings& s, const std::atomic<bool>*) {
            keys.push_back(r.key);
            // Only the first build waits. The later one runs straight through, so the second click
            // needs no release.
            if (keys.size() == 1) released.wait();  // the navigation below
            return DataSet(t, root, r, s);
        };
        // `keys` is read on the GUI thread only after a hand-off, which follows the build.
        wxUIActionSimulator mouse;
        // Clicks the row until `landed` (the frame may still be settling under the window
        // manager); a retry comes only after a second without any effect of the last click.
        const auto click_row = [&](const std::function<bool()>& landed) {
            // The condition is checked before each click, so no further click is sent once one has
            // had its effect. A row that never reacts costs five seconds at most.
            for (int attempt = 0; attempt < 5 && !landed(); ++attempt) {
                // Looked up for each attempt, as the rows may have moved. The rectangle is
                // relative to the list, so the point, 20 pixels in and at half height, is
                // converted to screen coordinates.
                const wxRect item = list->rows()->GetItemRect(static_cast<std::size_t>(c.row));
                mouse.MouseMove(list->rows()->ClientToScreen(item.GetPosition() + wxPoint(20, item.height / 2)));
                mouse.MouseClick();
                test_support::run_events_until(landed, std::chrono::seconds(1));
            }
            return landed();
        };

        // A rebuild runs; the click on the row comes while it does and is dropped.
        g.datebtn_click(add_days(g.shown().date, -7));  // a week without data: the lists stay
        ASSERT_TRUE(g.process_flag);
        // The selection is the only sign that this click arrived, because a search must not start
        // while the build is held.
        ASSERT_TRUE(click_row([&] { return list->selected_text() == c.text; })) << "the row shows as selected";
        release.set_value();
        wait_idle();
        ASSERT_EQ(keys.size(), 1u) << "the click while busy started nothing";
        ASSERT_EQ(list->selected_text(), c.text) << "the empty report left the row selected";

        // The same row again: its search runs.
        test_support::run_event_loop_until_idle();
        // Two conditions, since a quick rebuild may already be finished when the flag is looked
        // at; then the new search key shows that it ran.
        EXPECT_TRUE(click_row([&] { return g.process_flag || g.shown().searchkey == c.text; })) << "no search started";
        wait_idle();
        // Exactly two builds: the navigation, which kept the search for all data, and the second
        // click. A click that started its search twice would add a third key.
        EXPECT_EQ(keys, (std::vector<std::string>{"- -ALL DATA- -", c.text}));
        EXPECT_EQ(g.shown().searchkey, c.text);
        EXPECT_EQ(g.shown().searchtype, c.searchtype);

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}
