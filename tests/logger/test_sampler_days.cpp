// Which day the sampler continues: the clock going back into a day already logged, and a
// day file that could not be read for a moment when the logger started.
#include "common/value.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_home.hpp"
#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

Value record_titled(const std::string& title) {
    return Value::object({{"path", "/usr/bin/ed"}, {"exe", "ed"}, {"title", title}, {"timespan", 60}});
}

// The names in the log folder that are kept copies of a day file.
std::vector<std::string> kept_copies(const fs::path& log) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(log))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

// Holds a file so that reading it fails, as a virus scanner, a backup or a sync program
// does for a moment: on Windows it is opened without sharing; elsewhere its mode bits
// refuse reading, and since root reads through them, root gives up its effective user
// meanwhile (the saved one stays root and takes it back).
class ReadBlock {
public:
    explicit ReadBlock(const fs::path& file) : file_(file) {
#ifdef _WIN32
        handle_ = CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        fs::permissions(file, fs::perms::none);
        was_root_ = ::geteuid() == 0;
        held_ = !was_root_ || ::seteuid(65534) == 0;
#endif
    }
    ~ReadBlock() { release(); }
    ReadBlock(const ReadBlock&) = delete;
    ReadBlock& operator=(const ReadBlock&) = delete;

    bool held() const { return held_; }
    void release() {
        if (released_) return;
        released_ = true;
#ifdef _WIN32
        if (held_) CloseHandle(handle_);
#else
        if (was_root_ && ::seteuid(0) != 0) std::abort();  // the rest of the suite needs root back
        fs::permissions(file_, fs::perms(0644));
#endif
    }

private:
    fs::path file_;
    bool held_ = false;
    bool released_ = false;
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    bool was_root_ = false;
#endif
};

}  // namespace

class SamplerDays : public logger_home::LoggerHome {
protected:
    LogWindow make() {
        return LogWindow([this] { return now; }, [this] { return WindowSample{title, "/usr/bin/ed", "ed"}; });
    }
    void at(int day, int h, int m, int s) { now.day = day, now.hour = h, now.minute = m, now.second = s; }
    Value day_file(const std::string& date) { return calklib::read_binaryfile(path("log/" + date + "-log_bin")); }
    std::vector<std::string> titles_of(const Value& day) {
        std::vector<std::string> titles;
        for (const auto& [_, record] : day.items()) titles.push_back(record["title"]);
        return titles;
    }

    LocalTime now{2026, 12, 16, 23, 57, 30};
    std::string title = "memo";
};

// A clock set ahead by mistake and then corrected, back across midnight: each day's file
// goes on from where it was, nothing of either day is lost.
TEST_F(SamplerDays, ClockBackAcrossMidnightContinuesTheLoggedDay) {
    LogWindow log = make();
    const auto tick = [&](int day, int h, int m, int s, const char* seen) {
        at(day, h, m, s);
        title = seen;
        EXPECT_TRUE(log.loopwin()) << seen;
    };
    tick(16, 23, 58, 30, "evening 1");
    tick(16, 23, 59, 30, "evening 2");
    tick(17, 0, 0, 30, "clock ahead");
    tick(16, 23, 59, 50, "clock corrected");
    EXPECT_EQ(log.date, "20261216");
    EXPECT_EQ(keys_of(day_file("20261216")), (std::vector<std::string>{"23:58:30", "23:59:30", "23:59:50"}));
    EXPECT_EQ(titles_of(day_file("20261216")),
              (std::vector<std::string>{"evening 1", "evening 2", "clock corrected"}));
    tick(17, 0, 0, 50, "midnight again");
    EXPECT_EQ(keys_of(day_file("20261217")), (std::vector<std::string>{"00:00:30", "00:00:50"}));
    EXPECT_EQ(titles_of(day_file("20261217")), (std::vector<std::string>{"clock ahead", "midnight again"}));
    EXPECT_EQ(keys_of(day_file("20261216")), (std::vector<std::string>{"23:58:30", "23:59:30", "23:59:50"}));
    // The text files only ever grow, as before.
    EXPECT_EQ(slurp(dir_ / "log" / "20261216-log.txt"),
              "23:58:30,ed,evening 1\r\n23:59:30,ed,evening 2\r\n23:59:50,ed,clock corrected\r\n");
    EXPECT_TRUE(kept_copies(dir_ / "log").empty());
}

// Going back into a day whose file cannot be taken whole is a start of that day: its bytes
// are kept beside it before the first write, and the records that count go on.
TEST_F(SamplerDays, ClockBackIntoADamagedDayKeepsItsBytesBeside) {
    std::string broken_record = value_codec::encode_value(
        Value::object({{"22:00:00", record_titled("counts")}, {"22:01:00", Value::object({{"title", "no keys"}})}}));
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"cut short", "\x82\xa1" "a", {"23:50:20"}},
        {"a record without its keys", broken_record, {"22:00:00", "23:50:20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "log");
        fs::create_directories(dir_ / "log");
        spit(dir_ / "log" / "20261216-log_bin", c.bytes);
        at(17, 0, 10, 0);
        LogWindow log = make();
        at(17, 0, 11, 0);
        EXPECT_TRUE(log.loopwin());
        at(16, 23, 50, 20);
        EXPECT_TRUE(log.loopwin());
        EXPECT_EQ(keys_of(day_file("20261216")), c.keys);
        EXPECT_EQ(kept_copies(dir_ / "log"), std::vector<std::string>{"20261216-log_bin.damaged-235020"});
        EXPECT_EQ(slurp(dir_ / "log" / "20261216-log_bin.damaged-235020"), c.bytes);
        at(16, 23, 51, 20);
        EXPECT_TRUE(log.loopwin());
        EXPECT_EQ(kept_copies(dir_ / "log").size(), 1u) << "kept once, before the first write only";
    }
}

// Today's file held by another program while the logger starts: it is read again before
// the first write replaces it, and the day goes on with its records first, then the ones
// sampled since, as a restart would have given. Nothing is copied aside.
TEST_F(SamplerDays, DayFileUnreadableForAMomentAtStartIsReadAgainNotKeptAside) {
    for (const int released_before_tick : {1, 2}) {
        SCOPED_TRACE("released before tick " + std::to_string(released_before_tick));
        fs::remove_all(dir_ / "log");
        fs::create_directories(dir_ / "log");
        const fs::path file = dir_ / "log" / "20261216-log_bin";
        ASSERT_TRUE(calklib::write_binaryfile(
            file.string(), Value::object({{"08:00:00", record_titled("morning 1")}, {"08:01:00", record_titled("morning 2")}})));
        const std::string bytes = slurp(file);
        {
            ReadBlock block(file);
            ASSERT_TRUE(block.held());
            at(16, 9, 0, 10);
            LogWindow log = make();
            EXPECT_TRUE(log.logdata_b2.empty()) << "the test's block did not stop the read";
            at(16, 9, 1, 10);
            title = "tick 1";
            if (released_before_tick == 1) {
                block.release();
                EXPECT_TRUE(log.loopwin());
            } else {
                // Still held: nothing may replace what could not be read; the sample waits.
                EXPECT_FALSE(log.loopwin());
                block.release();
                EXPECT_EQ(slurp(file), bytes);
                at(16, 9, 2, 10);
                title = "tick 2";
                EXPECT_TRUE(log.loopwin());
            }
            EXPECT_EQ(log.logdata_b2, day_file("20261216"));
        }
        std::vector<std::string> expected{"morning 1", "morning 2", "tick 1"};
        if (released_before_tick == 2) expected.push_back("tick 2");
        EXPECT_EQ(titles_of(day_file("20261216")), expected);
        EXPECT_TRUE(kept_copies(dir_ / "log").empty());
    }
}

// The log folder is a link to a share that is not mounted yet when the logger starts: that
// is no empty day. Minutes sampled meanwhile wait in memory, and once the folder is there
// with the day's file, its records come first and nothing of it is replaced.
TEST_F(SamplerDays, LogFolderNotThereAtStartIsNoEmptyDay) {
#ifdef _WIN32
    // A symbolic link needs a privilege on Windows that a user (and Wine) does not have.
    GTEST_SKIP() << "the log folder stands in as a link to a folder that is not there yet";
#endif
    const fs::path share = dir_ / "share" / "log";
    fs::create_symlink(share, dir_ / "log");
    at(16, 9, 0, 10);
    LogWindow log = make();
    at(16, 9, 1, 10);
    title = "while away";
    EXPECT_FALSE(log.loopwin()) << "nothing can be written through a link to nothing";
    fs::create_directories(share);
    ASSERT_TRUE(calklib::write_binaryfile(
        (share / "20261216-log_bin").string(),
        Value::object({{"08:00:00", record_titled("morning 1")}, {"08:01:00", record_titled("morning 2")}})));
    at(16, 9, 2, 10);
    title = "back";
    EXPECT_TRUE(log.loopwin());
    EXPECT_EQ(titles_of(day_file("20261216")), (std::vector<std::string>{"morning 1", "morning 2", "while away", "back"}));
    EXPECT_TRUE(kept_copies(share).empty());
}

// logdir.dat held by another program while the logger starts: the logger writes no day
// anywhere, least of all in ../log/, until it has read where the days go.
TEST_F(SamplerDays, LogdirUnreadableAtStartIsReadAgainBeforeTheFirstWrite) {
    fs::create_directories(dir_ / "dat");
    fs::create_directories(dir_ / "elsewhere");
    const fs::path logdir = dir_ / "dat" / "logdir.dat";
    spit(logdir, "../elsewhere/");
    ASSERT_TRUE(calklib::write_binaryfile(path("elsewhere/20261216-log_bin"),
                                          Value::object({{"08:00:00", record_titled("morning")}})));
    {
        ReadBlock block(logdir);
        ASSERT_TRUE(block.held());
        at(16, 9, 0, 10);
        LogWindow log = make();
        at(16, 9, 1, 10);
        title = "held";
        EXPECT_FALSE(log.loopwin());
        EXPECT_FALSE(fs::exists(dir_ / "log"));
        block.release();
        at(16, 9, 2, 10);
        title = "read";
        EXPECT_TRUE(log.loopwin());
        EXPECT_EQ(log.dir, "../elsewhere/");
    }
    EXPECT_FALSE(fs::exists(dir_ / "log"));
    EXPECT_EQ(slurp(logdir), "../elsewhere/");
    EXPECT_EQ(titles_of(calklib::read_binaryfile(path("elsewhere/20261216-log_bin"))),
              (std::vector<std::string>{"morning", "held", "read"}));
    EXPECT_TRUE(kept_copies(dir_ / "dat").empty());
}

// Another writer changes the day file between two ticks (a sync service restoring a copy,
// another PC pointed at this folder): the next tick reads it and puts its records first,
// then ours; whatever stood in the file stays. Each case changes one of what tells a file
// apart: its identity (replaced by rename), its size, or only its identity with the same
// size and time.
TEST_F(SamplerDays, ADayFileChangedUnderTheLoggerIsMergedBeforeTheNextWrite) {
    const fs::path file = dir_ / "log" / "20261216-log_bin";
    const auto replace_with = [&](const std::string& bytes, bool same_time) {
        const auto time = fs::last_write_time(file);
        const fs::path other = dir_ / "log" / "other-writer.tmp";
        spit(other, bytes);
        if (same_time) fs::last_write_time(other, time);
        fs::rename(other, file);
    };
    const struct {
        const char* what;
        std::function<void(const std::string& ours)> change;
        std::vector<std::string> titles;
    } cases[] = {
        {"another PC's day replaces it",
         [&](const std::string&) {
             replace_with(value_codec::encode_value(Value::object({{"07:00:00", record_titled("other PC")}})), false);
         },
         {"other PC", "tick 1", "tick 2", "tick 3"}},
        {"an older copy written over it in place",
         [&](const std::string&) {
             std::ofstream out(file, std::ios::binary | std::ios::trunc);
             out << value_codec::encode_value(Value::object({{"08:00:00", record_titled("restored")}}));
         },
         {"restored", "tick 1", "tick 2", "tick 3"}},
        {"same size and time, another file",
         [&](const std::string& ours) {
             std::string bytes = ours;
             const auto at = bytes.find("tick 1");
             bytes[at + 5] = '9';
             replace_with(bytes, true);
         },
         {"tick 9", "tick 2", "tick 1", "tick 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "log");
        LogWindow log = make();
        at(16, 9, 1, 10);
        title = "tick 1";
        ASSERT_TRUE(log.loopwin());
        at(16, 9, 2, 10);
        title = "tick 2";
        ASSERT_TRUE(log.loopwin());
        c.change(slurp(file));
        at(16, 9, 3, 10);
        title = "tick 3";
        ASSERT_TRUE(log.loopwin());
        EXPECT_EQ(titles_of(day_file("20261216")), c.titles);
        EXPECT_EQ(log.logdata_b2, day_file("20261216"));
    }
}

// A write that fails at 23:59 keeps its record in memory; the date changes before the
// next write that succeeds, and the record still reaches the 16th's file, merged with what
// stands there. Whether the file takes writes again before midnight's tick or only after.
TEST_F(SamplerDays, RecordsNotWrittenBeforeMidnightReachTheirDaysFileAfterIt) {
    for (const bool writable_at_midnight : {true, false}) {
        SCOPED_TRACE(writable_at_midnight ? "writable at midnight" : "writable at 00:02");
        fs::remove_all(dir_ / "log");
        const fs::path file = dir_ / "log" / "20261216-log_bin";
        at(16, 23, 57, 30);
        LogWindow log = make();
        at(16, 23, 58, 30);
        title = "23:58";
        ASSERT_TRUE(log.loopwin());
        test_support::make_read_only(file);
        at(16, 23, 59, 30);
        title = "23:59";
        EXPECT_FALSE(log.loopwin());
        if (writable_at_midnight) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
        at(17, 0, 0, 30);
        title = "00:00";
        EXPECT_EQ(log.loopwin(), writable_at_midnight);
        if (!writable_at_midnight) {
            EXPECT_EQ(titles_of(day_file("20261216")), std::vector<std::string>{"23:58"});
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
            at(17, 0, 2, 30);
            title = "00:02";
            EXPECT_TRUE(log.loopwin());
        }
        EXPECT_EQ(titles_of(day_file("20261216")), (std::vector<std::string>{"23:58", "23:59"}));
        EXPECT_EQ(titles_of(day_file("20261217")).front(), "00:00");
    }
}

// At the end (the tray's exit, a log-off) a last write takes what is still in memory, of
// today and of a day before; a logger with nothing unwritten writes nothing.
TEST_F(SamplerDays, TheLastWriteTakesWhatIsStillInMemory) {
    fs::create_directories(dir_ / "log");
    at(16, 23, 58, 30);
    LogWindow log = make();
    EXPECT_TRUE(log.last_write());
    EXPECT_FALSE(fs::exists(dir_ / "log" / "20261216-log_bin")) << "nothing to write, nothing written";
    for (const char* name : {"20261216-log_bin", "20261217-log_bin"})
        spit(dir_ / "log" / name, value_codec::encode_value(Value::object()));
    test_support::make_read_only(dir_ / "log" / "20261216-log_bin");
    test_support::make_read_only(dir_ / "log" / "20261217-log_bin");
    at(16, 23, 59, 30);
    title = "23:59";
    EXPECT_FALSE(log.loopwin());
    at(17, 0, 0, 30);
    title = "00:00";
    EXPECT_FALSE(log.loopwin());
    for (const char* name : {"20261216-log_bin", "20261217-log_bin"})
        fs::permissions(dir_ / "log" / name, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(log.last_write());
    EXPECT_EQ(titles_of(day_file("20261216")), std::vector<std::string>{"23:59"});
    EXPECT_EQ(titles_of(day_file("20261217")), std::vector<std::string>{"00:00"});
}

// A damaged day file that changed under the logger, whose replacement then fails minute
// after minute: its bytes are kept beside it once, not once a minute.
TEST_F(SamplerDays, ADamagedFileWhoseWriteKeepsFailingIsKeptOnce) {
    fs::create_directories(dir_ / "log");
    const fs::path file = dir_ / "log" / "20261216-log_bin";
    at(16, 9, 0, 10);
    LogWindow log = make();
    spit(file, "\x82\xa1" "a");  // another writer's, cut short
    test_support::make_read_only(file);
    for (int m = 1; m <= 3; ++m) {
        at(16, 9, m, 10);
        EXPECT_FALSE(log.loopwin());
    }
    EXPECT_EQ(kept_copies(dir_ / "log").size(), 1u);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    at(16, 9, 4, 10);
    EXPECT_TRUE(log.loopwin());
    EXPECT_EQ(kept_copies(dir_ / "log").size(), 1u);
    EXPECT_EQ(day_file("20261216").size(), 4u);
}

// A logger whose folder another logger holds writes nothing at all, now or at its end; the
// folder it asks for is the log folder's, as logdir.dat names it.
TEST_F(SamplerDays, ALoggerRefusedItsFolderWritesNothing) {
    fs::create_directories(dir_ / "dat");
    spit(dir_ / "dat" / "logdir.dat", "../shared/log/\n");
    std::vector<std::string> asked;
    at(16, 9, 0, 10);
    LogWindow log([this] { return now; }, [] { return WindowSample{"memo", "/usr/bin/ed", "ed"}; },
                  [&](const std::string& folder) {
                      asked.push_back(folder);
                      return false;
                  });
    EXPECT_TRUE(log.refused());
    EXPECT_EQ(asked, std::vector<std::string>{"../shared/log"});
    at(16, 9, 1, 10);
    EXPECT_FALSE(log.loopwin());
    EXPECT_TRUE(log.last_write());
    EXPECT_FALSE(fs::exists(dir_ / "shared"));
    EXPECT_EQ(slurp(dir_ / "dat" / "logdir.dat"), "../shared/log/\n") << "not even the setting is written back";
}
