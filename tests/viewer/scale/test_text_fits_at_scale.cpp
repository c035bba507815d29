// Every window of the viewer at the display's own scale: the factor is taken from the
// screen as the viewer takes it at start, and then every text of every window must fit the
// box it is drawn in, and every box its parent. The program runs once per display scale
// (tests/viewer/CMakeLists.txt): on Linux the virtual display's Xft.dpi, on Windows the
// prefix's LogPixels.
#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/history_list.hpp"
#include "viewer/idle_setting.hpp"
#include "viewer/label.hpp"
#include "viewer/messageonce.hpp"
#include "viewer/mouseover.hpp"
#include "viewer/present_setting.hpp"
#include "viewer/table_window.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/settings_window_fixture.hpp"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

std::string name_of(const wxWindow* w) {
    std::string text;
    if (const auto* label = dynamic_cast<const ClickLabel*>(w)) text = label->GetLabel().utf8_string();
    else text = w->GetLabel().utf8_string();
    return wxString(w->GetClassInfo()->GetClassName()).utf8_string() + " \"" + text + "\"";
}

// The extent of every line of `text` in `w`'s font.
wxSize text_size(const wxWindow* w, const wxString& text) {
    wxClientDC dc(const_cast<wxWindow*>(w));
    dc.SetFont(w->GetFont());
    return dc.GetMultiLineTextExtent(text);
}

// One thing a person would see cut: `key` names the widget and the kind of fault, the
// same at every scale; `text` gives the sizes.
struct Cut {
    std::string key;
    std::string text;
};

// What a person would see cut: texts wider or taller than their boxes, controls smaller
// than they need, boxes that stick out of their parents.
class CutFinder {
public:
    void window(wxWindow* top) { walk(top); }
    const std::vector<Cut>& faults() const { return faults_; }

private:
    void fault(const wxWindow* w, const std::string& what) {
        const std::string key = name_of(w) + ": " + what.substr(0, what.find_first_of("0123456789"));
        faults_.push_back({key, name_of(w) + ": " + what});
    }

    void walk(wxWindow* w) {
        check(w);
        // The lists and the tabs lay out their own insides; the history list keeps its
        // scroll bar out of sight on purpose.
        if (dynamic_cast<wxListCtrl*>(w) || dynamic_cast<HistoryList*>(w) || dynamic_cast<wxSpinCtrl*>(w)) return;
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsTopLevel()) continue;
            if (!dynamic_cast<wxNotebook*>(w)) inside_parent(child);
            walk(child);
        }
    }

    void inside_parent(wxWindow* child) {
        if (!child->IsShown()) return;
        const wxRect parent(child->GetParent()->GetClientSize());
        const wxRect box = child->GetRect();
        if (box.IsEmpty()) return;  // an empty label or strip takes no room
        if (!parent.Contains(box))
            fault(child, "box " + text(box) + " leaves its parent's " + text(parent));
    }

    void check(wxWindow* w) {
        if (auto* label = dynamic_cast<ClickLabel*>(w)) return check_label(label);
        if (auto* text = dynamic_cast<wxStaticText*>(w)) return check_static(text);
        if (dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w))
            return needs_best(w, true);
        if (dynamic_cast<wxTextCtrl*>(w) && !(w->GetWindowStyle() & wxTE_MULTILINE)) return needs_best(w, false);
        if (dynamic_cast<wxSpinCtrl*>(w)) return needs_best(w, false);
        if (auto* list = dynamic_cast<wxListCtrl*>(w)) return check_list(list);
        if (auto* rows = dynamic_cast<wxVListBox*>(w)) return check_rows(rows);
        if (auto* book = dynamic_cast<wxNotebook*>(w)) return check_tabs(book);
    }

    void check_label(ClickLabel* label) {
        const wxString shown = label->GetLabel();
        if (shown.empty()) return;
        const wxSize need = text_size(label, shown) + 2 * label->padding();
        const wxSize have = label->GetClientSize();
        if (need.x > have.x || need.y > have.y)
            fault(label, "needs " + text(need) + ", has " + text(have));
    }

    void check_static(wxStaticText* label) {
        const wxSize need = text_size(label, label->GetLabelText());
        const wxSize have = label->GetClientSize();
        if (need.x > have.x || need.y > have.y)
            fault(label, "needs " + text(need) + ", has " + text(have));
    }

    // A native control shows its label whole at its best size.
    void needs_best(wxWindow* w, bool width_too) {
        const wxSize need = w->GetBestSize();
        const wxSize have = w->GetSize();
        if ((width_too && need.x > have.x) || need.y > have.y)
            fault(w, "needs " + text(need) + ", has " + text(have));
    }

    void check_list(wxListCtrl* list) {
        const wxFont rows = list->GetFont();
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
            list->GetColumn(c, column);
            const wxString heading = column.GetText();
            // The heading's font is at most the rows' font of the heading set, which is
            // the larger of the two the windows use.
            wxClientDC dc(list);
            dc.SetFont(make_font(teisu::TIMESTAMP_HEAD_SET));
            const int need = dc.GetTextExtent(heading).x;
            if (need > list->GetColumnWidth(c))
                fault(list, "heading \"" + heading.utf8_string() + "\" needs " + std::to_string(need) + " px, column has " +
                                std::to_string(list->GetColumnWidth(c)));
            // Fixed-form cells (dates, times, minutes) fit their columns; free text may run on.
            if (list->GetItemCount() > 0 && fixed_form(heading)) {
                const wxString cell = list->GetItemText(0, c);
                dc.SetFont(rows);
                const int cell_need = dc.GetTextExtent(cell).x;
                if (cell_need > list->GetColumnWidth(c))
                    fault(list, "cell \"" + cell.utf8_string() + "\" needs " + std::to_string(cell_need) +
                                    " px, column has " + std::to_string(list->GetColumnWidth(c)));
            }
        }
        if (list->GetItemCount() > 0) {
            wxRect row;
            if (list->GetItemRect(0, row) && row.height < list->GetCharHeight())
                fault(list, "rows of " + std::to_string(row.height) + " px for text of " +
                                std::to_string(list->GetCharHeight()));
        }
    }

    static bool fixed_form(const wxString& heading) {
        for (const char* h : {"日付", "開始時刻", "時間[min]"})
            if (heading == u8(h)) return true;
        return false;
    }

    void check_rows(wxVListBox* rows) {
        if (rows->GetItemCount() == 0) return;
        const int need = text_size(rows, "Ag").y;
        const int have = rows->GetItemRect(0).height;
        if (need > have) fault(rows, "rows of " + std::to_string(have) + " px for text of " + std::to_string(need));
    }

    // Every tab is on the tab row, within the book's width, and wide enough for its text.
    void check_tabs(wxNotebook* book) {
        const int pages = static_cast<int>(book->GetPageCount());
        std::vector<int> first(pages, -1), last(pages, -1);
        const int row_y = book->GetCharHeight() / 2 + 2;
        for (int x = 0; x < book->GetClientSize().x; ++x) {
            const int page = book->HitTest(wxPoint(x, row_y));
            if (page < 0 || page >= pages) continue;
            if (first[page] < 0) first[page] = x;
            last[page] = x;
        }
        for (int p = 0; p < pages; ++p) {
            const wxString tab = book->GetPageText(p);
            if (first[p] < 0) {
                fault(book, "tab \"" + tab.utf8_string() + "\" is not on the tab row");
                continue;
            }
            const int need = text_size(book, tab).x;
            if (last[p] - first[p] + 1 < need)
                fault(book, "tab \"" + tab.utf8_string() + "\" is " + std::to_string(last[p] - first[p] + 1) +
                                " px for text of " + std::to_string(need));
        }
    }

    static std::string text(const wxSize& s) { return std::to_string(s.x) + "x" + std::to_string(s.y); }
    static std::string text(const wxRect& r) {
        return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + text(r.GetSize()) + ")";
    }

    std::vector<Cut> faults_;
};

std::vector<Cut> cuts_of(wxWindow* top) {
    CutFinder finder;
    finder.window(top);
    return finder.faults();
}

// Nothing is cut at the factor that is not cut in the same window at 100 % (the layout as
// made, which stays pixel for pixel as it is): scaling cuts nothing.
::testing::AssertionResult nothing_more_cut(const std::vector<Cut>& at_100, const std::vector<Cut>& scaled) {
    std::multiset<std::string> allowed;
    for (const auto& c : at_100) allowed.insert(c.key);
    std::vector<std::string> more;
    for (const auto& c : scaled) {
        const auto it = allowed.find(c.key);
        if (it != allowed.end()) allowed.erase(it);
        else more.push_back(c.text);
    }
    if (more.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "cut at factor " << ui_scale::factor() << " only:";
    for (const auto& m : more) failure << "\n  " << m;
    return failure;
}

// The screen's DPI that the run was started for (VEXMORA_TEST_DPI, given by CTest), to
// tell that the display really is at that scale.
int expected_dpi() {
    const char* value = std::getenv("VEXMORA_TEST_DPI");
    return value ? std::atoi(value) : 0;
}

}  // namespace

class AtScreenScale : public SettingsWindow {
protected:
    void SetUp() override {
        SettingsWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The factor as the viewer takes it: from its main window before it is shown.
        auto* probe = new wxFrame(nullptr, wxID_ANY, "probe", wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
        const wxSize window(teisu::WINDOW_WIDTH, teisu::WINDOW_HEIGHT);
        fixed_window(probe, window);
        // Up on the screen, as the viewer takes it again: some window managers tell the
        // border only then.
        probe->Show();
        test_support::run_events_until([&] { return probe->GetSize() != probe->GetClientSize(); },
                                       std::chrono::seconds(2));
        factor_ = ui_scale::for_main_window(*probe, window);
        ui_scale::set_factor(factor_);
        border_ = probe->GetSize() - probe->GetClientSize();
        probe->Destroy();
        test_support::run_event_loop_until_idle();

        // A week, a month and a year of days with long names and titles, as a report shows.
        const char* exes[] = {"chrome.exe", "WINWORD.EXE", "EXCEL.EXE", "Code.exe",
                              "Teams.exe",  "explorer.exe", "OUTLOOK.EXE", "vlc.exe"};
        for (int d = 0; d < 10; ++d) {
            std::vector<std::vector<Sample>> runs;
            for (int i = 0; i < 8; ++i)
                runs.push_back(run_of(8 + i, 0, 50 - i * 5, exes[i], "とても長いウィンドウのタイトル - 資料.docx"));
            std::vector<Sample> day;
            for (auto& r : runs) day.insert(day.end(), r.begin(), r.end());
            write_day(add_days(today_, -d), day);
        }
        write_day(Date{2023, 11, 3}, run_of(9, 0, 600, "chrome.exe", "長時間"));
        write_rules({{RuleKind::exe_equals, "Code.exe", "Visual Studio Code（エディタ）"}});
    }

    void TearDown() override {
        ui_scale::set_factor(1.0);
        SettingsWindow::TearDown();
    }

    // The main window as the viewer makes it at the factor.
    GUI_design& open_scaled() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
        fixed_window(frame_, ui_scale::px(wxSize(teisu::WINDOW_WIDTH, teisu::WINDOW_HEIGHT)));
        frame_->SetBackgroundColour(wxColour(teisu::MAINBACKCOLOR));
        frame_->Show();
        session_ = std::make_unique<Session>(start_session(today_, today_));
        gui_ = std::make_unique<GUI_design>(*session_, frame_, [this] { return today_; }, forwarding_services());
        test_support::run_event_loop_until_idle();
        return *gui_;
    }

    void close_main() {
        gui_.reset();
        if (frame_) frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
        session_.reset();
    }

    // The faults of what `show` opens at 100 % and at the screen's factor, side by side.
    template <class Show>
    void expect_no_more_cut(Show show) {
        ui_scale::set_factor(1.0);
        const std::vector<std::vector<Cut>> at_100 = show();
        close_main();
        ui_scale::set_factor(factor_);
        const std::vector<std::vector<Cut>> scaled = show();
        ASSERT_EQ(at_100.size(), scaled.size());
        for (std::size_t i = 0; i < scaled.size(); ++i) EXPECT_TRUE(nothing_more_cut(at_100[i], scaled[i])) << "view " << i;
    }

    void click_span(const char* span) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        gui_->wmys->label(span)->GetEventHandler()->ProcessEvent(click);
        wait_idle();
        test_support::run_event_loop_until_idle();
    }

    wxSize border_;
    double factor_ = 1.0;
};

TEST_F(AtScreenScale, TheFactorIsTheScreensAndTheMainWindowFitsItsMonitor) {
    const double factor = ui_scale::factor();
    const double screen = font_dpi() / 96.0;
    if (expected_dpi() > 0) {
        // The display really runs at the scale this run is for.
        EXPECT_NEAR(font_dpi(), expected_dpi(), 0.5);
    }
    EXPECT_LE(factor, screen + 1e-9);
    EXPECT_GE(factor, ui_scale::MIN_FACTOR);
    const wxRect work = wxDisplay(0u).GetClientArea();
    const wxSize client = ui_scale::px(wxSize(teisu::WINDOW_WIDTH, teisu::WINDOW_HEIGHT));
    if (factor > ui_scale::MIN_FACTOR) {
        EXPECT_LE(client.x + border_.x, work.width);
        EXPECT_LE(client.y + border_.y, work.height);
    }
    // Reduced only as far as needed: one step more would not fit, or it is the screen's.
    if (factor < screen - 1e-9 && factor > ui_scale::MIN_FACTOR) {
        const double more = factor + 0.01;
        EXPECT_TRUE(teisu::WINDOW_WIDTH * more + border_.x > work.width ||
                    teisu::WINDOW_HEIGHT * more + border_.y > work.height)
            << "factor " << factor << " left room on a " << work.width << "x" << work.height << " work area";
    }
    GUI_design& g = open_scaled();
    EXPECT_EQ(frame_->GetClientSize(), client);
    EXPECT_EQ(g.bottom_frame->GetRect(), ui_scale::px(teisu::BOTTOMFLAME_PLACE));
}

// The 100 % picture that the others are held to is the real one: a font is drawn at its
// points × 96/72 pixels times the factor on the display this run was started for, whatever
// its font DPI; the reference is a font asked for in the points that give those pixels
// at that DPI.
TEST_F(AtScreenScale, FontsAreDrawnAtTheirPixelSizeTimesTheFactor) {
    if (expected_dpi() <= 0) GTEST_SKIP() << "run without a display scale (VEXMORA_TEST_DPI)";
    auto* panel = new wxFrame(nullptr, wxID_ANY, "fonts");
    const wxString sample = u8("期間累計 Year 123.4 h");
    for (const double factor : {1.0, factor_}) {
        ui_scale::set_factor(factor);
        for (const teisu::FontSpec spec : {teisu::FontSpec{"Meiryo", 12}, teisu::FontSpec{"Arial", 18, true}}) {
            const double pixels = spec.points * 96.0 / 72.0 * factor;
            const wxFont reference(wxFontInfo(pixels * 72.0 / expected_dpi())
                                       .FaceName(u8(font_face(spec.face)))
                                       .Bold(spec.bold));
            wxClientDC dc(panel);
            dc.SetFont(make_font(spec));
            const wxSize made = dc.GetTextExtent(sample);
            dc.SetFont(reference);
            EXPECT_EQ(made, dc.GetTextExtent(sample)) << spec.face << " at " << factor;
        }
    }
    panel->Destroy();
}

TEST_F(AtScreenScale, NoTextOfTheMainWindowIsCutInAnySpan) {
    expect_no_more_cut([&] {
        GUI_design& g = open_scaled();
        refresh_listbox(g.listbox_app, {"Visual Studio Code（エディタ）", "chrome.exe", "EXCEL.EXE"});
        refresh_listbox(g.listbox_histry, {"資料|議事録", "とても長い検索キーワード"});
        std::vector<std::vector<Cut>> views{cuts_of(frame_)};
        for (const char* span : {teisu::MONTH_TYPE, teisu::YEAR_TYPE}) {
            click_span(span);
            EXPECT_EQ(span_label(shown().type), std::string(span));
            views.push_back(cuts_of(frame_));
        }
        return views;
    });
}

TEST_F(AtScreenScale, NoTextOfTheTableWindowIsCutInEitherView) {
    expect_no_more_cut([&] {
        open_scaled();
        click_icon(Icon::table);
        std::vector<std::vector<Cut>> views;
        EXPECT_TRUE(gui_->root_table);
        if (!gui_->root_table) return views;
        TableWindow& table = *gui_->root_table;
        test_support::run_event_loop_until_idle();
        views.push_back(cuts_of(&table));
        table.tabletype_change(false, shown());
        test_support::run_event_loop_until_idle();
        views.push_back(cuts_of(&table));
        return views;
    });
}

TEST_F(AtScreenScale, NoTextOfTheSettingsWindowIsCutOnAnyTab) {
    expect_no_more_cut([&] {
        open_scaled();
        ConfigWindow& settings = open_settings();
        std::vector<std::vector<Cut>> views;
        for (std::size_t page = 0; page < settings.nb->GetPageCount(); ++page) {
            settings.nb->SetSelection(page);
            test_support::run_event_loop_until_idle();
            views.push_back(cuts_of(&settings));
        }
        // The away group's list of programs counted as present, a window of its own.
        wxCommandEvent press(wxEVT_BUTTON, settings.idle_group->present_btn->GetId());
        press.SetEventObject(settings.idle_group->present_btn);
        settings.idle_group->present_btn->ProcessWindowEvent(press);
        test_support::run_event_loop_until_idle();
        PresentDialog* present = settings.idle_group->present_dialog();
        EXPECT_NE(present, nullptr);
        if (present) views.push_back(cuts_of(present));
        return views;
    });
}

TEST_F(AtScreenScale, NoticesAndTipsShowTheirWholeText) {
    expect_no_more_cut([&] {
        GUI_design& g = open_scaled();
        std::vector<std::vector<Cut>> views;
        for (const char* text : {teisu::SAVEMESSAGE, teisu::COPYMESSAGE,
                                 "ほかのPCのフォルダを読めませんでした：\n../OneDrive/Vexmora/laptop/"}) {
            wxWindow* notice = disp_on(frame_, 10, 10, 60000, text);
            views.push_back(cuts_of(notice));
            notice->Destroy();
        }
        for (const auto& tip : g.tooltips) {
            tip->on_enter();
            tip->on_timer();
            if (wxWindow* shown_tip = tip->tip_window()) views.push_back(cuts_of(shown_tip));
            tip->on_leave();
            tip->on_timer();
        }
        return views;
    });
}
