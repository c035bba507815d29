// A full disk or a read-only log folder while logging: the sampler keeps running, keeps
// every sample in memory, and the first write after the fault holds them all. Only the
// text lines of the failed minutes are lost.
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_child.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace logger_child;

namespace {

// Each fault is set up and cleared inside the child, from its working directory
// Vexmora_Logging; true when it took hold.
struct Fault {
    const char* what;
    bool (*begin)();
    bool (*end)();
};

rlimit saved_file_size_limit;

// The process may write no byte past `limit` in any file. SIGXFSZ is ignored so that
// the write returns EFBIG, as on a full disk, instead of ending the logger.
bool limit_file_size(rlim_t limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    if (::getrlimit(RLIMIT_FSIZE, &saved_file_size_limit) != 0) return false;
    rlimit limited = saved_file_size_limit;
    limited.rlim_cur = limit;
    return ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}
bool lift_file_size_limit() { return ::setrlimit(RLIMIT_FSIZE, &saved_file_size_limit) == 0; }

bool disk_full() { return limit_file_size(1); }
// The next text line only partly fits: a line must still never be left half written.
bool disk_full_inside_the_next_line() {
    std::error_code ec;
    const auto size = fs::file_size(fs::path("../log") / TEXT_FILE, ec);
    return !ec && limit_file_size(size + 5);
}

// Root writes through mode bits, so as root the child also gives up its effective user
// (the saved one stays root and takes it back afterwards): the folder then refuses the
// temporary file and the rename, and the text file refuses the append, as on a folder
// that was made read-only.
bool was_root = false;
bool log_folder_read_only() {
    std::error_code ec;
    fs::permissions("../log", fs::perms(0555), ec);
    if (ec) return false;
    fs::permissions(fs::path("../log") / TEXT_FILE, fs::perms(0444), ec);
    if (ec) return false;
    // The day file is the user's alone (0600); the user the child becomes must still read
    // it, as its owner would.
    fs::permissions(fs::path("../log") / DAY_FILE, fs::perms(0444), ec);
    if (ec) return false;
    was_root = ::geteuid() == 0;
    return !was_root || ::seteuid(65534) == 0;
}
bool log_folder_writable_again() {
    if (was_root && ::seteuid(0) != 0) return false;
    std::error_code ec;
    fs::permissions("../log", fs::perms(0755), ec);
    fs::permissions(fs::path("../log") / TEXT_FILE, fs::perms(0644), ec);
    if (ec) return false;
    fs::permissions(fs::path("../log") / DAY_FILE, fs::perms(0600), ec);
    return !ec;
}

const Fault FAULTS[] = {
    {"disk full", disk_full, lift_file_size_limit},
    {"disk full inside the next text line", disk_full_inside_the_next_line, lift_file_size_limit},
    {"read-only log folder", log_folder_read_only, log_folder_writable_again},
};

constexpr long FAULTY_MINUTES = 5;

// What the child saw after one sample.
struct Tick {
    long written;     // loopwin's result
    long on_disk;     // samples in the binary day file
    long in_memory;   // samples in the sampler's day
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start) + " (no line end)");
    return lines;
}

}  // namespace

class WriteFaults : public test_support::ScratchDir {};

TEST_F(WriteFaults, SamplesOfTheFaultyMinutesReachTheDayFileWithTheNextWrite) {
    for (const Fault& fault : FAULTS) {
        SCOPED_TRACE(fault.what);
        const fs::path root = dir_ / fault.what;
        fs::create_directories(root / "Vexmora_Logging");

        // One good minute, the faulty minutes, one minute after the fault has cleared.
        Child child([&root, &fault](int to_parent) {
            if (::chdir((root / "Vexmora_Logging").c_str()) != 0) return 3;
            long n = 0;
            LogWindow log = make_sampler(n, [&n] { return "minute " + std::to_string(n / 60); });
            auto tick = [&] {
                n += 60;
                const bool written = log.loopwin();
                send_long(to_parent, written);
                send_long(to_parent, static_cast<long>(calklib::read_binaryfile("../log/" + std::string(DAY_FILE)).size()));
                send_long(to_parent, static_cast<long>(log.logdata_b2.size()));
            };
            tick();
            if (!fault.begin()) return 4;
            for (long i = 0; i < FAULTY_MINUTES; ++i) tick();
            if (!fault.end()) return 5;
            tick();
            return 0;
        });
        ASSERT_TRUE(child.started());
        std::vector<Tick> ticks;
        for (;;) {
            const auto written = receive_long(child.from_child);
            const auto on_disk = receive_long(child.from_child);
            const auto in_memory = receive_long(child.from_child);
            if (!written || !on_disk || !in_memory) break;
            ticks.push_back({*written, *on_disk, *in_memory});
        }
        // The logger keeps running through the fault and ends normally.
        ASSERT_EQ(child.wait(), 0);
        ASSERT_EQ(ticks.size(), static_cast<std::size_t>(FAULTY_MINUTES + 2));

        EXPECT_EQ(ticks.front().written, 1);
        EXPECT_EQ(ticks.front().on_disk, 1);
        for (long i = 1; i <= FAULTY_MINUTES; ++i) {
            EXPECT_EQ(ticks[i].written, 0) << "minute " << i + 1;
            EXPECT_EQ(ticks[i].on_disk, 1) << "minute " << i + 1;
            EXPECT_EQ(ticks[i].in_memory, i + 1) << "minute " << i + 1;
        }
        EXPECT_EQ(ticks.back().written, 1);
        EXPECT_EQ(ticks.back().on_disk, FAULTY_MINUTES + 2);

        const Value day = calklib::read_binaryfile((root / "log" / DAY_FILE).string());
        std::vector<std::string> stamps, titles;
        for (const auto& [stamp, record] : day.items()) {
            stamps.push_back(stamp);
            titles.push_back(record["title"]);
        }
        EXPECT_EQ(stamps, (std::vector<std::string>{"00:01:00", "00:02:00", "00:03:00", "00:04:00", "00:05:00",
                                                    "00:06:00", "00:07:00"}));
        EXPECT_EQ(titles, (std::vector<std::string>{"minute 1", "minute 2", "minute 3", "minute 4", "minute 5",
                                                    "minute 6", "minute 7"}));
        // The text file lost the faulty minutes' lines, and only those, each one whole.
        EXPECT_EQ(lines_of(test_support::slurp(root / "log" / TEXT_FILE)),
                  (std::vector<std::string>{"00:01:00,ed,minute 1", "00:07:00,ed,minute 7"}));
        // Nothing was left behind by the failed rewrites.
        for (const auto& entry : fs::directory_iterator(root / "log"))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

// The log folder's flush failing after renames that landed (a share or a disk that reports
// errors late): the minutes are in the file, so nothing is written twice and nothing is
// kept aside, but a flush that keeps failing is reported as a failure from its third write
// in a row on, until a write's flush goes well. strace fails the flushes of the log
// folder, and only those (-P keeps every other file's flush out of the count).
TEST_F(WriteFaults, AFolderFlushThatKeepsFailingIsReportedUntilOneGoesWell) {
    const std::string strace = test_support::find_on_path("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
    const struct {
        const char* what;
        const char* failing;  // strace's "when" for the folder's flushes
        const char* ticks;
    } cases[] = {
        {"once", "1", "1\n1\n1\n1\n1\n"},
        {"twice in a row", "1..2", "1\n1\n1\n1\n1\n"},
        {"three times, then well", "1..3", "1\n1\n0\n1\n1\n"},
        {"every time", "1+", "1\n1\n0\n0\n0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = dir_ / "case";
        fs::remove_all(root);
        fs::create_directories(root / "Vexmora_Logging");
        fs::create_directories(root / "log");
        const std::string trace = (dir_ / "trace.txt").string();
        const pid_t pid = test_support::spawn(
            {strace, "-f", "-o", trace, "-P", (root / "log").string(), "-e", "trace=fsync,fdatasync", "-e",
             std::string("inject=fsync:error=EIO:when=") + c.failing, SAMPLER_TICKS_PROBE, "5"},
            (root / "Vexmora_Logging").string(), {no_leak_check});
        ASSERT_GT(pid, 0);
        const auto code = test_support::wait_exit(pid, std::chrono::seconds(60));
        if (!code) test_support::kill_group(pid);
        const std::string all = test_support::slurp(trace);
        ASSERT_NE(all.find("(INJECTED)"), std::string::npos) << "no flush of the folder failed:\n" << all;
        ASSERT_EQ(code, 0) << all;
        EXPECT_EQ(test_support::slurp(root / "Vexmora_Logging" / "ticks.txt"), c.ticks) << all;
        // Every minute is in the file once; nothing was kept aside, nothing left behind.
        const Value day = calklib::read_binaryfile((root / "log" / "20261216-log_bin").string());
        std::vector<std::string> stamps;
        for (const auto& [stamp, record] : day.items()) stamps.push_back(stamp);
        EXPECT_EQ(stamps, (std::vector<std::string>{"09:00:10", "09:01:10", "09:02:10", "09:03:10", "09:04:10"}));
        for (const auto& entry : fs::directory_iterator(root / "log")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "20261216-log_bin" || name == "20261216-log.txt") << name;
        }
    }
}
