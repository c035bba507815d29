// The share through the export window: its wait file and its order of steps, from a report.
#include "tests/viewer/export_fixture.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

namespace fs = std::filesystem;

class ShareFromReport : public ViewerFolder {};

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
        Session session = start_session({2024, 1, 10}, {2024, 1, 10});
        twitter_share(session.read_share_wait().seconds, "Vexmora", {"line"}, "", true, log.actions({}, false));
        const std::string what = c.file ? "[" + *c.file + "]" : "missing";
        ASSERT_EQ(log.waits.size(), 1u) << what;
        EXPECT_EQ(log.waits[0], c.seconds) << what;
        EXPECT_EQ(slurp_file(teisu::DAT_TWTIME_PATH), c.after) << what;
        EXPECT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"})) << what;
    }
}

TEST_F(ShareFromReport, WithoutTheImageFlagNothingIsPasted) {
    ShareLog log;
    twitter_share(3.5, "Vexmora", {"a"}, "", false, log.actions({}, false));
    EXPECT_EQ(log.steps, std::vector<std::string>{"open"});
    EXPECT_EQ(log.addresses, std::vector<std::string>{"https://twitter.com/intent/tweet?hashtags=Vexmora&text=a&url="});
}

#ifndef _WIN32
// The browser stand-in is read only by the Linux build; Windows hands addresses to the shell.
// Whatever a name or title holds reaches the browser as one argument, never a shell.
TEST_F(ShareFromReport, AnyTextReachesTheBrowserAsOneArgument) {
    test_support::FileManagerStandIn browser(dir_);
    const auto open = [&browser](const std::string& address) { return browser.open_url(address); };
    const std::string marker = (dir_ / "pwned").string();
    const std::vector<std::string> texts = {
        "it's \"quoted\", with, commas",
        "$(touch " + marker + ") `touch " + marker + "`; touch " + marker,
        "line\nbreak\r\tand\x01\x1f control",
        std::string(20000, 'w') + "長い",
        "-- --help -x",
        "a&text=evil&url=http://example.invalid/",
        // What bends a browser's command line when the address is quoted into it.
        "\"<b>\" -url \"x\"\t%1\r\n",
    };
    // Between "&text=" and "&url=": only unreserved characters and %XX.
    const auto encoded_text = [](const std::string& address) {
        const auto from = address.find("&text=") + 6, to = address.rfind("&url=");
        if (from < 6 || to == std::string::npos || to < from) return false;
        for (std::size_t i = from; i < to; ++i) {
            const char c = address[i];
            if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~").find(c) != std::string_view::npos) continue;
            if (c != '%' || i + 2 >= to || !std::isxdigit(static_cast<unsigned char>(address[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(address[i + 2])))
                return false;
            i += 2;
        }
        return true;
    };
    for (const std::string& text : texts) {
        browser.forget();
        ShareLog log;
        twitter_share(0, "Vexmora", {text, ""}, "", true, log.actions(open, false));
        ASSERT_EQ(log.addresses.size(), 1u);
        const auto argv = browser.wait_arguments();
        ASSERT_TRUE(argv) << "the browser did not start";
        EXPECT_EQ(*argv, std::vector<std::string>{log.addresses[0]});
        EXPECT_EQ(log.addresses[0], share_address("Vexmora", {text, ""}, ""));
        EXPECT_TRUE(encoded_text(log.addresses[0])) << log.addresses[0];
        EXPECT_EQ(log.addresses[0].find("&url="), log.addresses[0].rfind("&url=")) << "one url field";
        EXPECT_EQ(log.steps.back(), "paste");
    }
    EXPECT_FALSE(fs::exists(marker));

    // A NUL in a name travels encoded like any other byte.
    browser.forget();
    ShareLog log;
    twitter_share(0, "Vexmora", {std::string("a\0b", 3)}, "", true, log.actions(open, false));
    EXPECT_EQ(log.steps, (std::vector<std::string>{"open", "wait", "paste"}));
    const auto argv = browser.wait_arguments();
    ASSERT_TRUE(argv) << "the browser did not start";
    EXPECT_EQ(*argv, std::vector<std::string>{"https://twitter.com/intent/tweet?hashtags=Vexmora&text=a%00b&url="});

    // A raw NUL still cannot travel in an argument: such an address is refused, and the
    // share goes on as it does for a browser that did not start.
    browser.forget();
    EXPECT_FALSE(log.actions(open, false).open(std::string("https://example.invalid/a\0b", 27)));
    wxMilliSleep(300);
    EXPECT_FALSE(browser.started());
}
#endif
