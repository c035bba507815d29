// Opening a folder in the file manager on Linux: the folder reaches the program as its
// one argument, untouched by any shell, and the program is left to run on its own.
#include "platform/platform.hpp"
#include "platform/x11/open_with.hpp"

#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Our own child processes (running or zombie), as /proc lists them.
std::vector<pid_t> children_of_ours() {
    std::vector<pid_t> out;
    DIR* proc = ::opendir("/proc");
    if (!proc) return out;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        // Process directories in /proc are named by pid alone, so entries such as "self" or
        // "meminfo" are passed over. It also means the std::stol below sees nothing but digits.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        // A process can end between the directory read and this open; its stat file then yields no
        // line and the entry is skipped.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...; comm may hold anything, so read after its last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        // For "42 (a) b) Z 17 ..." the scan starts after the second ')' and reads state 'Z' and
        // parent 17. The state is not tested, so a zombie counts as a child until something waits
        // for it.
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == ::getpid())
            out.push_back(static_cast<pid_t>(std::stol(name)));
    }
    ::closedir(proc);
    return out;
}

// Polls every 10 ms until no child is left. Since zombies are counted, true means each child has
// both ended and been reaped. The list is read before the clock, so even a zero limit gets one
// look.
bool no_children_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!children_of_ours().empty()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class OpenFolderLinux : public test_support::ScratchDir {};

TEST_F(OpenFolderLinux, TheFolderArrivesAsTheOneArgumentAndNothingElseRuns) {
    const fs::path marker = dir_ / "marker";
    const std::string m = marker.string();
    struct Case {
        const char* what;
        std::string folder;
        std::string expected;  // empty: the folder itself
    };
    // In the four cases that carry `touch` and the marker's path, a shell that parsed the name
    // could run the command and create the marker. The last two cases are relative names that
    // begin with a dash: they must arrive as absolute paths, which start with '/' and so cannot be
    // read as options.
    const Case cases[] = {
        {"spaces", (dir_ / "My Apps/sub dir").string(), {}},
        {"quotes", (dir_ / "it's \"quoted\"").string(), {}},
        {"command substitution", (dir_ / "x $(touch ").string() + m + ")", {}},
        {"back quotes", (dir_ / "x `touch ").string() + m + "`", {}},
        {"semicolon", (dir_ / "a; touch ").string() + m + "; b", {}},
        {"new line", (dir_ / "a\ntouch ").string() + m, {}},
        {"glob and variable", (dir_ / "* $HOME ~").string(), {}},
        {"Japanese", (dir_ / "アプリ フォルダ").string(), {}},
        {"leading dash, relative", "-rf", fs::absolute("-rf").string()},
        {"leading dash, relative with a space", "--help me", fs::absolute("--help me").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty directory, removed again at the end of the loop, so the
        // arguments recorded for one folder cannot answer for the next.
        const auto case_dir = dir_ / "run";
        fs::create_directories(case_dir);
        test_support::FileManagerStandIn stand_in(case_dir);
        ASSERT_TRUE(stand_in.open_folder(c.folder));
        const auto arguments = stand_in.wait_arguments();
        ASSERT_TRUE(arguments.has_value()) << "the stand-in never recorded its start";
        // Comparing the whole list checks the count as well as the text: "My Apps/sub dir" split
        // at its space would give two arguments and fail.
        EXPECT_EQ(*arguments, std::vector<std::string>{c.expected.empty() ? c.folder : c.expected});
        EXPECT_FALSE(fs::exists(marker)) << "a shell ran part of the folder name";
        // The started program is reaped by the platform layer, not left as a zombie.
        EXPECT_TRUE(no_children_within(std::chrono::seconds(10))) << children_of_ours().size() << " left";
        fs::remove_all(case_dir);
    }
}

TEST_F(OpenFolderLinux, FailsWhenTheFileManagerCannotBeStarted) {
    const auto not_executable = dir_ / "plain-file";
    test_support::spit(not_executable, "#!/bin/sh\nexit 0\n");
    // Three ways to fail: a path that does not exist, a file that exists but was not made
    // executable, and a bare name that a search of PATH does not find.
    const std::string programs[] = {(dir_ / "no-such-program").string(), not_executable.string(),
                                    "vexmora-no-such-program-on-path"};
    for (const auto& program : programs)
        EXPECT_FALSE(platform::x11::open_folder_with(program, dir_.string())) << program;
    // A failed start must clean up too: a child that was created but could not run the program
    // would still show up here.
    EXPECT_TRUE(no_children_within(std::chrono::seconds(10)));
}

TEST_F(OpenFolderLinux, AnEmptyFolderIsRefused) {
    test_support::FileManagerStandIn stand_in(dir_);
    EXPECT_FALSE(stand_in.open_folder(""));
    // A started program runs on its own and would record its start a little later, so the check
    // waits before it trusts that nothing ran.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(stand_in.started());
}

}  // namespace
