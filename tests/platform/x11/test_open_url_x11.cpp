// Opening an address in the browser on Linux: the address reaches the program as its one
// argument, untouched by any shell; what is not an address is never handed over.
#include "platform/platform.hpp"
#include "platform/x11/open_with.hpp"

#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

class OpenUrlLinux : public test_support::ScratchDir {};

TEST_F(OpenUrlLinux, TheAddressArrivesAsTheOneArgument) {
    test_support::FileManagerStandIn browser(dir_);
    const std::string marker = (dir_ / "marker").string();
    // The list mixes shell syntax, a fragment, quotes, a line break and a tab, and ends with an
    // address of 30020 characters, which must arrive without being cut.
    const std::string addresses[] = {
        "https://twitter.com/intent/tweet?hashtags=Vexmora&text=a b%0A$(touch " + marker + ")&url=",
        "file:///opt/Vexmora/manual/index.html#support",
        "https://example.org/it's \"quoted\"; touch " + marker + " `touch " + marker + "`",
        "https://example.org/line\nbreak\ttab",
        "https://example.org/" + std::string(30000, 'x'),
    };
    for (const std::string& address : addresses) {
        browser.forget();
        ASSERT_TRUE(browser.open_url(address)) << address.substr(0, 80);
        const auto argv = browser.wait_arguments();
        ASSERT_TRUE(argv) << address.substr(0, 80);
        EXPECT_EQ(*argv, std::vector<std::string>{address});
    }
    // One check after the loop is enough, since the addresses that carry a `touch` all name this
    // same marker.
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OpenUrlLinux, WhatIsNotAnAddressIsRefused) {
    test_support::FileManagerStandIn browser(dir_);
    const std::string refused[] = {"", "-rf", "--help", "/usr/bin/xterm", "relative/page.html", "C:\\x.exe",
                                   "c:/x.exe", ":no-scheme", "1http://x", std::string("https://a\0b", 11),
                                   "ht tp://x"};
    for (const std::string& text : refused) {
        // The check and the opener are tested side by side, so the two cannot come to disagree
        // about what an address is.
        EXPECT_FALSE(platform::url_has_scheme(text)) << text;
        EXPECT_FALSE(browser.open_url(text)) << text;
    }
    // Time for a wrongly started program to leave its record before the check below.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(browser.started()) << "nothing was started";
}

TEST_F(OpenUrlLinux, ABrowserThatCannotBeStartedIsReported) {
    // The failure has to come back through the return value, as no program exists that could
    // record anything.
    EXPECT_FALSE(platform::x11::open_url_with((dir_ / "no-such-browser").string(), "https://example.org/"));
}

// The desktop's opener is the xdg-open found in PATH, whatever else the environment names:
// a shipped program must not start what an inherited variable names.
TEST_F(OpenUrlLinux, TheDesktopsOpenerIsXdgOpenWhateverTheEnvironmentNames) {
    const fs::path planted = dir_ / "planted";
    const fs::path marker = dir_ / "planted-ran";
    // The planted script leaves the marker when it runs. It needs the execute permission set
    // below, or it could not start and the last check would pass without proving anything.
    test_support::spit(planted, "#!/bin/sh\n: > '" + marker.string() + "'\n");
    fs::permissions(planted, fs::perms(0755));
    // Put back on every way out, so a failed check leaves no other test a changed PATH.
    struct Environment {
        std::vector<std::string> names{"VEXMORA_BROWSER", "VEXMORA_FILE_MANAGER", "BROWSER"};
        // Read when the object is made, before PATH is changed below, so the destructor puts back
        // the value from before the test.
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        ~Environment() {
            for (const auto& name : names) test_support::unset_env(name);
            test_support::set_env("PATH", path);
        }
    } environment;
    // The test's directory goes first, so its xdg-open is found before an installed one; the old
    // PATH stays behind it for other commands.
    test_support::set_env("PATH", dir_.string() + ":" + environment.path);
    for (const auto& name : environment.names) test_support::set_env(name, planted.string());
    test_support::FileManagerStandIn xdg_open(dir_, "xdg-open");

    ASSERT_TRUE(platform::open_url("https://example.org/"));
    auto argv = xdg_open.wait_arguments();
    ASSERT_TRUE(argv) << "xdg-open did not start";
    EXPECT_EQ(*argv, std::vector<std::string>{"https://example.org/"});
    // Without this the wait below could be met by the record of the address just opened.
    xdg_open.forget();
    ASSERT_TRUE(platform::open_folder(dir_.string()));
    argv = xdg_open.wait_arguments();
    ASSERT_TRUE(argv) << "xdg-open did not start";
    EXPECT_EQ(*argv, std::vector<std::string>{dir_.string()});

    // The planted script would run beside the test, so it gets time to write its marker before the
    // absence of the marker counts.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(marker)) << "the program named by the environment ran";
}
