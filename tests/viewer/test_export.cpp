// Export and links on a real display: the capture into the clipboard with its colours,
// brand label and restoring, the copy notice, the share's text, address, wait file and
// order of steps, the link files and their defaults, the CSV save dialog.
#include "viewer/export.hpp"
#include "viewer/widget_make.hpp"

#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/process.hpp"
#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/teisu.hpp"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <wx/msw/dib.h>
#include <wx/msw/wrapwin.h>
#endif

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <future>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string slurp_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using test_support::notices_of;

// Children of the main window that show the brand label's text.
int brand_labels_in(wxWindow* window) {
    int n = 0;
    for (wxWindow* child : window->GetChildren())
        if (child->GetLabel() == "Vexmora-soft") ++n;
    return n;
}

// The picture on the clipboard as other programs paste it. On Windows the packed bitmap
// is read with the system's own calls and turned into an image by the toolkit's DIB code:
// the toolkit's clipboard reading (through OLE) finds none under Wine.
wxImage clipboard_image() {
#ifdef _WIN32
    if (!OpenClipboard(nullptr)) return {};
    wxImage image;
    if (const HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(data))) {
            if (const HBITMAP bitmap = wxDIB::ConvertToBitmap(info)) {
                image = wxDIB(bitmap).ConvertToImage();
                DeleteObject(bitmap);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return image;
#else
    wxClipboardLocker lock;
    if (!lock) return {};
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data)) return {};
    return data.GetBitmap().ConvertToImage();
#endif
}

bool pixel_is(const wxImage& image, int x, int y, const wxColour& c) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Pixels in the rectangle [x0, x1) × [y0, y1) that are not `c`.
int pixels_other_than(const wxImage& image, int x0, int y0, int x1, int y1, const wxColour& c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!pixel_is(image, x, y, c)) ++n;
    return n;
}

// A file: address back to its path (the percent escapes undone).
std::string path_of_file_url(const std::string& url) {
    const std::string head = "file://";
    if (url.rfind(head, 0) != 0) return {};
    std::string path;
    for (std::size_t i = head.size(); i < url.size(); ++i) {
        if (url[i] == '#') break;
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// What the share did, in order.
struct ShareLog {
    std::vector<std::string> steps;
    std::vector<std::string> addresses;
    std::vector<double> waits;
    std::chrono::steady_clock::time_point opened, pasted;

    ShareActions actions(bool really_open, bool really_wait) {
        ShareActions a;
        a.open = [this, really_open](const std::string& address) {
            steps.push_back("open");
            addresses.push_back(address);
            opened = std::chrono::steady_clock::now();
            return really_open ? web_jump(address) : true;
        };
        a.wait = [this, really_wait](double seconds) {
            steps.push_back("wait");
            waits.push_back(seconds);
            if (really_wait) wait_seconds(seconds);
        };
        a.paste = [this] {
            steps.push_back("paste");
            pasted = std::chrono::steady_clock::now();
        };
        return a;
    }
};

}  // namespace

// ---- Plain texts ----

TEST(ShareText, NgCharactersBecomeOneSpaceEachAndNothingElseChanges) {
    const std::pair<std::string, std::string> cases[] = {
        {"a#b%c{d}e|f\\g^h&i+j", "a b c d e f g h i j"},
        {"##", "  "},
        {"editor.exe : 12.5hr", "editor.exe : 12.5hr"},
        {"2024年01月08日 - 01月14日", "2024年01月08日 - 01月14日"},
        {"a/b?c=d;e'f\"g,h\t", "a/b?c=d;e'f\"g,h\t"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ng_word_replace(in), out) << in;
}

TEST(ShareText, WaitIsReadAsADecimalNumberAndWrittenShortest) {
    struct Case {
        std::string line;
        double seconds;
        std::string text;
    };
    const Case cases[] = {
        {"5", 5.0, "5.0"},        {"3.50", 3.5, "3.5"},     {" 2.25\t", 2.25, "2.25"}, {"0", 0.0, "0.0"},
        {"+1.5", 1.5, "1.5"},     {"1e1", 10.0, "10.0"},    {"0.1", 0.1, "0.1"},       {"7.", 7.0, "7.0"},
        {"abc", 3.5, "3.5"},      {"", 3.5, "3.5"},         {"   ", 3.5, "3.5"},       {"5 s", 3.5, "3.5"},
        {"-1", 3.5, "3.5"},       {"-0", 0.0, "0.0"},       {"inf", 3.5, "3.5"},       {"nan", 3.5, "3.5"},
        {"1e999", 3.5, "3.5"},    {"0x10", 3.5, "3.5"},     {"+-1", 3.5, "3.5"},       {"５", 3.5, "3.5"},
        // Spent on the GUI thread: a wait of more than a minute would freeze the viewer.
        {"60", 60.0, "60.0"},     {"60.5", 3.5, "3.5"},     {"86400", 3.5, "3.5"},     {"1e300", 3.5, "3.5"},
    };
    for (const Case& c : cases) {
        const ShareWait w = share_wait(c.line);
        EXPECT_EQ(w.seconds, c.seconds) << "[" << c.line << "]";
        EXPECT_EQ(w.text, c.text) << "[" << c.line << "]";
    }
}

TEST(ShareText, ShortestDecimalReadsBackAsTheSameNumber) {
    for (const double v : {0.1, 0.2 + 0.1, 1.0 / 3, 123456.789, 1e-7, 3.5, 1e20}) {
        const std::string text = shortest_decimal(v);
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(std::stod(text), v) << text;
    }
    EXPECT_EQ(shortest_decimal(0.30000000000000004), "0.30000000000000004");
}

TEST(ShareText, FileAddressEncodesWhatAnAddressCannotHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/Vexmora/Vexmora_Reader/manual/index.html", "file:///opt/Vexmora/Vexmora_Reader/manual/index.html"},
        {"/home/a b/#x%y?.html", "file:///home/a%20b/%23x%25y%3F.html"},
        {"/ユーザー/m.html", "file:///%E3%83%A6%E3%83%BC%E3%82%B6%E3%83%BC/m.html"},
        {"/a\"b'c$(d)", "file:///a%22b%27c%24%28d%29"},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(file_url(path), url);
        EXPECT_EQ(path_of_file_url(file_url(path)), path);
    }
}

class ShareFromReport : public ModelFixture {};

TEST_F(ShareFromReport, LinesAndAddressOfAReportWithQueryCharactersInNames) {
    const Date day{2024, 1, 10};
    write_day(day, concat({run_of(9, 0, 90, "a&b.exe", "t1"), run_of(11, 0, 60, "c+d.exe", "t2"),
                           run_of(12, 0, 30, "e|f.exe", "t3"), run_of(13, 0, 3, "g#h.exe", "t4")}));
    const DataSet data(day, day);
    const std::vector<std::string> expected_lines = {
        data.graph_title_jp, "- -ALL DATA- -", "a&b.exe : 1.5hr", "c+d.exe : 1.0hr", "e|f.exe : 0.5hr",
        "g#h.exe : 0.1hr", ""};
    EXPECT_EQ(share_lines(data), expected_lines);
    EXPECT_EQ(share_address("Vexmora", share_lines(data), ""),
              "https://twitter.com/intent/tweet?hashtags=Vexmora&text=" + data.graph_title_jp +
                  "%0A- -ALL DATA- -%0Aa b.exe : 1.5hr%0Ac d.exe : 1.0hr%0Ae f.exe : 0.5hr%0Ag h.exe : "
                  "0.1hr%0A&url=");
}

TEST_F(ShareFromReport, AnEmptyPeriodSharesTitleKeyAndTheEmptyLine) {
    const Date day{2024, 1, 10};
    write_day(day, run_of(9, 0, 5, "x.exe", "alpha"));
    const DataSet data(day, day, teisu::WEEK_TYPE, "beta|gamma", teisu::KEY_S_TEXT);
    EXPECT_EQ(share_lines(data), (std::vector<std::string>{data.graph_title_jp, "beta|gamma", ""}));
    EXPECT_NE(share_address("Vexmora", share_lines(data), "").find("&text=" + data.graph_title_jp + "%0Abeta gamma%0A&url="),
              std::string::npos);
}

// ---- The wait file, through the share itself ----

TEST_F(ShareFromReport, WaitFileIsReadAndRewrittenAsTheWaitInUse) {
    struct Case {
        std::optional<std::string> file;  // nothing: missing
        double seconds;
        std::string after;
    };
    const Case cases[] = {
        {std::nullopt, 3.5, "3.5"}, {"5", 5.0, "5.0"},     {"3.50\n", 3.5, "3.5"}, {"letters", 3.5, "3.5"},
        {"", 3.5, "3.5"},           {"-2", 3.5, "3.5"},    {"nan", 3.5, "3.5"},    {"0.25\nsecond line", 0.25, "0.25"},
    };
    for (const Case& c : cases) {
        fs::remove_all("../dat");
        if (c.file) {
            fs::create_directories("../dat");
            std::ofstream(teisu::DAT_TWTIME_PATH, std::ios::binary) << *c.file;
        }
        ShareLog log;
        twitter_share("Vexmora", {"line"}, "", true, log.actions(false, false));
        const std::string what = c.file ? "[" + *c.file + "]" : "missing";
        ASSERT_EQ(log.waits.size(), 1u) << what;
        EXPECT_EQ(log.waits[0], c.seconds) << what;
        EXPECT_EQ(slurp_file(teisu::DAT_TWTIME_PATH), c.after) << what;
        EXPECT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"})) << what;
    }
}

TEST_F(ShareFromReport, WithoutTheImageFlagNothingIsPasted) {
    ShareLog log;
    twitter_share("Vexmora", {"a"}, "", false, log.actions(false, false));
    EXPECT_EQ(log.steps, std::vector<std::string>{"open"});
    EXPECT_EQ(log.addresses, std::vector<std::string>{"https://twitter.com/intent/tweet?hashtags=Vexmora&text=a&url="});
}

#ifndef _WIN32
// The browser stand-in is read only by the Linux build; Windows hands addresses to the shell.
// Whatever a name or title holds reaches the browser as one argument, never a shell.
TEST_F(ShareFromReport, AnyTextReachesTheBrowserAsOneArgument) {
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    const std::string marker = (dir_ / "pwned").string();
    const std::vector<std::string> texts = {
        "it's \"quoted\", with, commas",
        "$(touch " + marker + ") `touch " + marker + "`; touch " + marker,
        "line\nbreak\r\tand\x01\x1f control",
        std::string(20000, 'w') + "長い",
        "-- --help -x",
        "a&text=evil&url=http://example.invalid/",
    };
    std::ofstream(teisu::DAT_TWTIME_PATH) << "0";
    for (const std::string& text : texts) {
        browser.forget();
        ShareLog log;
        twitter_share("Vexmora", {text, ""}, "", true, log.actions(true, false));
        ASSERT_EQ(log.addresses.size(), 1u);
        const auto argv = browser.wait_arguments();
        ASSERT_TRUE(argv) << "the browser did not start";
        EXPECT_EQ(*argv, std::vector<std::string>{log.addresses[0]});
        EXPECT_EQ(log.addresses[0], share_address("Vexmora", {text, ""}, ""));
        EXPECT_EQ(log.steps.back(), "paste");
    }
    EXPECT_FALSE(fs::exists(marker));

    // A NUL cannot travel in an argument: that address is refused, and the share still
    // pastes as it does for a browser that did not start.
    browser.forget();
    ShareLog log;
    twitter_share("Vexmora", {std::string("a\0b", 3)}, "", true, log.actions(true, false));
    EXPECT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"}));
    wxMilliSleep(300);
    EXPECT_FALSE(browser.started());
}
#endif

// ---- The main window's commands ----

class ExportWindow : public ModelFixture {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ModelFixture::SetUp();
        fs::copy(fs::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", "picture", fs::copy_options::recursive);
        write_day({2024, 1, 9}, concat({run_of(9, 0, 90, "code.exe", "main.cpp - Code"),
                                        run_of(11, 0, 45, "a&b+c.exe", "x")}));
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        gui_.reset();
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        data_.reset();
        ModelFixture::TearDown();
    }

    GUI_design& open_main() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->SetClientSize(1280, 720);
        frame_->SetBackgroundColour(wxColour(teisu::MAINBACKCOLOR));
        frame_->Show();
        data_ = std::make_unique<DataSet>(today_, today_);
        gui_ = std::make_unique<GUI_design>(*data_, frame_, [this] { return today_; });
        test_support::settle(*frame_);
        frame_->Raise();
        test_support::run_event_loop_until_idle();
        return *gui_;
    }

    void click_icon(int i) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        gui_->can_icons[static_cast<std::size_t>(i)]->GetEventHandler()->ProcessEvent(click);
    }

    // The capture region as the screen shows it now.
    wxImage region_now() {
        const wxPoint o = frame_->ClientToScreen(wxPoint(0, 0));
        return screen_read(o.x + 285, o.y + 130, o.x + 1275, o.y + 635);  // the report region
    }

    Date today_{2024, 1, 10};
    wxFrame* frame_ = nullptr;
    std::unique_ptr<DataSet> data_;
    std::unique_ptr<GUI_design> gui_;
};

TEST_F(ExportWindow, CopyPutsTheReportInCaptureColoursOnTheClipboardAndRestoresTheWindow) {
    GUI_design& g = open_main();
    const wxColour control("#067586"), back("#fafafa"), white("#ffffff");
    // Rows 20 to 29 of the region are the control bar's own frame below its inner bar.
    // The first drawing of a new window (and the removal of earlier tests' windows)
    // takes a few turns of the event loop.
    wxImage before;
    ASSERT_TRUE(test_support::run_events_until([&] {
        before = region_now();
        return before.IsOk() && pixels_other_than(before, 20, 20, 970, 30, back) == 0;
    })) << "the window shows its usual colours";

    const wxPoint origin = frame_->ClientToScreen(wxPoint(0, 0));
    click_icon(4);

    const wxImage shot = clipboard_image();
    ASSERT_TRUE(shot.IsOk()) << "no image on the clipboard";
    ASSERT_EQ(shot.GetWidth(), 990);
    ASSERT_EQ(shot.GetHeight(), 505);
    // Left of the brand label, which reaches down into these rows.
    EXPECT_EQ(pixels_other_than(shot, 20, 20, 800, 30, control), 0) << "the control bar's frame in #067586";
    EXPECT_EQ(pixels_other_than(shot, 0, 30, 15, 505, control), 0) << "the gap left of the panels in #067586";
    // The title panel spans region x 15 to 485, y 40 to 122; its texts end before x 300.
    EXPECT_EQ(pixels_other_than(shot, 300, 95, 470, 115, white), 0) << "the report panels stay white";
    // The brand label at client (1105, 133): region (820, 3); the window without it shows
    // something else there.
    const int lx = 820, ly = 3;
    EXPECT_GT(pixels_other_than(shot, lx, ly, lx + 120, ly + 20, control), 20) << "the label's text";
    int differing = 0;
    for (int y = ly; y < ly + 20; ++y)
        for (int x = lx; x < lx + 120; ++x)
            if (!pixel_is(shot, x, y, wxColour(before.GetRed(x, y), before.GetGreen(x, y), before.GetBlue(x, y))))
                ++differing;
    EXPECT_GT(differing, 20) << "the label was drawn over the window";

    EXPECT_EQ(g.middle_frame->GetBackgroundColour(), back);
    EXPECT_EQ(g.bottom_frame->GetBackgroundColour(), back);
    EXPECT_EQ(brand_labels_in(frame_), 0) << "the label is gone";
    const wxImage after = region_now();
    EXPECT_EQ(pixels_other_than(after, 20, 20, 970, 30, back), 0) << "the screen shows #fafafa again";

    const auto shown = notices_of(frame_);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "コピーしました");
    EXPECT_LE(std::abs(shown[0].second.x - (origin.x + 640)), 2) << shown[0].second.x;
    EXPECT_LE(std::abs(shown[0].second.y - (origin.y + 360)), 2) << shown[0].second.y;
}

TEST_F(ExportWindow, AClipboardThatCannotBeOpenedStillRestoresAndShowsNoNotice) {
    GUI_design& g = open_main();
    int offered = 0;
    g.clipboard_put = [&](const wxImage& image) {
        ++offered;
        EXPECT_EQ(image.GetSize(), wxSize(990, 505));
        // What the screen shows while the capture runs: the capture colours and the label.
        EXPECT_EQ(brand_labels_in(frame_), 1);
        EXPECT_EQ(g.middle_frame->GetBackgroundColour(), wxColour("#067586"));
        return false;
    };
    click_icon(4);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(g.middle_frame->GetBackgroundColour(), wxColour("#fafafa"));
    EXPECT_EQ(g.bottom_frame->GetBackgroundColour(), wxColour("#fafafa"));
    EXPECT_EQ(brand_labels_in(frame_), 0);
    EXPECT_EQ(pixels_other_than(region_now(), 20, 20, 970, 30, wxColour("#fafafa")), 0);
    test_support::run_event_loop_until_idle();
    EXPECT_TRUE(notices_of(frame_).empty());

    // The share stops as well: no browser, no keystroke.
    ShareLog log;
    g.share_actions = log.actions(false, false);
    click_icon(3);
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(log.steps.empty());
    EXPECT_FALSE(fs::exists(teisu::DAT_TWTIME_PATH));
}

#ifndef _WIN32
// The browser stand-in is read only by the Linux build; Windows hands addresses to the shell.
TEST_F(ExportWindow, ShareCapturesOpensTheComposerWaitsThenPastes) {
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    GUI_design& g = open_main();
    std::ofstream(teisu::DAT_TWTIME_PATH) << "0.3";
    ShareLog log;
    g.share_actions = log.actions(true, true);
    click_icon(3);

    EXPECT_EQ(clipboard_image().GetSize(), wxSize(990, 505)) << "the report image waits on the clipboard";
    ASSERT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"}));
    EXPECT_EQ(log.waits, std::vector<double>{0.3});
    EXPECT_GE(log.pasted - log.opened, std::chrono::milliseconds(300)) << "the paste comes after the wait";
    const std::string expected = "https://twitter.com/intent/tweet?hashtags=Vexmora&text=" + data_->graph_title_jp +
                                 "%0A- -ALL DATA- -%0Acode.exe : 1.5hr%0Aa b c.exe : 0.8hr%0A&url=";
    EXPECT_EQ(log.addresses, std::vector<std::string>{expected});
    const auto argv = browser.wait_arguments();
    ASSERT_TRUE(argv);
    EXPECT_EQ(*argv, std::vector<std::string>{expected});
    EXPECT_EQ(slurp_file(teisu::DAT_TWTIME_PATH), "0.3");
}
#endif

// A rebuild that finishes while the report is captured: the capture runs an event loop
// for the window system's messages, and the rebuild's hand-off, posted to the GUI thread,
// must wait even where that loop delivers it. The picture and the share text are the old
// report's; the new one is installed right after.
TEST_F(ExportWindow, ARebuildFinishingDuringACaptureIsInstalledAfterIt) {
    struct Case {
        const char* what;
        int icon;
    };
    for (const Case c : {Case{"copy", 4}, Case{"share", 3}}) {
        SCOPED_TRACE(c.what);
        GUI_design& g = open_main();
        const std::string old_title = g.data.graph_title_jp;
        std::promise<void> release;
        auto released = release.get_future().share();
        g.report_builder = [released](const Date& t, const Date& d, const std::string& ty, const std::string& k,
                                      const std::string& st) {
            released.wait();
            return DataSet(t, d, ty, k, st);
        };
        g.datebtn_click(add_days(g.data.date, -1));
        ASSERT_TRUE(g.process_flag);
        test_support::run_event_loop_until_idle();
        ASSERT_FALSE(wxTheApp->HasPendingEvents());

        // Once the capture has recoloured the window, the build finishes and posts its
        // hand-off (nothing else can post while this handler holds the GUI thread), and
        // the capture's loop delivers what was posted. wx 3.2 happens to keep posted
        // events back while it yields for the window system only; the program must not
        // depend on that, so the delivery is made here, inside the capture.
        bool finished = false, posted = false;
        g.middle_frame->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
            e.Skip();
            if (finished || g.middle_frame->GetBackgroundColour() != wxColour("#067586")) return;
            finished = true;
            release.set_value();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!wxTheApp->HasPendingEvents() && std::chrono::steady_clock::now() < deadline) wxMilliSleep(2);
            posted = wxTheApp->HasPendingEvents();
            wxTheApp->ProcessPendingEvents();
        });
        struct Seen {
            Date date;
            std::string period, first_row;
            bool busy = false;
        };
        std::vector<Seen> grabs;
        g.clipboard_put = [&](const wxImage&) {
            grabs.push_back({g.data.date, g.timespanlabel->GetLabel().utf8_string(),
                             g.apptime_top_labels[0]->GetLabel().utf8_string(), g.process_flag});
            return true;
        };
        ShareLog log;
        g.share_actions = log.actions(false, false);

        click_icon(c.icon);
        if (!finished) release.set_value();  // so the worker can end
        ASSERT_TRUE(finished) << "the capture painted the recoloured frame";
        ASSERT_TRUE(posted) << "the build handed over during the capture";
        ASSERT_EQ(grabs.size(), 1u);
        EXPECT_EQ(grabs[0].date, (Date{2024, 1, 8})) << "the capture grabbed the report it recoloured";
        EXPECT_EQ(grabs[0].period, "2024/01/08 - 2024/01/14");
        EXPECT_EQ(grabs[0].first_row, "code.exe");
        EXPECT_TRUE(grabs[0].busy);
        if (c.icon == 3) {
            ASSERT_EQ(log.addresses.size(), 1u);
            EXPECT_NE(log.addresses[0].find(old_title), std::string::npos) << "the text describes the picture";
            EXPECT_NE(log.addresses[0].find("code.exe"), std::string::npos);
        }
        // Installed as soon as the capture was done.
        EXPECT_FALSE(g.process_flag);
        EXPECT_EQ(g.data.date, (Date{2024, 1, 1}));
        EXPECT_EQ(g.timespanlabel->GetLabel().utf8_string(), "2024/01/01 - 2024/01/07");
        EXPECT_EQ(g.middle_frame->GetBackgroundColour(), wxColour("#fafafa"));

        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

// ---- Links ----

TEST_F(ExportWindow, LinksDefaultToTheManualAndItsSupportSection) {
    GUI_design& g = open_main();
    const std::string manual = file_url(fs::absolute("manual/index.html").lexically_normal().string());
    EXPECT_EQ(g.link_manual, manual);
    EXPECT_EQ(g.link_support1.label, "Twitterで問い合わせ");
    EXPECT_EQ(g.link_support1.address, manual + "#support");
    EXPECT_EQ(g.link_support2.label, "ホームページで問い合わせ");
    EXPECT_EQ(g.link_support2.address, manual + "#support");
    ASSERT_EQ(g.linkmenu->GetMenuItemCount(), 2u);
    EXPECT_EQ(g.linkmenu->FindItemByPosition(0)->GetItemLabelText().utf8_string(), "Twitterで問い合わせ");
    EXPECT_EQ(g.linkmenu->FindItemByPosition(1)->GetItemLabelText().utf8_string(), "ホームページで問い合わせ");
}

TEST_F(ExportWindow, LinkFilesOverrideTheDefaultsAndAShortSupportFileFallsBack) {
    struct Case {
        const char* what;
        std::optional<std::string> manual, sup1, sup2;
        std::string want_manual;  // "@": the default
        Link want1, want2;        // "@" address: the default section
    };
    const Link def1{"Twitterで問い合わせ", "@"}, def2{"ホームページで問い合わせ", "@"};
    const Case cases[] = {
        {"all given", "https://example.org/m\nignored\n", "Ask A\nhttps://example.org/a\nextra",
         "Ask B\r\nhttps://example.org/b\r\n", "https://example.org/m", {"Ask A", "https://example.org/a"},
         {"Ask B", "https://example.org/b"}},
        {"one line each", std::string(""), "Only a label\n", "https://example.org/b", "", def1, def2},
        {"empty label or address", std::nullopt, "\nhttps://example.org/a", "Label\n\n", "@", def1, def2},
        {"none", std::nullopt, std::nullopt, std::nullopt, "@", def1, def2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("set");
        fs::create_directories("set");
        if (c.manual) std::ofstream("set/linkmanual", std::ios::binary) << *c.manual;
        if (c.sup1) std::ofstream("set/linksup1", std::ios::binary) << *c.sup1;
        if (c.sup2) std::ofstream("set/linksup2", std::ios::binary) << *c.sup2;
        GUI_design& g = open_main();
        const std::string manual = file_url(fs::absolute("manual/index.html").lexically_normal().string());
        const auto resolve = [&](const std::string& a) { return a == "@" ? manual + "#support" : a; };
        EXPECT_EQ(g.link_manual, c.want_manual == "@" ? manual : c.want_manual);
        EXPECT_EQ(g.link_support1.label, c.want1.label);
        EXPECT_EQ(g.link_support1.address, resolve(c.want1.address));
        EXPECT_EQ(g.link_support2.label, c.want2.label);
        EXPECT_EQ(g.link_support2.address, resolve(c.want2.address));
        gui_.reset();
        frame_->Destroy();
        frame_ = nullptr;
        test_support::run_event_loop_until_idle();
    }
}

#ifndef _WIN32
// The browser stand-in is read only by the Linux build; Windows hands addresses to the shell.
TEST_F(ExportWindow, SupportMenuEntriesOpenTheirAddresses) {
    fs::create_directories("set");
    std::ofstream("set/linksup1") << "A\nhttps://example.org/a?x=1&y=2\n";
    std::ofstream("set/linksup2") << "B\nhttps://example.org/b c\n";
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    GUI_design& g = open_main();
    const std::pair<int, std::string> entries[] = {{0, "https://example.org/a?x=1&y=2"},
                                                   {1, "https://example.org/b c"}};
    for (const auto& [position, address] : entries) {
        browser.forget();
        wxCommandEvent choose(wxEVT_MENU, g.linkmenu->FindItemByPosition(position)->GetId());
        choose.SetEventObject(g.linkmenu.get());
        g.linkmenu->ProcessEvent(choose);
        const auto argv = browser.wait_arguments();
        ASSERT_TRUE(argv) << address;
        EXPECT_EQ(*argv, std::vector<std::string>{address});
    }
}
#endif

// ---- The CSV command ----

// What the save dialog asked.
struct SaveDialogSeen {
    std::string title, wildcard, filename;
    long style = 0;
    wxWindow* owner = nullptr;
    explicit SaveDialogSeen(wxFileDialog& d)
        : title(d.GetMessage().utf8_string()),
          wildcard(d.GetWildcard().utf8_string()),
          filename(d.GetFilename().utf8_string()),
          style(d.GetWindowStyle()),
          owner(d.GetParent()) {}
};

// Cancels every modal dialog and remembers the file dialogs among them.
class CancelDialogs : public wxModalDialogHook {
public:
    CancelDialogs() { Register(); }
    ~CancelDialogs() override { Unregister(); }
    std::vector<SaveDialogSeen> seen;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) seen.emplace_back(*file);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(ExportWindow, CsvCommandAsksWithItsDialogAndCancelWritesNothing) {
    open_main();
    CancelDialogs hook;
    click_icon(6);
    ASSERT_EQ(hook.seen.size(), 1u) << "the save dialog was shown";
    EXPECT_EQ(hook.shown, 1);
    EXPECT_EQ(hook.seen[0].title, "名前を付けて保存");
    EXPECT_EQ(hook.seen[0].wildcard, "CSV（コンマ区切り）|*.csv");
    EXPECT_EQ(hook.seen[0].filename, "report1.csv");
    EXPECT_TRUE(hook.seen[0].style & wxFD_SAVE);
    EXPECT_EQ(hook.seen[0].owner, frame_);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".csv") << "cancel writes nothing";
}

TEST_F(ExportWindow, CsvCommandWritesTheReportUnderTheChosenName) {
    GUI_design& g = open_main();
    const std::pair<std::string, std::string> answers[] = {
        {"week", "week.csv"}, {"mine.csv", "mine.csv"}, {"notes.txt", "notes.txt"}, {"dot.", "dot.csv"}};
    for (const auto& [name, written] : answers) {
        int asked = 0;
        g.save_question = [&, answer = (dir_ / name).string()](wxFileDialog& d) {
            ++asked;
            EXPECT_EQ(SaveDialogSeen(d).title, "名前を付けて保存");
            return answer;
        };
        click_icon(6);
        ASSERT_EQ(asked, 1);
        EXPECT_EQ(slurp_file(dir_ / written), report_csv(*data_)) << name;
    }
}

TEST_F(ExportWindow, ReplacingAFileIsAskedForTheNameThatIsWritten) {
    GUI_design& g = open_main();
    const std::string old_text = "kept\r\n";
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // the dialog's answers in turn ("" cancels)
        std::deque<int> box_answers;
        int questions;                   // overwrite questions asked by the command
        std::string report_csv;          // what report.csv holds afterwards ("new": the report)
        const char* other_written;       // another file the command wrote, or nullptr
    };
    const Case cases[] = {
        {"extension added, Yes", {"report"}, {wxID_YES}, 1, "new", nullptr},
        {"extension added, No, then cancel", {"report", ""}, {wxID_NO}, 1, old_text, nullptr},
        {"extension added, No, then another name", {"report", "other"}, {wxID_NO}, 1, old_text, "other.csv"},
        {"trailing dot, Yes", {"report."}, {wxID_YES}, 1, "new", nullptr},
        {"the dialog's own name: the dialog asked", {"report.csv"}, {}, 0, "new", nullptr},
        {"no such file", {"fresh"}, {}, 0, old_text, "fresh.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* stale : {"other.csv", "fresh.csv"}) fs::remove(dir_ / stale);
        std::ofstream(dir_ / "report.csv", std::ios::binary) << old_text;
        std::vector<std::string> dialog_names;  // the name in the dialog each time it shows
        std::size_t next = 0;
        g.save_question = [&](wxFileDialog& d) {
            dialog_names.push_back(d.GetFilename().utf8_string());
            return next < c.typed.size() && !c.typed[next].empty() ? (dir_ / c.typed[next++]).string() : std::string();
        };
        test_support::BoxRecorder boxes;
        boxes.answers = c.box_answers;
        click_icon(6);

        ASSERT_EQ(static_cast<int>(boxes.boxes.size()), c.questions);
        for (const auto& box : boxes.boxes) {
            EXPECT_EQ(box.message, "report.csv は既に存在します。\n上書きしますか？");
            EXPECT_EQ(box.title, "名前を付けて保存");
            EXPECT_EQ(box.owner, frame_);
        }
        EXPECT_EQ(dialog_names.size(), c.typed.size());
        // No goes back to the dialog, which then shows the name that would have been written.
        if (dialog_names.size() > 1) {
            EXPECT_EQ(dialog_names[1], "report.csv");
        }
        EXPECT_EQ(slurp_file(dir_ / "report.csv"), c.report_csv == "new" ? report_csv(*data_) : c.report_csv);
        if (c.other_written) {
            EXPECT_EQ(slurp_file(dir_ / c.other_written), report_csv(*data_));
        }
    }
}

TEST_F(ExportWindow, ACsvFileThatCannotBeWrittenEndsQuietly) {
    GUI_design& g = open_main();
    fs::create_directories(dir_ / "taken.csv");  // a folder where the file would go
    g.save_question = [&](wxFileDialog&) { return (dir_ / "taken.csv").string(); };
    CancelDialogs hook;
    click_icon(6);
    EXPECT_EQ(hook.shown, 0) << "no box follows";
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.csv"));
}

#ifndef _WIN32
// Linux only: the install runs the host's cmake, and only the Linux build reads the browser
// stand-in.
// ---- The manual of a fresh install ----

// The viewer component installed into a scratch folder, the main window built in the
// installed viewer's folder as the program starts there.
class InstalledManual : public ExportWindow {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ModelFixture::SetUp();
        install_log_ = test_support::run_capture({"cmake", "--install", VEXMORA_BINARY_DIR, "--prefix",
                                                  (dir_ / "Installed").string(), "--component", "viewer"},
                                                 std::chrono::seconds(60));
        fs::current_path(dir_ / "Installed" / "Vexmora_Reader");
    }
    std::string install_log_;
};

TEST_F(InstalledManual, TheBookIconOpensTheInstalledManualAsAFileAddress) {
    ASSERT_TRUE(fs::exists(teisu::MANUAL_PATH)) << install_log_;
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    GUI_design& g = open_main();
    click_icon(1);
    const auto argv = browser.wait_arguments();
    ASSERT_TRUE(argv) << "the browser did not start";
    ASSERT_EQ(argv->size(), 1u);
    const std::string url = argv->front();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    const fs::path manual = path_of_file_url(url);
    EXPECT_TRUE(manual.is_absolute()) << url;
    ASSERT_TRUE(fs::is_regular_file(manual)) << url;
    EXPECT_TRUE(fs::equivalent(manual, dir_ / "Installed" / "Vexmora_Reader" / "manual" / "index.html"));
    const std::string html = slurp_file(manual);
    EXPECT_NE(html.find("<title>Vexmora ユーザーマニュアル</title>"), std::string::npos);
    EXPECT_NE(html.find("id=\"support\""), std::string::npos) << "the support entries' section exists";
    EXPECT_EQ(g.link_support1.address, url + "#support");
}
#endif
