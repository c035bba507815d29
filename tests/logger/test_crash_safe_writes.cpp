// The binary day file is replaced whole: a logger killed at any moment of a rewrite, or a
// reader racing the logger, only ever sees a complete day.
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "common/value.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_child.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace logger_child;

namespace {

struct DayRead {
    bool whole = false;  // decoded as one day of records
    long samples = 0;
    long highest_write = -1;  // the largest write number found in a title
};

// Decodes the day file strictly, as the viewer's and the logger's reads would, without
// turning a torn file into an empty day.
DayRead read_day(const fs::path& file) {
    DayRead day;
    const auto bytes = file_io::read_file(file.string());
    if (!bytes) return day;
    const auto value = value_codec::decode_value(*bytes);
    if (!value || !daylog::is_day_log(*value)) return day;
    day.whole = true;
    day.samples = static_cast<long>(value->size());
    for (const auto& [stamp, record] : value->items())
        day.highest_write = std::max(day.highest_write, std::stol(record["title"].get<std::string>()));
    return day;
}

class CrashSafeWrites : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        fs::create_directories(dir_ / "Vexmora_Logging");
        day_file_ = dir_ / "log" / DAY_FILE;
    }
    fs::path day_file_;
};

// Samples n = 0, 1, 2, ... each titled with its own number; checks that the file holds
// exactly samples 0 .. count-1 in sampling order.
::testing::AssertionResult holds_first_samples(const fs::path& file, long count) {
    const auto bytes = file_io::read_file(file.string());
    if (!bytes) return ::testing::AssertionFailure() << "no day file";
    const auto value = value_codec::decode_value(*bytes);
    if (!value) return ::testing::AssertionFailure() << "undecodable day file of " << bytes->size() << " bytes";
    if (!daylog::is_day_log(*value)) return ::testing::AssertionFailure() << "not a day of records";
    if (static_cast<long>(value->size()) != count)
        return ::testing::AssertionFailure() << value->size() << " samples, expected " << count;
    long n = 0;
    for (const auto& [stamp, record] : value->items()) {
        if (stamp != stamp_of(n) || record["title"] != std::to_string(n))
            return ::testing::AssertionFailure() << "sample " << n << " is " << stamp << " " << record["title"];
        ++n;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// A logger restarted after every kill continues the day from its file, as the real one
// does at log-on, so a torn or lost write would show as a gap or an undecodable file.
TEST_F(CrashSafeWrites, KilledAtRandomMomentsTheDayFileHoldsEveryCompletedSample) {
    constexpr int KILLS = 200;
    constexpr long FRESH_DAY_AFTER = 100;  // keeps each rewrite small, as a real day is
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> writes_before_kill(1, 10);
    std::uniform_real_distribution<double> part_of_a_cycle(0.0, 1.0);
    // The time from one reported write to the next, measured as the test goes, since a
    // sanitizer or a loaded machine stretches it many times over.
    std::chrono::nanoseconds cycle = std::chrono::microseconds(600);

    long samples_on_disk = 0;
    long writes = 0;
    int kills = 0;
    int kills_inside_a_rewrite = 0;  // a temporary file was left behind
    for (; kills < KILLS; ++kills) {
        Child child([this](int to_parent) {
            if (::chdir((dir_ / "Vexmora_Logging").c_str()) != 0) return 3;
            long n = 0;
            LogWindow log = make_sampler(n, [&n] { return std::to_string(n); });
            n = static_cast<long>(log.logdata_b2.size());
            for (;;) {
                if (!log.loopwin()) return 2;
                ++n;
                send_long(to_parent, n);
            }
        });
        ASSERT_TRUE(child.started());
        long completed = samples_on_disk;
        const int wait_for = writes_before_kill(rng);
        auto reported_at = std::chrono::steady_clock::now();
        for (int i = 0; i < wait_for; ++i) {
            const auto n = receive_long(child.from_child);
            ASSERT_TRUE(n) << "the writer ended on its own after " << completed << " samples";
            completed = *n;
            const auto now = std::chrono::steady_clock::now();
            if (i > 0) cycle = now - reported_at;
            reported_at = now;
        }
        // Lands anywhere in the next cycle: right after a report, in the sampling, or
        // inside the rewrite.
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(
            cycle * part_of_a_cycle(rng)));
        ::kill(child.pid(), SIGKILL);
        while (const auto n = receive_long(child.from_child)) completed = *n;
        ASSERT_EQ(child.wait(), 128 + SIGKILL);
        writes += completed - samples_on_disk;

        const long on_disk = read_day(day_file_).samples;
        ASSERT_TRUE(holds_first_samples(day_file_, on_disk)) << "after kill " << kills << ", seed " << seed;
        // Every reported write is in the file; a write that finished just before the
        // kill but was not yet reported may be too.
        ASSERT_GE(on_disk, completed) << "after kill " << kills << ", seed " << seed;
        ASSERT_LE(on_disk, completed + 1) << "after kill " << kills << ", seed " << seed;
        writes += on_disk - completed;
        samples_on_disk = on_disk;

        for (const auto& entry : fs::directory_iterator(dir_ / "log")) {
            if (entry.path().filename().string().rfind(".", 0) == 0) {
                ++kills_inside_a_rewrite;
                fs::remove(entry.path());
            }
        }
        if (samples_on_disk >= FRESH_DAY_AFTER) {
            fs::remove(day_file_);
            fs::remove(dir_ / "log" / TEXT_FILE);
            samples_on_disk = 0;
        }
    }
    std::printf("[ counts ] kills %d, completed writes %ld, kills inside a rewrite %d, seed %u\n", kills, writes,
                kills_inside_a_rewrite, seed);
    EXPECT_EQ(kills, KILLS);
    // Without kills that interrupt a rewrite the test would prove nothing.
    EXPECT_GT(kills_inside_a_rewrite, 0);
}

TEST_F(CrashSafeWrites, AReaderRacingTenThousandRewritesNeverSeesATornDay) {
    constexpr long REWRITES = 10000;
    // Then the clock goes round. A second pass through a time would take the next free
    // second and the day would grow to every rewrite; the writer lets go of the record it
    // is about to sample again, so the day stays this long and each rewrite this big.
    constexpr long SAMPLES_PER_DAY = 30;
    Child writer([this](int to_parent) {
        if (::chdir((dir_ / "Vexmora_Logging").c_str()) != 0) return 3;
        long n = 0;
        long write_number = 0;
        LogWindow log = make_sampler(n, [&write_number] { return std::to_string(write_number); });
        send_long(to_parent, 0);  // ready
        for (write_number = 0; write_number < REWRITES; ++write_number) {
            n = write_number % SAMPLES_PER_DAY;
            if (write_number >= SAMPLES_PER_DAY) log.logdata_b2.erase(stamp_of(n));
            if (!log.loopwin()) return 2;
        }
        return 0;
    });
    ASSERT_TRUE(writer.started());
    ASSERT_TRUE(receive_long(writer.from_child));

    long reads = 0, bad_reads = 0, shrinking = 0, going_back = 0, partial_days = 0;
    long last_samples = 0, last_write = -1;
    bool seen_file = false;
    auto look = [&] {
        const bool exists = fs::exists(day_file_);
        if (!exists && !seen_file) return;  // the first write has not happened yet
        const DayRead day = read_day(day_file_);
        ++reads;
        if (!day.whole) {
            ++bad_reads;
            return;
        }
        seen_file = true;
        if (day.samples < last_samples) ++shrinking;
        if (day.highest_write < last_write) ++going_back;
        if (day.highest_write < REWRITES - 1) ++partial_days;
        last_samples = day.samples;
        last_write = day.highest_write;
    };
    while (writer.running()) look();
    look();  // and once more after the last rewrite
    std::printf("[ counts ] rewrites %ld, reads %ld (%ld while it was still being written), bad reads %ld\n",
                REWRITES, reads, partial_days, bad_reads);
    EXPECT_EQ(writer.exit_code, 0);
    EXPECT_EQ(bad_reads, 0);
    EXPECT_EQ(shrinking, 0);
    EXPECT_EQ(going_back, 0);
    EXPECT_EQ(last_samples, SAMPLES_PER_DAY);
    EXPECT_EQ(last_write, REWRITES - 1);
    // The reads must have overlapped the rewrites for the race to have been run at all.
    EXPECT_GT(partial_days, 0);
}
