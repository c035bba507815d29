// Opening an address in the browser on Linux: the address reaches the program as its one
// argument, untouched by any shell; what is not an address is never handed over.
#include "platform/platform.hpp"

#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

class OpenUrlLinux : public test_support::ScratchDir {};

TEST_F(OpenUrlLinux, TheAddressArrivesAsTheOneArgument) {
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    const std::string marker = (dir_ / "marker").string();
    const std::string addresses[] = {
        "https://twitter.com/intent/tweet?hashtags=Vexmora&text=a b%0A$(touch " + marker + ")&url=",
        "file:///opt/Vexmora/manual/index.html#support",
        "https://example.org/it's \"quoted\"; touch " + marker + " `touch " + marker + "`",
        "https://example.org/line\nbreak\ttab",
        "https://example.org/" + std::string(30000, 'x'),
    };
    for (const std::string& address : addresses) {
        browser.forget();
        ASSERT_TRUE(platform::open_url(address)) << address.substr(0, 80);
        const auto argv = browser.wait_arguments();
        ASSERT_TRUE(argv) << address.substr(0, 80);
        EXPECT_EQ(*argv, std::vector<std::string>{address});
    }
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(OpenUrlLinux, WhatIsNotAnAddressIsRefused) {
    test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
    const std::string refused[] = {"", "-rf", "--help", "/usr/bin/xterm", "relative/page.html", "C:\\x.exe",
                                   "c:/x.exe", ":no-scheme", "1http://x", std::string("https://a\0b", 11),
                                   "ht tp://x"};
    for (const std::string& text : refused) {
        EXPECT_FALSE(platform::url_has_scheme(text)) << text;
        EXPECT_FALSE(platform::open_url(text)) << text;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(browser.started()) << "nothing was started";
}

TEST_F(OpenUrlLinux, ABrowserThatCannotBeStartedIsReported) {
    platform::set_opener(platform::Opener::browser, (dir_ / "no-such-browser").string());
    EXPECT_FALSE(platform::open_url("https://example.org/"));
    platform::set_opener(platform::Opener::browser, "");
}

TEST_F(OpenUrlLinux, NoEnvironmentVariableChoosesTheProgram) {
    // A shipped program must not start whatever an inherited variable names.
    const fs::path planted = dir_ / "planted";
    const fs::path marker = dir_ / "planted-ran";
    test_support::spit(planted, "#!/bin/sh\n: > '" + marker.string() + "'\n");
    fs::permissions(planted, fs::perms(0755));
    const char* variables[] = {"VEXMORA_BROWSER", "VEXMORA_FILE_MANAGER", "BROWSER"};
    {
        test_support::FileManagerStandIn browser(dir_, platform::Opener::browser);
        for (const char* variable : variables) test_support::set_env(variable, planted.string());
        ASSERT_TRUE(platform::open_url("https://example.org/"));
        EXPECT_TRUE(browser.wait_arguments());
    }
    {
        test_support::FileManagerStandIn file_manager(dir_, platform::Opener::file_manager);
        file_manager.forget();
        for (const char* variable : variables) test_support::set_env(variable, planted.string());
        ASSERT_TRUE(platform::open_folder(dir_.string()));
        EXPECT_TRUE(file_manager.wait_arguments());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(marker)) << "the program named by the environment ran";
    for (const char* variable : variables) test_support::unset_env(variable);
}
