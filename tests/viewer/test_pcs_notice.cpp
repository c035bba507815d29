// The main window names the other PCs' folders it could not read, after every build that
// met one: the first report and each rebuild.
#include "tests/viewer/settings_window_fixture.hpp"

#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The notice's text as written, without the line breaks (and the spaces broken at) that
// wrapping to the box's width put in.
std::string unwrapped(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == ' '; });
    return text;
}

// A pointer left over the main window by an earlier test raises a tip, which would count
// as a notice: it goes to the screen's corner, away from every window of the test.
void pointer_to_the_corner() {
    const wxSize screen = wxGetDisplaySize();
    wxUIActionSimulator().MouseMove(screen.x - 1, screen.y - 1);
    test_support::run_event_loop_until_idle();
}

std::vector<std::string> main_notices(wxWindow* frame) {
    std::vector<std::string> out;
    for (const auto& [text, at] : notices_of(frame)) out.push_back(unwrapped(text));
    return out;
}

}  // namespace

TEST_F(SettingsWindow, FoldersThatCannotBeReadAreNamedAfterEachBuild) {
    pointer_to_the_corner();
    std::filesystem::create_directories("../laptop");
    const struct {
        const char* what;
        Value listed;
        std::vector<std::string> notices;
    } cases[] = {
        {"no other PC", Value::array(), {}},
        {"every folder there", Value::array({"../laptop/"}), {}},
        {"one missing", Value::array({"../laptop/", "../gone/"}), {unwrapped("ほかのPCのフォルダを読めません: gone")}},
        {"two missing, in the list's order", Value::array({"../away/", "../laptop/", "../gone/"}),
         {unwrapped("ほかのPCのフォルダを読めません: away、gone")}},
        {"a file where the folder should be", Value::array({"../20240109-log_bin/"}),
         {unwrapped("ほかのPCのフォルダを読めません: 20240109-log_bin")}},
        {"named by the user", Value::array({Value::array({"../gone/", "自宅のPC"}), "../away/log/"}),
         {unwrapped("ほかのPCのフォルダを読めません: 自宅のPC、away")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, c.listed);
        std::ofstream("../20240109-log_bin") << "x";
        GUI_design& g = open_main();
        test_support::run_event_loop_until_idle();
        EXPECT_EQ(main_notices(frame_), c.notices) << "the first report";

        // Gone before the next build, which says it again.
        ASSERT_TRUE(test_support::run_events_until([&] { return notices_of(frame_).empty(); }, std::chrono::seconds(10)));
        test_support::settle(*frame_);
        g.datebtn_click(add_days(g.shown().date, -1));
        wait_idle();
        EXPECT_EQ(main_notices(frame_), c.notices) << "after a rebuild";
        if (!c.notices.empty()) {
            // Where the copy notice stands.
            const wxPoint want = frame_->ClientToScreen(wxPoint(640, 360));
            const wxPoint at = notices_of(frame_)[0].second;
            EXPECT_LE(std::abs(at.x - want.x), 2) << at.x << " " << want.x;
            EXPECT_LE(std::abs(at.y - want.y), 2) << at.y << " " << want.y;
        }

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// The notice stays long enough to read the names, and goes by itself.
TEST_F(SettingsWindow, TheUnreadableNoticeGoesByItself) {
    pointer_to_the_corner();
    dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, Value(std::vector<std::string>{"../gone/"}));
    open_main();
    ASSERT_EQ(notices_of(frame_).size(), 1u);
    test_support::run_events_until([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(notices_of(frame_).size(), 1u) << "still there after a save's notice would have gone";
    EXPECT_TRUE(test_support::run_events_until([&] { return notices_of(frame_).empty(); }, std::chrono::seconds(10)));
}

// The notice shows every name it lists, taller for many; past what fits the window's lower
// half it names the first ones and how many more. Its text lies inside the box either way.
TEST_F(SettingsWindow, TheUnreadableNoticeShowsEveryNameOrHowManyMore) {
    pointer_to_the_corner();
    const auto names = [](int n, const std::string& stem) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(10 + i));
        return out;
    };
    const struct {
        const char* what;
        std::vector<std::string> gone;
        bool all;  // every name on show
    } cases[] = {
        {"ten names", names(10, "desktop-in-the-study-"), true},
        {"sixteen long names", names(16, "a-rather-long-computer-name-number-"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Value listed = Value::array();
        for (const auto& n : c.gone) listed.push_back("../" + n + "/");
        dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, listed);
        open_main();
        test_support::run_event_loop_until_idle();

        wxPopupWindow* box = nullptr;
        wxStaticText* text = nullptr;
        for (wxWindow* child : frame_->GetChildren())
            if (auto* popup = dynamic_cast<wxPopupWindow*>(child); popup && popup->IsShown())
                for (wxWindow* inner : popup->GetChildren())
                    if (auto* label = dynamic_cast<wxStaticText*>(inner)) box = popup, text = label;
        ASSERT_TRUE(box && text);
        const std::string shown = unwrapped(text->GetLabel().utf8_string());
        std::string expected = unwrapped("ほかのPCのフォルダを読めません: ");
        std::size_t named = 0;
        for (; named < c.gone.size(); ++named) {
            const std::string next = expected + (named ? "、" : "") + c.gone[named];
            if (shown.compare(0, next.size(), next) != 0) break;
            expected = next;
        }
        if (c.all) {
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(named, c.gone.size());
        } else {
            ASSERT_GT(named, 0u);
            ASSERT_LT(named, c.gone.size());
            EXPECT_EQ(shown, expected + unwrapped("、ほか " + std::to_string(c.gone.size() - named) + " 件"));
        }
        EXPECT_GT(box->GetSize().y, 160) << "taller than a save's notice";
        EXPECT_LE(box->GetSize().y, 340);
        const wxRect inside(wxPoint(0, 0), box->GetSize());
        EXPECT_TRUE(inside.Contains(text->GetRect())) << "the text lies inside the box";

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}
