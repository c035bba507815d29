// A program of ours started from its folder, the way the viewer starts the logger.
#include "platform/platform.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
const char* const PROBE = "cwd_probe.exe";
#else
const char* const PROBE = "cwd_probe";
#endif

std::string utf8_of(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

class StartProgram : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        probe_ = fs::path(platform::executable_path()).parent_path() / PROBE;
        ASSERT_TRUE(fs::exists(probe_)) << probe_;
    }
    fs::path probe_;
};

}  // namespace

TEST_F(StartProgram, RunsInTheFolderGivenWhateverItsNameHolds) {
    // A space and Japanese in the name: one argument on Windows' command line too.
    for (const char* name : {"plain", "with space", "記録 フォルダ"}) {
        const fs::path folder = dir_ / fs::u8path(name);
        fs::create_directories(folder);
        ASSERT_TRUE(platform::start_program(utf8_of(probe_), utf8_of(folder))) << name;
        const fs::path said = folder / "started.txt";
        ASSERT_TRUE(test_support::eventually([&] { return fs::exists(said); })) << name;
        EXPECT_TRUE(fs::equivalent(fs::u8path(test_support::slurp(said)), folder)) << name;
    }
}

TEST_F(StartProgram, RefusesWhatCannotRun) {
    const std::string folder = utf8_of(dir_);
    EXPECT_FALSE(platform::start_program(utf8_of(dir_ / "missing-program"), folder));
    EXPECT_FALSE(platform::start_program(utf8_of(probe_), utf8_of(dir_ / "missing-folder")));
    EXPECT_FALSE(platform::start_program("", folder));
    EXPECT_FALSE(platform::start_program(utf8_of(probe_), ""));
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder" / "started.txt"));
}
