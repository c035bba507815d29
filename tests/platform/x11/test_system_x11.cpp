// Linux specifics of the platform layer that need no display: text lines, code page 932
// against glibc's one-way mappings, processes seen through /proc.
#include "platform/platform.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

// The result is compared with the whole file, so the test fixes three things: the UTF-8 bytes
// arrive unconverted, the function adds the CR LF itself, and nothing such as a byte order mark
// comes before the first line. The text holds two-, three- and four-byte sequences.
TEST(TextLineLinux, Utf8LineIsWrittenAsItIs) {
    const auto dir = test_support::make_scratch_dir("line-utf8");
    const auto path = dir / "20260102-log.txt";
    const std::string line = "09:00:00,xterm,Vexmora テスト, café 😀";
    ASSERT_TRUE(platform::append_line_system_codepage(path.string(), line));
    EXPECT_EQ(test_support::slurp(path), line + "\r\n");
    fs::remove_all(dir);
}

TEST(TextLineLinux, InvalidUtf8LineWritesNothing) {
    // Several of these would pass a lax decoder. C0 AF and E0 80 AF both carry the bits of 0x2F, a
    // plain slash, in more bytes than it needs; ED A0 80 works out to U+D800, a surrogate; F4 90
    // 80 80 works out to 0x110000, one past the last code point. E3 81 begins a three-byte
    // sequence and lacks its third byte.
    const std::pair<const char*, const char*> cases[] = {
        {"lone byte 0xFF", "09:00:00,a,\xff"},
        {"Latin-1 e acute", "09:00:00,a,caf\xe9"},
        {"overlong slash", "09:00:00,a,\xc0\xaf"},
        {"overlong three-byte", "09:00:00,a,\xe0\x80\xaf"},
        {"encoded surrogate", "09:00:00,a,\xed\xa0\x80"},
        {"past U+10FFFF", "09:00:00,a,\xf4\x90\x80\x80"},
        {"sequence cut at the end", "09:00:00,a,\xe3\x81"},
        {"stray continuation byte", "09:00:00,a,\x80x"},
    };
    const auto dir = test_support::make_scratch_dir("line-invalid");
    const auto fresh = dir / "fresh-log.txt";
    const auto existing = dir / "existing-log.txt";
    // One good line goes in first, so a rejected line that was appended in part, or that truncated
    // the file, shows up in the comparison below.
    ASSERT_TRUE(platform::append_line_system_codepage(existing.string(), "09:00:00,a,ok"));
    for (const auto& [what, line] : cases) {
        // The line has to be refused before the file is created, not just before it is written.
        // Nothing removes this file between cases, so one that creates it makes the existence
        // check fail in the later cases too.
        EXPECT_FALSE(platform::append_line_system_codepage(fresh.string(), line)) << what;
        EXPECT_FALSE(fs::exists(fresh)) << what;
        EXPECT_FALSE(platform::append_line_system_codepage(existing.string(), line)) << what;
        EXPECT_EQ(test_support::slurp(existing), "09:00:00,a,ok\r\n") << what;
    }
    fs::remove_all(dir);
}

// A code point counts as representable when its bytes decode back to it. U+301C encodes to 0x8160,
// but 0x8160 decodes to U+FF5E, so the first is false and the second true.
struct Cp932Case {
    char32_t code_point;
    bool representable;
    const char* what;
};

// glibc's CP932 table maps these one way only; Windows calls that a best fit, and a
// best fit is not a representation.
const Cp932Case one_way_cases[] = {
    {U'\u301C', false, "WAVE DASH (one way to 0x8160)"},
    {U'\uFF5E', true, "FULLWIDTH TILDE (0x8160 itself)"},
    {U'\u2212', false, "MINUS SIGN (one way to 0x817C)"},
    {U'\uFF0D', true, "FULLWIDTH HYPHEN-MINUS (0x817C itself)"},
    {U'\u00A5', false, "YEN SIGN (one way to 0x5C)"},
    {U'\\', true, "REVERSE SOLIDUS (0x5C itself)"},
    {U'\u203E', false, "OVERLINE (one way to 0x7E)"},
    {U'~', true, "TILDE (0x7E itself)"},
    {U'\u2016', false, "DOUBLE VERTICAL LINE (one way to 0x8161)"},
    {U'\u2225', true, "PARALLEL TO (0x8161 itself)"},
    {U'\u2014', false, "EM DASH (one way to 0x815C)"},
    {U'\u2015', true, "HORIZONTAL BAR (0x815C itself)"},
    {U'\u00AC', false, "NOT SIGN (one way to 0x81CA)"},
    {U'\uFFE2', true, "FULLWIDTH NOT SIGN (0x81CA itself)"},
    {U'\uE000', true, "first user-defined character (0xF040)"},
    {char32_t(0x110000), false, "past the last code point"},
    {char32_t(0xFFFFFFFF), false, "far past the last code point"},
};

TEST(Cp932Linux, OneWayMappingsAreNotRepresentable) {
    for (const auto& c : one_way_cases) {
        // Cast to unsigned, the code point prints as a hex number, 301c for WAVE DASH.
        EXPECT_EQ(platform::cp932_representable(c.code_point), c.representable)
            << c.what << " U+" << std::hex << static_cast<unsigned>(c.code_point);
    }
}

// Four threads go through the 17 entries 200 times each, 13600 queries in all, so an answer that
// depends on conversion state shared between threads has a chance to come out wrong.
TEST(Cp932Linux, ThreadsGetTheSameAnswers) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                for (const auto& c : one_way_cases) {
                    if (platform::cp932_representable(c.code_point) != c.representable) ++wrong;
                }
            }
        });
    }
    // The threads hold references to the counter, and destroying a thread that is still joinable
    // ends the program, so all are joined before the count is read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A copy of `sleep` under a name no other process has, so finding that name proves the
// walk sees other processes and reads their executables.
TEST(ProcessesLinux, AnotherProcessIsSeenByItsExecutable) {
    const std::string sleep_path = test_support::find_on_path("sleep");
    ASSERT_FALSE(sleep_path.empty()) << "no sleep on PATH";
    const auto dir = test_support::make_scratch_dir("proc");
    // The process id keeps test programs running side by side from counting each other's probe,
    // which the exact count of 1 below relies on.
    const std::string name = "vexmora_probe_" + std::to_string(::getpid());
    const auto probe = dir / name;
    fs::copy_file(fs::canonical(sleep_path), probe);
    {
        test_support::ChildProcess child({probe.string(), "30"});
        ASSERT_GT(child.pid(), 0);
        // The kernel's exe link holds a path with symlinks resolved, so the expected path is made
        // canonical in case the scratch directory lies behind one.
        EXPECT_EQ(platform::process_executable_path(static_cast<std::uint32_t>(child.pid())),
                  fs::canonical(probe).string());
        const auto names = platform::running_process_names();
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        EXPECT_EQ(std::count(names.begin(), names.end(), probe.string()), 0)
            << "names are file names, not paths";
    }
    fs::remove_all(dir);
}

TEST(ProcessesLinux, UnknownProcessHasNoPath) {
    // Above the kernel's largest pid_max, so no process can have it.
    EXPECT_EQ(platform::process_executable_path(0x7FFFFFFFu), "");
    // As a signed 32-bit process id this is -1, which must also give an empty path.
    EXPECT_EQ(platform::process_executable_path(0xFFFFFFFFu), "");
}

TEST(ProcessesLinux, ExecutablePathIsThisTestProgram) {
    EXPECT_EQ(platform::executable_path(), fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(platform::process_executable_path(static_cast<std::uint32_t>(::getpid())),
              platform::executable_path());
}


namespace {

// What happens to the program's file once the child is running from it.
enum class Afterwards { replaced, deleted, left_alone };

struct ReplacedProgramCase {
    const char* what;
    const char* suffix;  // added to the program's file name
    Afterwards afterwards;
};

}  // namespace

// A package upgrade replaces the files of running programs, and the kernel then shows them
// as "NAME (deleted)". They are still the same programs, and a running logger so treated
// must still count as running.
TEST(ProcessesLinux, ProgramWhoseFileWasReplacedKeepsItsName) {
    const std::string sleep_path = test_support::find_on_path("sleep");
    ASSERT_FALSE(sleep_path.empty()) << "no sleep on PATH";
    const ReplacedProgramCase cases[] = {
        {"replaced by a new file, as an upgrade does", "", Afterwards::replaced},
        {"deleted outright", "", Afterwards::deleted},
        {"a file whose own name ends with the kernel's mark", " (deleted)", Afterwards::left_alone},
    };
    const auto dir = test_support::make_scratch_dir("replaced");
    // The paths below are compared with what the kernel's link says, which has symlinks resolved.
    // Built from an unresolved directory, the wait for exec might never see a match.
    const auto real_dir = fs::canonical(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name =
            "vexmora_probe_" + std::to_string(::getpid()) + "_" + std::to_string(&c - cases) + c.suffix;
        const auto program = real_dir / name;
        fs::copy_file(fs::canonical(sleep_path), program);
        test_support::ChildProcess child({program.string(), "30"});
        ASSERT_GT(child.pid(), 0);
        const std::string link = "/proc/" + std::to_string(child.pid()) + "/exe";
        // Until exec the child is still this test program.
        ASSERT_TRUE(test_support::eventually([&] {
            // With an error code a failed read gives an empty path instead of throwing, so the
            // polling simply goes on.
            std::error_code ec;
            return fs::read_symlink(link, ec) == program;
        }));
        if (c.afterwards == Afterwards::replaced) {
            // The new file is renamed over the old one because a running executable cannot be
            // opened for writing. The child keeps the old file, which no longer has a name. Both
            // lie in one directory, so the rename stays within one file system.
            const auto fresh = real_dir / (name + ".new");
            fs::copy_file(fs::canonical(sleep_path), fresh);
            fs::rename(fresh, program);
        } else if (c.afterwards == Afterwards::deleted) {
            fs::remove(program);
        }
        if (c.afterwards != Afterwards::left_alone) {
            ASSERT_EQ(fs::read_symlink(link).string(), program.string() + " (deleted)")
                << "the kernel no longer marks a replaced program";
        }

        // Cutting off the mark whenever it appears would break the third case, where it belongs to
        // the name. Cutting it only if a file exists at the shorter path would break the second,
        // where none is left.
        EXPECT_EQ(platform::process_executable_path(static_cast<std::uint32_t>(child.pid())),
                  program.string());
        const auto names = platform::running_process_names();
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
        // The check is asked for the name without the kernel's mark, and one name that is running
        // gives a single 1.
        EXPECT_EQ(platform::running_processcheck({name}), std::vector<int>{1});
    }
    fs::remove_all(dir);
}
