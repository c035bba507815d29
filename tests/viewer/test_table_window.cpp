// The timestamp table window on a real display: paging, the two views, the Year period,
// the copy menu and the clipboard, plus the plain row logic behind them.
#include "viewer/table_window.hpp"

#include "tests/viewer/list_heading.hpp"
#include "tests/viewer/put_on_show.hpp"
#include "tests/viewer/table_window_fixture.hpp"
#include "viewer/fonts.hpp"
#include "viewer/teisu.hpp"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#endif

namespace {

// Pads to two digits, so 7 gives "07" and 12 stays "12". Dates and times built with it have a
// fixed width.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// `n` one-minute samples from 00:00:00, 1000 a day from 2024/01/08 on, each with its own
// title. With `pair_apps` two consecutive samples share an application (so a simple row
// covers two detailed rows); otherwise every sample starts a new application.
TableData rows_table(int n, bool pair_apps = false) {
    TableData data;
    // Texts of the records are interned in the pool that belongs to the same table, so records and
    // pool leave this function together.
    TextPool& texts = *data.texts;
    for (int i = 0; i < n; ++i) {
        // Sample 999 is minute 999 of the first day, 16:39:00; sample 1000 is minute 0 of the
        // second day, 2024/01/09. Tables of up to 1000 rows thus stay within one day.
        const int day = i / 1000, minute = i % 1000;
        if (minute == 0) data.days.push_back({"2024/01/" + two(8 + day), {}});
        // With pairs, samples 0 and 1 are app0, 2 and 3 are app1, 4 and 5 are app0 again. Without
        // them the name alternates at each sample, so no two neighbours can join into one simple
        // row.
        const std::string app = "app" + std::to_string(pair_apps ? (i / 2) % 2 : i % 2) + ".exe";
        StampedRecord s;
        s.stamp = texts.intern(two(minute / 60) + ":" + two(minute % 60) + ":00");
        s.record.app = texts.intern(app);
        s.record.exe = texts.intern(app);
        s.record.path = texts.intern("C:\\Apps\\" + app);
        s.record.title = texts.intern("title " + std::to_string(i));
        // Counted in seconds; the table shows it in minutes, as "1.0  ".
        s.record.timespan = 60;
        // back() is valid from the first round on, since sample 0 is a minute 0 and has just added
        // its day.
        data.days.back().records.push_back(s);
    }
    return data;
}

// Title and path are derived from the other arguments, so each column of the row has a predictable
// text: "09:00:00" gives the title "T 09:00:00".
TableRow row(const std::string& date, const std::string& time, const std::string& app, double minutes, bool breaks) {
    return {date, time, app, "T " + time, minutes, app, "C:\\" + app, breaks};
}

void press(ClickLabel* label) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(label);
    label->GetEventHandler()->ProcessEvent(event);
}

// The text as other programs find it on the clipboard. On Windows it is read with the
// system's own calls, since the toolkit turns CR LF into LF when it reads text back.
std::string clipboard_text() {
#ifdef _WIN32
    // A clipboard that cannot be opened, or holds no text, yields a marker in angle brackets. The
    // comparison then fails with a readable reason and is not mistaken for an empty copy.
    if (!OpenClipboard(nullptr)) return "<clipboard not open>";
    std::string text = "<no text>";
    // The handle remains the clipboard's property: it is locked for reading and unlocked, never
    // freed, and the text is copied out before the clipboard closes.
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = wxString(chars).utf8_string();
            GlobalUnlock(data);
        }
    }
    // Runs whether or not text was found. A clipboard left open here would keep the next copy from
    // opening it.
    CloseClipboard();
    return text;
#else
    if (!wxTheClipboard->Open()) return "<clipboard not open>";
    wxTextDataObject data;
    const bool got = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return got ? data.GetText().utf8_string() : "<no text>";
#endif
}

const std::string kYearMessage = "期間\"Year\"のデータは表示できません";

}  // namespace

// ---- Plain logic ----

TEST(TableLogic, CopyMenuEntriesPerView) {
    const TableRow r = row("2024/01/09", "09:00:00", "a.exe", 1.0, true);
    const auto easy_values = shown_values(r, true);
    const auto hard_values = shown_values(r, false);
    EXPECT_EQ(labels_of(copy_menu_entries(true, &easy_values, "P")),
              (std::vector<std::string>{"日付をコピー", "開始時刻をコピー", "アプリをコピー", "時間[min]をコピー",
                                        "実行ファイルをコピー", "パスをコピー", "", "選択行をコピー",
                                        "テーブル全体をコピー"}));
    EXPECT_EQ(labels_of(copy_menu_entries(false, &hard_values, "P")),
              (std::vector<std::string>{"日付をコピー", "開始時刻をコピー", "アプリをコピー", "タイトルをコピー",
                                        "時間[min]をコピー", "実行ファイルをコピー", "パスをコピー", "",
                                        "選択行をコピー", "テーブル全体をコピー"}));
    // Without row values the menu shrinks to the whole-table entry, whose text is the one passed
    // in, in either view.
    for (bool easy : {true, false})
        EXPECT_EQ(copy_menu_entries(easy, nullptr, "P"), (std::vector<CopyEntry>{{"テーブル全体をコピー", "P"}}));
    const auto hard = copy_menu_entries(false, &hard_values, "P");
    EXPECT_EQ(hard[3].text, "T 09:00:00");
    // The minutes end in two spaces, and the copies keep them, also inside the row text below.
    EXPECT_EQ(hard[4].text, "1.0  ");
    // Seven fields take indexes 0 to 6 in the detailed view and the separator takes 7, so the row
    // is entry 8 and the whole table entry 9.
    EXPECT_EQ(hard[8].text, "2024/01/09\t09:00:00\ta.exe\tT 09:00:00\t1.0  \ta.exe\tC:\\a.exe");
    EXPECT_EQ(hard[9].text, "P");
}

// ---- The window ----

class TableWin : public TableWindowFixture {
protected:
    TableWin() : TableWindowFixture(wxPoint(40, 30)) {}

    void SetUp() override {
        TableWindowFixture::SetUp();
        // A skip in the base SetUp() returns only from that function. Without this check the lines
        // below would go on to use the toolkit without a display.
        if (IsSkipped()) return;
        // The desktop reports where the main window went before the table is placed by it.
        test_support::run_event_loop_until_idle();
        start_session();
    }

    TableWindow& open(int rows, bool pair_apps = false) {
        // The rows have to be on show before the window opens, because the tests expect it to be
        // filled from the start.
        put_on_show(*session_, [&](DataSet& d) { d.tabledata = rows_table(rows, pair_apps); });
        return open_table();
    }
    std::string range(TableWindow& w) { return w.timespan_label->GetLabel().utf8_string(); }
    std::string message(TableWindow& w) { return w.message_label->GetLabel().utf8_string(); }
    ClickLabel* button(TableWindow& w, const std::string& text) {
        for (ClickLabel* b : w.move_buttons)
            if (b->GetLabel().utf8_string() == text) return b;
        ADD_FAILURE() << "no button " << text;
        // ADD_FAILURE() records the failure but does not stop the test. The first button is
        // returned so that the caller's press() has a real label to work on.
        return w.move_buttons[0];
    }
    std::string selected_start(TableWindow& w) {
        const long sel = w.table_timestamp->selected_row();
        // selected_row() counts within the page on show, not within the whole table, and is
        // negative when nothing is selected. The start time is column 1 in both views.
        return sel < 0 ? "none" : w.table_timestamp->table->page[sel][1];
    }

    // A finished build put on show, built on the session's current settings.
    void show_report(DataSet report) {
        // Set before the move below, which hands the report over to the session.
        report.settings_version = session_->settings().version;
        ASSERT_TRUE(session_->install(std::move(report)));
    }
};

TEST_F(TableWin, OpensBesideTheMainWindowWithItsLayout) {
    TableWindow& w = open(3);
    EXPECT_TRUE(w.existflag);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(w.GetTitle().utf8_string(), "タイムテーブル - Vexmora");
    EXPECT_EQ(w.GetClientSize(), wxSize(1280, 720));
    EXPECT_FALSE(w.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(w.GetBackgroundColour(), wxColour("#e0e0e0"));
    // Where the window asks to be; the window manager's placement on the virtual desktop
    // arrives late and varies, so the request is what is checked.
    EXPECT_EQ(table_window_place(main_), main_->ClientToScreen(wxPoint(0, 0)) + wxPoint(120, 80));
    // The two frames keep 10 pixels free at the sides of the 1280 pixel client area: 10 + 1260 +
    // 10. Downwards the first ends at 50, the second runs from 70 to 710, and 10 remain of the
    // 720.
    EXPECT_EQ(w.top_frame->GetRect(), wxRect(10, 10, 1260, 40));
    EXPECT_EQ(w.table_frame->GetRect(), wxRect(10, 70, 1260, 640));
    // The list leaves 25 pixels free at the right and at the bottom of its frame: 1260 - 1235 and
    // 640 - 615.
    EXPECT_EQ(w.table_timestamp->table->GetRect(), wxRect(0, 0, 1235, 615));
    // GetPosition() is relative to the parent, so these points are not window coordinates.
    const std::pair<wxWindow*, wxPoint> places[] = {
        {w.tabletype->label("簡易表示"), {30, 5}}, {w.tabletype->label("詳細表示"), {130, 5}},
        {w.message_label, {290, 5}},             {button(w, "<<"), {770, 5}},
        {button(w, "<"), {820, 5}},              {w.timespan_label, {855, 8}},
        {button(w, ">"), {1115, 5}},             {button(w, ">>"), {1165, 5}},
    };
    for (const auto& [widget, at] : places) EXPECT_EQ(widget->GetPosition(), at);
    EXPECT_EQ(w.tabletype->selected, "簡易表示");
    EXPECT_TRUE(w.table_timestamp->easymode);
    // The label reads first row, end, total. The first row counts from 0 and the end is one past
    // the last row, so three rows give "0 - 3 / 3".
    EXPECT_EQ(range(w), "0 - 3 / 3");
    EXPECT_EQ(message(w), "");
    // The simple view's headings.
    wxListCtrl* list = w.table_timestamp->table;
    ASSERT_EQ(list->GetColumnCount(), 6);
    const std::pair<const char*, int> columns[] = {{"日付", 120},      {"開始時刻", 100},     {"アプリ", 200},
                                                   {"時間[min]", 100}, {"実行ファイル", 140}, {"パス", 700}};
    for (int c = 0; c < 6; ++c) {
        wxListItem item;
        // GetColumn() fills in only the parts named in the mask, so text and alignment have to be
        // asked for here.
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT);
        list->GetColumn(c, item);
        EXPECT_EQ(item.GetText().utf8_string(), columns[c].first);
        EXPECT_EQ(list->GetColumnWidth(c), columns[c].second);
        // Column 3 holds the minutes in this view and is the one aligned to the right. In the
        // detailed view the title takes index 3 and the minutes move to 4.
        EXPECT_EQ(item.GetAlign(), c == 3 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT) << c;
    }
    EXPECT_EQ(list->GetItemText(0, 3).utf8_string(), "1.0  ");
    EXPECT_EQ(list->GetItemText(2, 1).utf8_string(), "00:02:00");
    // Headings in Meiryo UI 12 pt, rows in 11 pt, on the control as it draws them.
    const wxFont heading = test_support::list_heading_font(list);
    ASSERT_TRUE(heading.IsOk());
    EXPECT_EQ(heading.GetFaceName(), font_face("Meiryo UI"));
    EXPECT_EQ(heading.GetPointSize(), 12);
    EXPECT_EQ(list->GetFont().GetPointSize(), 11);
}

TEST_F(TableWin, PagingButtons) {
    // Pages hold 200 rows and start at multiples of 200. With 523 rows the last page starts at 400
    // and holds 123; with 400 rows it starts at 200, so no empty page follows. From row 0 of 2500,
    // ">>" lands on 2000 and not on the last page at 2400. At either end a further press changes
    // nothing, and an empty table stays at "0 - 0 / 0".
    const struct {
        int rows;
        std::vector<std::pair<const char*, const char*>> steps;  // button pressed, range after it
    } cases[] = {
        {523, {{">", "200 - 400 / 523"}, {">", "400 - 523 / 523"}, {">", "400 - 523 / 523"}, {"<", "200 - 400 / 523"},
               {"<<", "0 - 200 / 523"}, {"<", "0 - 200 / 523"}, {"<<", "0 - 200 / 523"}, {">>", "400 - 523 / 523"}}},
        {400, {{">>", "200 - 400 / 400"}, {">>", "200 - 400 / 400"}}},
        {2500, {{">>", "2000 - 2200 / 2500"}, {"<<", "0 - 200 / 2500"}}},
        {0, {{">", "0 - 0 / 0"}, {">>", "0 - 0 / 0"}, {"<", "0 - 0 / 0"}}},
    };
    for (const auto& c : cases) {
        // On the first round there is no window yet; later ones close the previous case's window,
        // so each case starts on its own first page.
        if (win_) win_->Destroy();
        TableWindow& w = open(c.rows);
        EXPECT_EQ(range(w), "0 - " + std::to_string(std::min(c.rows, 200)) + " / " + std::to_string(c.rows));
        for (const auto& [press_text, expect] : c.steps) {
            press(button(w, press_text));
            EXPECT_EQ(range(w), expect) << c.rows << " rows after " << press_text;
            const TableMake& t = *w.table_timestamp;
            // The list holds just the rows of the page, so its count is the page's end minus its
            // start: 123 for "400 - 523 / 523".
            EXPECT_EQ(w.table_timestamp->table->GetItemCount(), t.end - t.st);
            EXPECT_EQ(w.table_timestamp->selected_row(), -1);
        }
    }
    // The rows on show are the page's.
    TableWindow& w = open(523);
    press(button(w, ">>"));
    // Rows are a minute apart from midnight, and minute 400 is 06:40.
    EXPECT_EQ(w.table_timestamp->table->GetItemText(0, 1).utf8_string(), "06:40:00");  // row 400
}

TEST_F(TableWin, ViewSwitchKeepsTheSelectedMoment) {
    // 1000 detailed rows a minute apart; simple row j covers detailed rows 2j and 2j + 1.
    const struct {
        bool from_easy;
        int selected;  // row of the view switched from
        const char* expect_range;
        const char* expect_selected;  // start time of the selected row, or "none"
        // Counted within the page, as the list control does: simple row 307 on the page from 200
        // is row 107, and detailed row 614 on the page from 600 is row 14.
        int expect_top;
    } cases[] = {
        {false, 615, "200 - 400 / 500", "10:14:00", 107},   // 10:15:00 → simple row 307
        {false, 401, "200 - 400 / 500", "none", 0},         // simple row 200 heads its page
        {true, 307, "600 - 800 / 1000", "10:14:00", 14},    // back: detailed row 614
        {true, 20, "0 - 200 / 1000", "00:40:00", 40},
    };
    for (const auto& c : cases) {
        if (win_) win_->Destroy();
        TableWindow& w = open(1000, true);
        TableMake& t = *w.table_timestamp;
        // The window opens in the simple view, so only the cases that start from the detailed one
        // need a press first.
        if (!c.from_easy) press(w.tabletype->label("詳細表示"));
        ASSERT_EQ(t.easymode, c.from_easy);
        t.scroll_to_item(c.selected);
        // Makes sure a row was selected before the switch. Otherwise the case that expects "none"
        // afterwards would pass without testing anything.
        ASSERT_NE(selected_start(w), "none") << c.selected;
        // Going to the simple view halves the row and going back doubles it: 615 becomes 307,
        // which starts at 10:14:00, and 307 becomes 614. The switch also turns to the page that
        // holds the new row.
        press(w.tabletype->label(c.from_easy ? "詳細表示" : "簡易表示"));
        EXPECT_EQ(w.tabletype->selected, c.from_easy ? "詳細表示" : "簡易表示");
        EXPECT_EQ(t.shown_easy, !c.from_easy);
        EXPECT_EQ(range(w), c.expect_range) << c.selected;
        EXPECT_EQ(selected_start(w), c.expect_selected) << c.selected;
        EXPECT_EQ(t.table->GetColumnCount(), c.from_easy ? 7 : 6);
        // The top row is read only once pending events are handled, so that a scroll still under
        // way has settled.
        test_support::run_event_loop_until_idle();
        EXPECT_EQ(t.table->GetTopItem(), c.expect_top) << c.selected;
    }
}

TEST_F(TableWin, RebuildReturnsToTheFirstPageKeepingTheView) {
    TableWindow& w = open(1000, true);
    press(w.tabletype->label("詳細表示"));
    w.table_timestamp->scroll_to_item(615);
    // scroll_to_item() takes a row of the whole table and turns the page by itself: 615 lies on
    // the page that starts at 600.
    ASSERT_EQ(w.table_timestamp->st, 600);
    ASSERT_EQ(selected_start(w), "10:15:00");
    // Row 615 still exists among the 700 new rows, so the return to the first page comes from the
    // rebuild and not from a page that ran out of range.
    put_on_show(*session_, [](DataSet& d) { d.tabledata = rows_table(700, true); });
    w.table_refresh(session_->shown(), false);
    EXPECT_EQ(range(w), "0 - 200 / 700");
    EXPECT_EQ(selected_start(w), "none");
    EXPECT_FALSE(w.table_timestamp->easymode);
    EXPECT_EQ(w.table_timestamp->table->GetColumnCount(), 7);
}

TEST_F(TableWin, YearKeepsTheRowsAndShowsItsMessage) {
    // The file is for the day before the requested date but in the same week. The week report
    // further down can therefore find these three minutes.
    write_day({2024, 1, 9}, run_of(9, 0, 3, "a.exe", "A"));
    TableWindow& w = open(523);
    press(button(w, ">"));
    ASSERT_EQ(range(w), "200 - 400 / 523");

    show_report(build_report(Date{2024, 1, 10}, Date{2024, 1, 10}, SpanType::year));
    w.table_refresh(session_->shown(), false);
    // A Year report brings no rows to the table: range, page and list stay those of the 523 rows,
    // and only the message tells that they do not belong to the period.
    EXPECT_EQ(range(w), "200 - 400 / 523");
    EXPECT_EQ(w.table_timestamp->table->GetItemCount(), 200);
    EXPECT_EQ(message(w), kYearMessage);
    EXPECT_EQ(w.message_label->GetForegroundColour(), wxColour("#eb0015"));

    // A switch during Year: the toggle follows, the rows and the menu keep to the view on show.
    press(w.tabletype->label("詳細表示"));
    EXPECT_EQ(w.tabletype->selected, "詳細表示");
    // Two flags are at work: easymode is the view chosen by the toggle, shown_easy the view the
    // rows on show were built in. They differ while Year holds back the refill, and column count
    // and copy menu must follow shown_easy.
    EXPECT_TRUE(w.table_timestamp->shown_easy);
    EXPECT_EQ(w.table_timestamp->table->GetColumnCount(), 6);
    // Paging still works on the rows kept from before.
    press(button(w, ">"));
    EXPECT_EQ(range(w), "400 - 523 / 523");

    // Back to a week: refilled from the day file in the view chosen meanwhile.
    show_report(build_report(Date{2024, 1, 10}, Date{2024, 1, 10}, SpanType::week));
    w.table_refresh(session_->shown(), false);
    EXPECT_EQ(message(w), "");
    EXPECT_EQ(range(w), "0 - 1 / 1");
    // The refill takes up the choice made during Year, so both flags agree on the detailed view
    // again.
    EXPECT_FALSE(w.table_timestamp->shown_easy);
    EXPECT_EQ(w.table_timestamp->table->GetItemText(0, 3).utf8_string(), "A");
    // Three one-minute samples with the same application and title join into one row of 3.0
    // minutes.
    EXPECT_EQ(w.table_timestamp->table->GetItemText(0, 4).utf8_string(), "3.0  ");
}

TEST_F(TableWin, CopyMenuPutsTextsOnTheClipboard) {
    TableWindow& w = open(3);
    TableMake& t = *w.table_timestamp;
    // Nothing is selected yet, so index 0 is the whole-table entry. With a row selected the same
    // index would copy the date.
    ASSERT_EQ(labels_of(t.popupmenu_set()), (std::vector<std::string>{"テーブル全体をコピー"}));
    t.popup_choose(0);
    // In the whole-table copy each row ends in CR LF, the last one included. The single-row copy
    // further down has no line end.
    EXPECT_EQ(clipboard_text(),
              "2024/01/08\t00:00:00\tapp0.exe\t1.0  \tapp0.exe\tC:\\Apps\\app0.exe\r\n"
              "2024/01/08\t00:01:00\tapp1.exe\t1.0  \tapp1.exe\tC:\\Apps\\app1.exe\r\n"
              "2024/01/08\t00:02:00\tapp0.exe\t1.0  \tapp0.exe\tC:\\Apps\\app0.exe\r\n");

    press(w.tabletype->label("詳細表示"));
    // Selected after the switch, so that row 1 is a row of the detailed view whose title can be
    // copied.
    t.table->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const auto entries = t.popupmenu_set();
    ASSERT_EQ(entries.size(), 10u);
    const struct {
        std::size_t index;
        const char* label;
        const char* clip;
    } cases[] = {
        {3, "タイトルをコピー", "title 1"},
        {4, "時間[min]をコピー", "1.0  "},
        {8, "選択行をコピー", "2024/01/08\t00:01:00\tapp1.exe\ttitle 1\t1.0  \tapp1.exe\tC:\\Apps\\app1.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entries[c.index].label, c.label);
        t.popup_choose(c.index);
        EXPECT_EQ(clipboard_text(), c.clip) << c.label;
    }
    EXPECT_EQ(t.selected_row(), 1) << "the menu leaves the selection alone";
}

// A tab or line break inside a name or title would split a pasted copy into more columns
// and rows: every copy the menu makes has it as a space.
TEST_F(TableWin, CopiesKeepOneLinePerRowAndOneColumnPerField) {
    // The title carries a tab, a CR LF and a lone LF, and the name a tab that also ends up in the
    // path. That covers each of the separators a pasted table would react to.
    write_day({2024, 1, 10}, concat({run_of(9, 0, 2, "tab\tname.exe", "col\tumn\r\nline\nbreak"),
                                     run_of(9, 2, 1, "b.exe", "plain")}));
    // SetUp() started its session before this day file was written, so a new one is needed for the
    // table to contain it.
    start_session();
    TableWindow& w = open_table();
    TableMake& t = *w.table_timestamp;
    press(w.tabletype->label("詳細表示"));
    t.table->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const auto entries = t.popupmenu_set();
    ASSERT_EQ(entries.size(), 10u);
    // Each control character becomes one space and none are merged: CR LF leaves two spaces after
    // "umn", the lone LF one space after "line".
    const std::string first =
        "2024/01/10\t09:00:10\ttab name.exe\tcol umn  line break\t2.0  \ttab name.exe\tC:\\Apps\\tab name.exe";
    const struct {
        std::size_t index;
        const char* label;
        std::string clip;
    } cases[] = {
        {2, "アプリをコピー", "tab name.exe"},
        {3, "タイトルをコピー", "col umn  line break"},
        {6, "パスをコピー", "C:\\Apps\\tab name.exe"},
        {8, "選択行をコピー", first},
        {9, "テーブル全体をコピー", first + "\r\n2024/01/10\t09:02:10\tb.exe\tplain\t1.0  \tb.exe\tC:\\Apps\\b.exe\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entries[c.index].label, c.label);
        t.popup_choose(c.index);
        EXPECT_EQ(clipboard_text(), c.clip) << c.label;
    }
    // The table itself shows the texts as they are.
    EXPECT_EQ(t.table->page[0][3], "col\tumn\r\nline\nbreak");
}

TEST_F(TableWin, AnEmptyPeriodCopiesTheEmptyText) {
    TableWindow& w = open(0);
    EXPECT_EQ(range(w), "0 - 0 / 0");
    EXPECT_EQ(w.table_timestamp->table->GetItemCount(), 0);
    // Puts a known text on the clipboard first. A copy that did nothing would leave "before" there
    // and fail the check below.
    copy_to_clipboard("before");
    auto& t = *w.table_timestamp;
    ASSERT_EQ(t.popupmenu_set(), (std::vector<CopyEntry>{{"テーブル全体をコピー", ""}}));
    t.popup_choose(0);
    EXPECT_EQ(clipboard_text(), "");
}

TEST_F(TableWin, WheelScrollsTwoRowsPerNotch) {
    TableWindow& w = open(200);
    TableMake& t = *w.table_timestamp;
    const struct {
        int delta;
        long top;
    } steps[] = {{-120, 2}, {-240, 6}, {120, 4}, {49, 4}, {600, 0}};
    // The steps build on each other: 2 rows down, 4 more to row 6, then 2 up to row 4. A delta of
    // 49 is less than a notch of 120 and moves nothing. 600 is five notches, ten rows up, and
    // stops at row 0.
    for (const auto& s : steps) {
        t.scroll(s.delta);
        test_support::run_event_loop_until_idle();
        EXPECT_EQ(t.table->GetTopItem(), s.top) << s.delta;
    }
}

TEST_F(TableWin, CloseBoxClearsTheFlag) {
    TableWindow& w = open(3);
    w.Close();
    // Checked before the event loop runs: Close() clears the flag at once, but the window itself
    // goes away later, and `w` must not be used after that.
    EXPECT_FALSE(w.existflag);
    test_support::run_event_loop_until_idle();
    // win_ turns null when the window is destroyed, which is also what the checks before Destroy()
    // in the other tests rely on.
    EXPECT_FALSE(win_) << "destroyed";
}
