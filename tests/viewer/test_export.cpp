// The main window's picture commands on a real display: the capture into the clipboard
// with its colours, brand label and restoring, the copy notice, the share's steps around
// the capture; and the link files with their defaults.
#include "tests/viewer/export_fixture.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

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
    click_icon(Icon::copy);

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
    services_.clipboard_put = [&](const wxImage& image) {
        ++offered;
        EXPECT_EQ(image.GetSize(), wxSize(990, 505));
        // What the screen shows while the capture runs: the capture colours and the label.
        EXPECT_EQ(brand_labels_in(frame_), 1);
        EXPECT_EQ(g.middle_frame->GetBackgroundColour(), wxColour("#067586"));
        return false;
    };
    click_icon(Icon::copy);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(g.middle_frame->GetBackgroundColour(), wxColour("#fafafa"));
    EXPECT_EQ(g.bottom_frame->GetBackgroundColour(), wxColour("#fafafa"));
    EXPECT_EQ(brand_labels_in(frame_), 0);
    EXPECT_EQ(pixels_other_than(region_now(), 20, 20, 970, 30, wxColour("#fafafa")), 0);
    test_support::run_event_loop_until_idle();
    EXPECT_TRUE(notices_of(frame_).empty());

    // The share stops as well: no browser, no keystroke.
    ShareLog log;
    services_.share_actions = log.actions({}, false);
    click_icon(Icon::twitter);
    EXPECT_EQ(offered, 2);
    EXPECT_TRUE(log.steps.empty());
    EXPECT_FALSE(fs::exists(teisu::DAT_TWTIME_PATH));
}

#ifndef _WIN32
// The browser stand-in is read only by the Linux build; Windows hands addresses to the shell.
TEST_F(ExportWindow, ShareCapturesOpensTheComposerWaitsThenPastes) {
    test_support::FileManagerStandIn browser(dir_);
    open_main();
    std::ofstream(teisu::DAT_TWTIME_PATH) << "0.3";
    ShareLog log;
    services_.share_actions = log.actions([&browser](const std::string& address) { return browser.open_url(address); }, true);
    click_icon(Icon::twitter);

    EXPECT_EQ(clipboard_image().GetSize(), wxSize(990, 505)) << "the report image waits on the clipboard";
    ASSERT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"}));
    EXPECT_EQ(log.waits, std::vector<double>{0.3});
    EXPECT_GE(log.pasted - log.opened, std::chrono::milliseconds(300)) << "the paste comes after the wait";
    const std::string expected = "https://twitter.com/intent/tweet?hashtags=Vexmora&text=" +
                                 query_encode(shown().graph_title_jp) +
                                 "%0A-%20-ALL%20DATA-%20-%0Acode.exe%20%3A%201.5hr%0Aa%20b%20c.exe%20%3A%200.8hr%0A&url=";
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
        Icon icon;
    };
    for (const Case c : {Case{"copy", Icon::copy}, Case{"share", Icon::twitter}}) {
        SCOPED_TRACE(c.what);
        GUI_design& g = open_main();
        const std::string old_title = g.shown().graph_title_jp;
        std::promise<void> release;
        auto released = release.get_future().share();
        services_.report_builder = [released](const Date& t, const DataRoot& root, const ReportRequest& r,
                                              const Settings& s, const std::atomic<bool>*) {
            released.wait();
            return DataSet(t, root, r, s);
        };
        g.datebtn_click(add_days(g.shown().date, -1));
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
        services_.clipboard_put = [&](const wxImage&) {
            grabs.push_back({g.shown().date, g.timespanlabel->GetLabel().utf8_string(),
                             g.apptime_top_labels[0]->GetLabel().utf8_string(), g.process_flag});
            return true;
        };
        ShareLog log;
        services_.share_actions = log.actions({}, false);

        click_icon(c.icon);
        if (!finished) release.set_value();  // so the worker can end
        ASSERT_TRUE(finished) << "the capture painted the recoloured frame";
        ASSERT_TRUE(posted) << "the build handed over during the capture";
        ASSERT_EQ(grabs.size(), 1u);
        EXPECT_EQ(grabs[0].date, (Date{2024, 1, 8})) << "the capture grabbed the report it recoloured";
        EXPECT_EQ(grabs[0].period, "2024/01/08 - 2024/01/14");
        EXPECT_EQ(grabs[0].first_row, "code.exe");
        EXPECT_TRUE(grabs[0].busy);
        if (c.icon == Icon::twitter) {
            ASSERT_EQ(log.addresses.size(), 1u);
            EXPECT_NE(log.addresses[0].find(query_encode(old_title)), std::string::npos) << "the text describes the picture";
            EXPECT_NE(log.addresses[0].find("code.exe"), std::string::npos);
        }
        // Installed as soon as the capture was done.
        EXPECT_FALSE(g.process_flag);
        EXPECT_EQ(g.shown().date, (Date{2024, 1, 1}));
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
    test_support::FileManagerStandIn browser(dir_);
    services_.opener.address = [&browser](const std::string& address) { return browser.open_url(address); };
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
