// The timestamp table with other PCs set: the PC column after the application, in both
// views and in every copy; without other PCs, the table exactly as it always was.
#include "viewer/table_window.hpp"

#include "tests/viewer/table_window_fixture.hpp"
#include "viewer/model/table_copy.hpp"
#include "viewer/teisu.hpp"

#include <gtest/gtest.h>

namespace {

// Checks the table first through direct calls to row_values and copy_menu_entries, then end to end
// through a real window. For the window tests, open() writes day logs and a folder list to disk,
// starts a session and returns the table; headings, page cells and copy entries are then read back
// from it. The files have to be in place before the session starts, and detailed() works on the
// window that is already open. headings() sets a text mask because wxListCtrl fills in only the
// item fields that the mask asks for.
std::vector<std::string> headings(wxListCtrl* list) {
    std::vector<std::string> out;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, item);
        out.push_back(item.GetText().utf8_string());
    }
    return out;
}

}  // namespace

TEST(PcsTableLogic, ThePcColumnStandsAfterTheApplication) {
    // The last field is the PC and the title is main.cpp. The two differ, so a swap of their
    // columns would show.
    const TableRow r{"2024/01/09", "09:00:10", "Code", "main.cpp", 2.0, "code.exe", "C:\\code.exe", true, "laptop"};
    // The second argument picks the simple view, which drops the title; the third adds the PC at
    // index 3. In the detailed view below, the PC keeps index 3 and the title moves to 4.
    EXPECT_EQ(row_values(r, true, true),
              (std::vector<std::string>{"2024/01/09", "09:00:10", "Code", "laptop", "2.0  ", "code.exe", "C:\\code.exe"}));
    EXPECT_EQ(row_values(r, false, true), (std::vector<std::string>{"2024/01/09", "09:00:10", "Code", "laptop", "main.cpp",
                                                                    "2.0  ", "code.exe", "C:\\code.exe"}));
    // The row still carries "laptop" here, so the flag alone decides whether the PC appears.
    for (bool easy : {true, false}) EXPECT_EQ(row_values(r, easy, false), shown_values(r, easy)) << easy;

    const auto values = row_values(r, false, true);
    // "P" stands in for the text of the whole table, and the final true asks for the PC entry.
    const auto entries = copy_menu_entries(false, &values, "P", true);
    // Eight cells give entries 0 to 7, the empty label takes 8, so the row copy is 9 and the table
    // copy 10.
    EXPECT_EQ(labels_of(entries), (std::vector<std::string>{"日付をコピー", "開始時刻をコピー", "アプリをコピー", "PCをコピー",
                                                            "タイトルをコピー", "時間[min]をコピー", "実行ファイルをコピー",
                                                            "パスをコピー", "", "選択行をコピー", "テーブル全体をコピー"}));
    EXPECT_EQ(entries[3].text, "laptop");
    // A row copy joins the cells with tabs, keeps the two spaces after the minutes and has no line
    // end.
    EXPECT_EQ(entries[9].text, "2024/01/09\t09:00:10\tCode\tlaptop\tmain.cpp\t2.0  \tcode.exe\tC:\\code.exe");
}

class PcsTable : public TableWindowFixture {
protected:
    // The table on a fresh session, with `listed` as the other PCs' folders. This PC:
    // code.exe at 09:00. The laptop: the same minute, then word.exe.
    TableMake& open(const std::vector<std::string>& listed) {
        write_day({2024, 1, 9}, run_of(9, 0, 1, "code.exe", "main.cpp - Code"));
        const Value laptop = day_value(concat({run_of(9, 0, 1, "code.exe", "main.cpp - Code"),
                                               run_of(9, 5, 1, "word.exe", "report.docx - Word")}));
        // The path is relative, so the laptop's folder is a sibling of the working directory. The
        // date in the file name matches the day written for this PC.
        dat_func::dat_write_bin("../laptop/20240109-log_bin", laptop);
        dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, Value(listed));
        start_session();
        return *open_table().table_timestamp;
    }
    void detailed() {
        // Setting the selector is followed by a direct call of the change handler, so the view
        // switches without waiting for an event.
        win_->tabletype->changeselect(teisu::HARD_S_TEXT);
        win_->tabletype_change(false, session_->shown());
    }
};

TEST_F(PcsTable, RowsNameTheirPcInAColumnAndInEveryCopy) {
    TableMake& t = open({"../laptop/"});
    // Stops here on failure, since the column and entry indices below count on the PC column.
    ASSERT_TRUE(t.pcs);
    EXPECT_EQ(headings(t.table),
              (std::vector<std::string>{"日付", "開始時刻", "アプリ", "PC", "時間[min]", "実行ファイル", "パス"}));
    EXPECT_EQ(t.table->GetColumnWidth(3), 120);
    // The same minute on both PCs: this PC's row first, then the laptop's. This PC is named
    // after the folder that holds its "log".
    const std::string here = std::filesystem::current_path().parent_path().filename().string();
    const std::vector<std::vector<std::string>> easy = {
        {"2024/01/09", "09:00:10", "code.exe", here, "1.0  ", "code.exe", "C:\\Apps\\code.exe"},
        {"2024/01/09", "09:00:10", "code.exe", "laptop", "1.0  ", "code.exe", "C:\\Apps\\code.exe"},
        {"2024/01/09", "09:05:10", "word.exe", "laptop", "1.0  ", "word.exe", "C:\\Apps\\word.exe"},
    };
    EXPECT_EQ(t.table->page, easy);
    // The control's own cell text is checked as well as the page data behind it.
    EXPECT_EQ(t.table->GetItemText(1, 3).utf8_string(), "laptop");

    std::string page;
    // In the whole-table copy each row ends with CR LF, unlike the single-row copy.
    for (const auto& row : easy) page += copy_line(row) + "\r\n";
    // Rows 0 and 1 differ only in the PC, so the PC cell alone proves that the copy came from the
    // selected row.
    t.table->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    auto entries = t.popupmenu_set();
    EXPECT_EQ(labels_of(entries), (std::vector<std::string>{"日付をコピー", "開始時刻をコピー", "アプリをコピー", "PCをコピー",
                                                            "時間[min]をコピー", "実行ファイルをコピー", "パスをコピー", "",
                                                            "選択行をコピー", "テーブル全体をコピー"}));
    EXPECT_EQ(entries[3].text, "laptop");
    // The simple view has seven cells, so the empty label is entry 7, the row copy 8 and the table
    // copy 9.
    EXPECT_EQ(entries[8].text, copy_line(easy[1]));
    EXPECT_EQ(entries[9].text, page);

    detailed();
    EXPECT_EQ(headings(t.table), (std::vector<std::string>{"日付", "開始時刻", "アプリ", "PC", "タイトル", "時間[min]",
                                                           "実行ファイル", "パス"}));
    ASSERT_EQ(t.table->page.size(), 3u);
    EXPECT_EQ(t.table->page[2], (std::vector<std::string>{"2024/01/09", "09:05:10", "word.exe", "laptop",
                                                          "report.docx - Word", "1.0  ", "word.exe", "C:\\Apps\\word.exe"}));
    // The same table reference is used after the switch, now with the laptop's word.exe row
    // selected.
    t.table->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    entries = t.popupmenu_set();
    // Eight cells, the empty label and the two larger copies make 11.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[3].label, "PCをコピー");
    EXPECT_EQ(entries[4].text, "report.docx - Word");
    EXPECT_EQ(entries[9].text, copy_line(t.table->page[2]));
}

// With no other PC (no list, an empty one, or only this PC's own folder listed) the table
// is the one it always was: the same columns, texts and copies.
TEST_F(PcsTable, WithoutOtherPcsTheTableIsAsBefore) {
    for (const auto& listed : {std::vector<std::string>{}, std::vector<std::string>{"../log/"}}) {
        // On the second pass win_ still holds the window of the first listing, which goes before a
        // new one is opened.
        if (win_) win_->Destroy();
        TableMake& t = open(listed);
        EXPECT_FALSE(t.pcs);
        // The simple view comes first because the table opens in it and detailed() only switches
        // one way.
        for (bool easy : {true, false}) {
            SCOPED_TRACE(easy ? "simple" : "detailed");
            if (!easy) detailed();
            std::vector<std::string> want(easy ? teisu::headlst_easy.begin() : teisu::headlst.begin(),
                                          easy ? teisu::headlst_easy.end() : teisu::headlst.end());
            EXPECT_EQ(headings(t.table), want);
            const auto& rows = easy ? t.table_items_easy : t.table_items;
            // open() writes the laptop's log in both passes, yet only this PC's row may appear
            // while that folder is not listed.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(t.table->page, std::vector<std::vector<std::string>>{shown_values(rows[0], easy)});
            t.table->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            const auto entries = t.popupmenu_set();
            // The PC argument is left out, so this compares with the menu in its default form.
            EXPECT_EQ(entries, copy_menu_entries(easy, &t.table->page[0], page_copy_text(rows, 0, 1, easy)));
            EXPECT_EQ(entries.back().text,
                      easy ? "2024/01/09\t09:00:10\tcode.exe\t1.0  \tcode.exe\tC:\\Apps\\code.exe\r\n"
                           : "2024/01/09\t09:00:10\tcode.exe\tmain.cpp - Code\t1.0  \tcode.exe\tC:\\Apps\\code.exe\r\n");
        }
    }
}
