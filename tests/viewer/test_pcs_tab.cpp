// The settings window's tab of other PCs on a real display: the list as the file holds it,
// adding through the folder picker, removing, the reset, a save that fails, and the
// report built again with the new list, also when the change comes while a build runs.
#include "tests/viewer/settings_window_fixture.hpp"

#include "viewer/model/pcfolders.hpp"
#include "viewer/model/table_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

const char* const kSaved = "保存しました";
// The entry make_cache writes.
const std::string kCacheFile = std::string(teisu::PATH_CASH) + "/20240101_app";

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> list_items(const PcsTab& tab) {
    std::vector<std::string> out;
    for (const wxString& s : tab.list->GetStrings()) out.push_back(s.utf8_string());
    return out;
}

std::vector<std::string> notice_texts(wxWindow* window) {
    std::vector<std::string> out;
    for (const auto& [text, at] : notices_of(window)) out.push_back(text);
    return out;
}

Value stored_list() { return stored(teisu::DAT_PCFOLDERS_PATH); }

// This PC's row: by default named after the folder that holds its "log".
std::string own_row(const std::string& name = fs::current_path().parent_path().filename().string()) {
    return name + "（このPC）";
}

// The rows of a list whose PCs keep their folders' own names (none here is a generic one):
// this PC first, then each as name（folder）.
std::vector<std::string> rows_of(const std::vector<std::string>& prefixes) {
    if (prefixes.empty()) return {};
    std::vector<std::string> out{own_row()};
    for (const auto& p : prefixes) {
        const std::string folder = p.substr(0, p.size() - 1);
        out.push_back(folder.substr(folder.find_last_of("/\\") + 1) + "（" + p + "）");
    }
    return out;
}

Value list_value(const std::vector<std::string>& prefixes) { return Value(prefixes); }

// The absolute prefix of a folder beside the viewer's working directory, as the picker
// gives it back after folder_prefix.
std::string absolute_prefix(const char* name) {
    return pcfolders::folder_prefix((fs::current_path().parent_path() / name).generic_string());
}

}  // namespace

class PcsTabTest : public SettingsWindow {
protected:
    // Opens the settings window with the picker answering `answers` in turn ("" = cancel)
    // and counting how often it was asked.
    PcsTab& open_tab(std::deque<std::string> answers = {}) {
        ConfigWindow& w = open_settings();
        answers_ = std::move(answers);
        w.pcs_tab->folder_question = [this](wxDirDialog& dialog) {
            ++asked_;
            EXPECT_EQ(dialog.GetMessage().utf8_string(), "ほかのPCのログフォルダを選択");
            if (answers_.empty()) return std::string();
            std::string next = answers_.front();
            answers_.pop_front();
            return next;
        };
        return *w.pcs_tab;
    }

    // Another PC's folder with one day of its own: 60 minutes of word.exe on 2024-01-09.
    void write_other_pc(const char* name) {
        const std::string file = std::string("../") + name + "/20240109-log_bin";
        ASSERT_EQ(dat_func::dat_write_bin(file, day_value(run_of(13, 0, 60, "word.exe", "report.docx - Word"))),
                  dat_func::WriteResult::written);
    }

    std::deque<std::string> answers_;
    int asked_ = 0;
};

TEST_F(PcsTabTest, TheFourthTabShowsTheListTheFileHolds) {
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, list_value({"C:/Users/me/OneDrive/Vexmora/laptop/", "../desk\\"}));
    PcsTab& tab = open_tab();
    ConfigWindow& w = *gui_->root_config;
    ASSERT_EQ(w.nb->GetPageCount(), 4u);
    EXPECT_EQ(w.nb->GetPageText(3).utf8_string(), "ほかのPC");
    EXPECT_EQ(w.nb->GetPage(3), w.tab_pcs);
    EXPECT_EQ(list_items(tab), (std::vector<std::string>{own_row(), "laptop（C:/Users/me/OneDrive/Vexmora/laptop/）",
                                                         "desk（../desk\\）"}));
    EXPECT_EQ(tab.rename_btn->GetLabel().utf8_string(), "名前変更");
    EXPECT_EQ(tab.add_btn->GetLabel().utf8_string(), "追加");
    EXPECT_EQ(tab.delete_btn->GetLabel().utf8_string(), "削除");
    // On the page's 1 × 10 grid like the NG tab: the list's frame, then the buttons below it.
    const wxRect list_frame = tab.list->GetParent()->GetRect();
    const wxRect buttons = tab.add_btn->GetParent()->GetRect();
    EXPECT_EQ(list_frame.GetLeft(), 11);
    EXPECT_LT(list_frame.GetBottom(), buttons.GetTop());
    EXPECT_EQ(tab.list->GetRect(), wxRect(5, 5, list_frame.GetWidth() - 10, list_frame.GetHeight() - 10));
    EXPECT_LT(tab.rename_btn->GetRect().GetRight(), tab.add_btn->GetRect().GetLeft());
    EXPECT_LT(tab.add_btn->GetRect().GetRight(), tab.delete_btn->GetRect().GetLeft());
    EXPECT_EQ(tab.delete_btn->GetRect().GetRight() + 1, buttons.GetWidth() - 30);
}

TEST_F(PcsTabTest, ADamagedListShowsNoneAndIsKeptBesideWhenReplaced) {
    const struct {
        const char* what;
        Value value;
    } cases[] = {
        {"not a list", Value("../laptop/")},
        {"a prefix without a separator at its end", list_value({"../laptop"})},
        {"seventeen entries", Value(std::vector<std::string>(17, "../x/"))},
        {"an empty text", list_value({""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("../dat");
        dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, c.value);
        const std::string bytes = read_bytes(teisu::DAT_PCFOLDERS_PATH);
        PcsTab& tab = open_tab({"/srv/sync/laptop"});
        EXPECT_TRUE(list_items(tab).empty());
        EXPECT_EQ(read_bytes(teisu::DAT_PCFOLDERS_PATH), bytes) << "opening the tab writes nothing";

        press(tab.add_btn);
        wait_idle();
        EXPECT_EQ(stored_list(), list_value({"/srv/sync/laptop/"}));
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator("../dat"))
            if (e.path().filename().string().starts_with("pcfolders.dat.damaged-")) kept.push_back(read_bytes(e.path()));
        EXPECT_EQ(kept, std::vector<std::string>{bytes});

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

TEST_F(PcsTabTest, AddingStoresThePickedFolderAsAPrefixOnce) {
    const struct {
        const char* what;
        std::string picked;
        std::vector<std::string> listed;   // after the press
        std::vector<std::string> boxes;    // warnings shown
        bool notice;
    } steps[] = {
        {"a folder", "/srv/sync/laptop", {"/srv/sync/laptop/"}, {}, true},
        {"a folder given with its separator", "/srv/sync/desk/", {"/srv/sync/laptop/", "/srv/sync/desk/"}, {}, true},
        {"cancelled", "", {"/srv/sync/laptop/", "/srv/sync/desk/"}, {}, false},
        {"listed already", "/srv/sync/laptop", {"/srv/sync/laptop/", "/srv/sync/desk/"},
         {"このフォルダはすでに追加されています。"}, false},
        {"a Japanese name", "/srv/sync/ノートPC", {"/srv/sync/laptop/", "/srv/sync/desk/", "/srv/sync/ノートPC/"}, {}, true},
    };
    std::deque<std::string> answers;
    for (const auto& s : steps) answers.push_back(s.picked);
    PcsTab& tab = open_tab(answers);
    ConfigWindow& w = *gui_->root_config;
    test_support::settle(w);
    int pressed = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        make_cache();
        BoxRecorder boxes;
        press(tab.add_btn);
        wait_idle();
        ++pressed;
        EXPECT_EQ(asked_, pressed);
        EXPECT_EQ(list_items(tab), rows_of(s.listed));
        EXPECT_EQ(tab.folders(), s.listed);
        EXPECT_EQ(stored_list(), list_value(s.listed));
        EXPECT_EQ(boxes.messages(), s.boxes);
        for (const auto& b : boxes.boxes) EXPECT_EQ(b.title, "警告");
        const auto notices = notices_of(&w);
        if (s.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].first, kSaved);
            const wxPoint at = w.savemessage_place();
            EXPECT_LE(std::abs(notices[0].second.x - at.x), 2) << notices[0].second.x << " " << at.x;
            EXPECT_LE(std::abs(notices[0].second.y - at.y), 2) << notices[0].second.y << " " << at.y;
            // The year totals were summed over the old list: cleared, and written anew by
            // the report built with the new one.
            EXPECT_NE(read_bytes(kCacheFile), "x");
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(read_bytes(kCacheFile), "x") << "nothing changed, nothing cleared";
        }
        // Let this step's notice go before the next.
        test_support::run_events_until([&] { return notices_of(&w).empty(); }, std::chrono::seconds(5));
    }
}

TEST_F(PcsTabTest, NoMoreThanSixteenFolders) {
    std::vector<std::string> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back("/srv/sync/pc" + std::to_string(i) + "/");
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, list_value(sixteen));
    PcsTab& tab = open_tab({"/srv/sync/one-more"});
    BoxRecorder boxes;
    press(tab.add_btn);
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"追加できるフォルダは16個までです。"});
    EXPECT_EQ(asked_, 0) << "the picker is not shown";
    EXPECT_EQ(stored_list(), list_value(sixteen));
    EXPECT_EQ(list_items(tab).size(), 17u) << "this PC and sixteen others";
}

TEST_F(PcsTabTest, RemovingTheSelectedFolder) {
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, list_value({"/a/", "/b/", "/c/"}));
    PcsTab& tab = open_tab();
    ConfigWindow& w = *gui_->root_config;
    BoxRecorder boxes;
    press(tab.delete_btn);
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"削除する項目が選択されていません。"});
    EXPECT_EQ(stored_list(), list_value({"/a/", "/b/", "/c/"}));
    EXPECT_TRUE(notices_of(&w).empty());

    // This PC's row stays.
    boxes.boxes.clear();
    tab.list->SetSelection(0);
    press(tab.delete_btn);
    EXPECT_EQ(boxes.messages(), std::vector<std::string>{"このPCは削除できません。"});
    EXPECT_EQ(stored_list(), list_value({"/a/", "/b/", "/c/"}));

    boxes.boxes.clear();
    tab.list->SetSelection(2);
    press(tab.delete_btn);
    wait_idle();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(stored_list(), list_value({"/a/", "/c/"}));
    EXPECT_EQ(list_items(tab), (std::vector<std::string>{own_row(), "a（/a/）", "c（/c/）"}));
    EXPECT_EQ(notice_texts(&w), std::vector<std::string>{kSaved});
    // The emptied list is stored as an empty list, and this PC's row goes with the last.
    for (int i = 0; i < 2; ++i) {
        tab.list->SetSelection(1);
        press(tab.delete_btn);
        wait_idle();
    }
    EXPECT_EQ(stored_list(), Value::array());
    EXPECT_TRUE(list_items(tab).empty());
}

TEST_F(PcsTabTest, ASaveThatFailsWarnsAndKeepsTheListAsStored) {
    const struct {
        const char* what;
        std::function<void()> break_it;
    } cases[] = {
        // The data folder cannot be made.
        {"dat is a file", [] { std::ofstream("../dat") << "x"; }},
        // The folder is there, the file cannot be replaced.
        {"the file is a folder", [] { fs::create_directories(teisu::DAT_PCFOLDERS_PATH); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("../dat");
        c.break_it();
        PcsTab& tab = open_tab({"/srv/sync/laptop"});
        ConfigWindow& w = *gui_->root_config;
        BoxRecorder boxes;
        press(tab.add_btn);
        EXPECT_EQ(boxes.messages(), std::vector<std::string>{"設定を保存できませんでした。"});
        EXPECT_EQ(boxes.titles(), std::vector<std::string>{"警告"});
        EXPECT_TRUE(list_items(tab).empty());
        EXPECT_TRUE(notices_of(&w).empty());
        EXPECT_FALSE(gui_->process_flag) << "nothing changed: no rebuild";

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
        fs::remove_all("../dat");
    }
}

TEST_F(PcsTabTest, TheResetEmptiesTheList) {
    write_other_pc("laptop");
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, list_value({"../laptop/", "/srv/sync/desk/"}));
    PcsTab& tab = open_tab();
    ConfigWindow& w = *gui_->root_config;
    ASSERT_DOUBLE_EQ(gui_->shown().total, 1.5) << "30 minutes here, 60 on the laptop";
    BoxRecorder boxes;
    boxes.answers = {wxID_YES};
    press(w.other_btns[2]);
    EXPECT_EQ(boxes.messages().back(), "設定を初期化しました。");
    EXPECT_EQ(stored_list(), Value::array());
    EXPECT_TRUE(list_items(tab).empty());
    wait_idle();
    EXPECT_DOUBLE_EQ(gui_->shown().total, 0.5) << "the report on show counts this PC alone";

    // No: nothing changes.
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, list_value({"../laptop/"}));
    boxes.answers = {wxID_NO};
    press(w.other_btns[2]);
    EXPECT_EQ(stored_list(), list_value({"../laptop/"}));
}

TEST_F(PcsTabTest, TheReportOnShowIsBuiltAgainWithTheNewList) {
    write_other_pc("laptop");
    PcsTab& tab = open_tab({absolute_prefix("laptop"), absolute_prefix("gone")});
    ASSERT_DOUBLE_EQ(gui_->shown().total, 0.5);
    gui_->table_window_open();
    ASSERT_TRUE(gui_->root_table);

    press(tab.add_btn);
    wait_idle();
    EXPECT_DOUBLE_EQ(gui_->shown().total, 1.5);
    EXPECT_EQ(gui_->total_low_label->GetLabel().utf8_string(), "1.5 hr");
    EXPECT_TRUE(gui_->shown().unreadable_pcs.empty());
    EXPECT_TRUE(gui_->root_table->table_timestamp->pcs) << "the open table shows the rows' PCs";

    press(tab.add_btn);  // a folder that is not there
    wait_idle();
    EXPECT_DOUBLE_EQ(gui_->shown().total, 1.5);
    EXPECT_EQ(gui_->shown().unreadable_pcs, std::vector<std::string>{"gone"});

    tab.list->SetSelection(1);
    press(tab.delete_btn);
    wait_idle();
    EXPECT_DOUBLE_EQ(gui_->shown().total, 0.5);
    EXPECT_EQ(gui_->shown().unreadable_pcs, std::vector<std::string>{"gone"});
}

// A change of the list while a rebuild runs: that build read the old list, so the report
// that ends up on show is built again with the new one, for the request the user made.
TEST_F(PcsTabTest, AListChangedDuringARebuildSurvivesIt) {
    write_other_pc("laptop");
    PcsTab& tab = open_tab({absolute_prefix("laptop")});
    GUI_design& g = *gui_;
    std::promise<void> loaded, release;
    auto released = release.get_future().share();
    std::atomic<int> builds{0};
    services_.report_builder = [&](const Date& t, const DataRoot& root, const ReportRequest& r, const Settings& s,
                                   const std::atomic<bool>*) {
        DataSet built(t, root, r, s);  // counts with the list it was given
        if (builds++ == 0) {
            loaded.set_value();
            released.wait();
        }
        return built;
    };
    g.scalebtn_click(SpanType::month);
    loaded.get_future().wait();
    press(tab.add_btn);
    EXPECT_TRUE(g.process_flag) << "the running build hands over first";
    release.set_value();
    wait_idle();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(g.shown().type, SpanType::month) << "the request the user made";
    EXPECT_EQ(g.wmys->selected, teisu::MONTH_TYPE);
    EXPECT_DOUBLE_EQ(g.shown().total, 1.5) << "built with the laptop's folder";
}

TEST_F(PcsTabTest, ThisPcsOwnFolderOrOneListedUnderAnotherNameIsRefused) {
    const fs::path parent = fs::current_path().parent_path();
    fs::create_directories(parent / "log");
    write_other_pc("laptop");
#ifdef _WIN32
    // Windows spells one folder in any case; a link would need a privilege a user lacks.
    const fs::path mine = parent / "LOG", laptop_link = parent / "Laptop";
#else
    fs::create_directory_symlink(parent / "log", parent / "mine");
    fs::create_directory_symlink(parent / "laptop", parent / "laptop-link");
    const fs::path mine = parent / "mine", laptop_link = parent / "laptop-link";
#endif
    const std::vector<std::string> listed{absolute_prefix("laptop")};
    const char* const own = "このフォルダはこのPCのログフォルダです。";
    const char* const already = "このフォルダはすでに追加されています。";
    const struct {
        const char* what;
        std::string picked;
        const char* box;
    } steps[] = {
        {"this PC's folder", (parent / "log").string(), own},
        {"this PC's folder under another name", mine.string(), own},
        {"the laptop under another name", laptop_link.string(), already},
        {"the laptop spelt another way", (parent / "Vexmora_Reader" / ".." / "laptop").string(), already},
    };
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, listed));
    std::deque<std::string> answers;
    for (const auto& s : steps) answers.push_back(s.picked);
    PcsTab& tab = open_tab(answers);
    test_support::settle(*gui_->root_config);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        tab.list->SetSelection(wxNOT_FOUND);
        BoxRecorder boxes;
        press(tab.add_btn);
        wait_idle();
        EXPECT_EQ(boxes.messages(), std::vector<std::string>{s.box});
        EXPECT_EQ(boxes.titles(), std::vector<std::string>{"警告"});
        EXPECT_EQ(tab.folders(), listed);
        EXPECT_EQ(stored_list(), list_value(listed));
        // A folder listed already is shown selected.
        EXPECT_EQ(tab.list->GetSelection(), s.box == already ? 1 : wxNOT_FOUND);
    }
}

// Each PC is renamed from its row, this one included: the name is stored beside its
// folder (this PC's in a file of its own), the rows, the table and the notice use it, and
// the cache stays, as no figure changes. A name the table could not tell apart, or one that
// cannot be stored, is refused; the empty text gives the folder's name back.
TEST_F(PcsTabTest, EachPcIsRenamedThisOneIncluded) {
    write_other_pc("laptop");
    const std::string laptop = absolute_prefix("laptop"), desk = "../desk/";  // the desk is not there
    ASSERT_TRUE(pcfolders::write_pcfolders(root_, {laptop, desk}));
    PcsTab& tab = open_tab();
    ConfigWindow& w = *gui_->root_config;
    std::vector<std::string> offered;  // what each name box held when it opened
    std::deque<std::optional<std::string>> names;
    tab.name_question = [&](wxTextEntryDialog& dialog) -> std::optional<std::string> {
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "PCの名前");
        offered.push_back(dialog.GetValue().utf8_string());
        auto next = names.front();
        names.pop_front();
        return next;
    };
    const auto table_pcs = [&] {
        std::set<std::string> pcs;
        for (const auto& row : tabledata_calk(gui_->shown().tabledata)) pcs.insert(row.pc);
        return pcs;
    };
    const std::string here = fs::current_path().parent_path().filename().string();
    ASSERT_EQ(table_pcs(), (std::set<std::string>{here, "laptop"}));
    ASSERT_EQ(gui_->shown().unreadable_pcs, std::vector<std::string>{"desk"});

    const struct {
        const char* what;
        int row;  // selected; wxNOT_FOUND: none
        std::optional<std::string> answer;
        const char* offered;  // nullptr: no box
        std::vector<std::string> warnings;
        std::vector<std::string> rows;
        Value stored;
        std::string own;  // pcname.dat
    } steps[] = {
        {"the laptop", 1, "ノートPC", "laptop", {},
         {own_row(), "ノートPC（" + laptop + "）", "desk（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), desk}), ""},
        {"this PC, spaces around dropped", 0, "  仕事用 ", here.c_str(), {},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "desk（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), desk}), "仕事用"},
        {"the desk", 2, "自宅", "desk", {},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "自宅（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), Value::array({desk, "自宅"})}), "仕事用"},
        {"a name another PC has", 2, "仕事用", "自宅", {"この名前はほかのPCに使われています。"},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "自宅（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), Value::array({desk, "自宅"})}), "仕事用"},
        {"a line break", 1, "a\nb", "ノートPC", {"この名前は使えません。改行などを含まない、短い名前にしてください。"},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "自宅（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), Value::array({desk, "自宅"})}), "仕事用"},
        {"cancelled", 1, std::nullopt, "ノートPC", {},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "自宅（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), Value::array({desk, "自宅"})}), "仕事用"},
        {"nothing selected", wxNOT_FOUND, std::nullopt, nullptr, {"項目が選択されていません。"},
         {own_row("仕事用"), "ノートPC（" + laptop + "）", "自宅（../desk/）"},
         Value::array({Value::array({laptop, "ノートPC"}), Value::array({desk, "自宅"})}), "仕事用"},
        {"the laptop's name emptied", 1, "", "ノートPC", {},
         {own_row("仕事用"), "laptop（" + laptop + "）", "自宅（../desk/）"},
         Value::array({laptop, Value::array({desk, "自宅"})}), "仕事用"},
    };
    // An entry of a year no build here reads: only a clearing would remove it.
    const std::string kept = std::string(teisu::PATH_CASH) + "/20230101_app";
    fs::create_directories(teisu::PATH_CASH);
    std::ofstream(kept) << "x";
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        offered.clear();
        if (s.offered) names.push_back(s.answer);
        tab.list->SetSelection(s.row);
        BoxRecorder boxes;
        press(tab.rename_btn);
        wait_idle();
        EXPECT_EQ(offered, s.offered ? std::vector<std::string>{s.offered} : std::vector<std::string>{});
        EXPECT_EQ(boxes.messages(), s.warnings);
        EXPECT_EQ(list_items(tab), s.rows);
        EXPECT_EQ(stored_list(), s.stored);
        EXPECT_EQ(pcfolders::read_own_name(root_), s.own);
        EXPECT_EQ(read_bytes(kept), "x") << "a name changes no figure";
        test_support::run_events_until([&] { return notices_of(&w).empty(); }, std::chrono::seconds(5));
    }
    // The report on show was built again with the names.
    const std::string own = "仕事用";
    EXPECT_EQ(table_pcs(), (std::set<std::string>{own, "laptop"}));
    EXPECT_EQ(gui_->shown().unreadable_pcs, std::vector<std::string>{"自宅"});
    EXPECT_DOUBLE_EQ(gui_->shown().total, 1.5);
}
