// The away option at the tick: the setting file read anew each tick, an idle source and
// a clock that the test moves, and the real day files.
#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "logger/away.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_home.hpp"
#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using platform::InputIdle;

namespace {

int seconds_of(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// The setting file as the viewer writes it: one MessagePack value.
void write_setting(const Value& value) { spit("../dat/idleset.dat", value_codec::encode_value(value)); }

}  // namespace

TEST(AwayRule, ThresholdLockAndSilentSource) {
    struct Case {
        int minutes;
        std::optional<InputIdle> idle;
        bool away;
        const char* what;
    };
    const Case cases[] = {
        {5, InputIdle{299'999, false}, false, "a millisecond under the threshold"},
        {5, InputIdle{300'000, false}, true, "at the threshold"},
        {5, InputIdle{3'600'000, false}, true, "over the threshold"},
        {1, InputIdle{59'999, false}, false, "one minute, just under"},
        {1, InputIdle{60'000, false}, true, "one minute, at"},
        {60, InputIdle{3'599'999, false}, false, "sixty minutes, just under"},
        {60, InputIdle{3'600'000, false}, true, "sixty minutes, at"},
        {5, InputIdle{0, true}, true, "locked right after input"},
        {60, InputIdle{1'000, true}, true, "locked, long threshold"},
        {5, std::nullopt, false, "the source cannot tell"},
        {0, InputIdle{86'400'000, true}, false, "option off: a locked day-long break still logs"},
        {5, InputIdle{std::numeric_limits<std::uint64_t>::max(), false}, true, "the largest idle time"},
    };
    for (const Case& c : cases) EXPECT_EQ(is_away(c.minutes, c.idle), c.away) << c.what;
}

// Works from Vexmora/Vexmora_Logging, as the installed logger does. One clock drives both
// the sampler and the idle source, which counts from the user's last input.
class AwayTick : public logger_home::LoggerHome {
protected:
    void SetUp() override {
        LoggerHome::SetUp();
        fs::create_directories(dir_ / "dat");
    }

    LogWindow make() {
        return LogWindow([this] { return now; }, [] { return WindowSample{"memo - Notepad", "C:\\w\\notepad.exe", "notepad.exe"}; });
    }
    IdleSource source() {
        return [this]() -> std::optional<InputIdle> {
            ++asked;
            if (fails) return std::nullopt;
            const int since = seconds_of(now.hour, now.minute, now.second) - last_input;
            return InputIdle{static_cast<std::uint64_t>(since) * 1000u, locked};
        };
    }
    void at(int h, int m, int s) { now.hour = h, now.minute = m, now.second = s; }
    void input_at(int h, int m, int s) { last_input = seconds_of(h, m, s); }
    TickResult tick_at(LogWindow& log, int h, int m, bool logging_on = true) {
        at(h, m, 10);
        return timer_tick(logging_on, log, source());
    }

    Value day() { return calklib::read_binaryfile(path("log/20261216-log_bin")); }
    std::string text() { return slurp(dir_ / "log" / "20261216-log.txt"); }

    LocalTime now{2026, 12, 16, 9, 0, 10};
    int last_input = seconds_of(9, 0, 10);
    bool locked = false;
    bool fails = false;
    int asked = 0;
};

TEST_F(AwayTick, ABreakLongerThanTheThresholdLeavesAGapAndInputEndsIt) {
    write_setting(5);
    LogWindow log = make();
    input_at(9, 0, 10);
    std::vector<TickResult> results;
    // Idle 1 to 4 minutes: logged; 5 minutes exactly and more: skipped.
    for (int m = 1; m <= 7; ++m) results.push_back(tick_at(log, 9, m));
    input_at(9, 7, 40);  // back at the desk between two ticks
    results.push_back(tick_at(log, 9, 8));
    results.push_back(tick_at(log, 9, 9));

    using R = TickResult;
    EXPECT_EQ(results, (std::vector<R>{R::logged, R::logged, R::logged, R::logged, R::away, R::away, R::away,
                                       R::logged, R::logged}));
    EXPECT_EQ(keys_of(day()), (std::vector<std::string>{"09:01:10", "09:02:10", "09:03:10", "09:04:10", "09:08:10",
                                                        "09:09:10"}));
    std::string expected;
    for (const char* stamp : {"09:01:10", "09:02:10", "09:03:10", "09:04:10", "09:08:10", "09:09:10"})
        expected += std::string(stamp) + ",notepad.exe,memo - Notepad\r\n";
    EXPECT_EQ(text(), expected) << "the text file skips the same minutes";
}

TEST_F(AwayTick, SkippedTicksBeforeTheFirstSampleWriteNoFileAtAll) {
    write_setting(1);
    LogWindow log = make();
    input_at(8, 0, 0);
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::away);
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::away);
    EXPECT_FALSE(fs::exists(dir_ / "log")) << "neither day file, not even the folder";
}

TEST_F(AwayTick, ALockedSessionOrScreenSaverIsAwayWhateverTheIdleTime) {
    write_setting(60);
    LogWindow log = make();
    input_at(9, 0, 50);  // twenty seconds before the tick
    locked = true;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::away);
    locked = false;
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::logged);
    EXPECT_EQ(keys_of(day()), std::vector<std::string>{"09:02:10"});
}

TEST_F(AwayTick, ASourceThatCannotTellOrThrowsLogsAsIfTheOptionWereOff) {
    write_setting(1);
    LogWindow log = make();
    input_at(0, 0, 0);  // nine hours ago, if the source could say so
    fails = true;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::logged);
    const IdleSource throwing = []() -> std::optional<InputIdle> { throw std::runtime_error("display gone"); };
    at(9, 2, 10);
    EXPECT_EQ(timer_tick(true, log, throwing), TickResult::logged);
    at(9, 3, 10);
    EXPECT_EQ(timer_tick(true, log, IdleSource{}), TickResult::logged) << "no source at all";
    EXPECT_EQ(keys_of(day()), (std::vector<std::string>{"09:01:10", "09:02:10", "09:03:10"}));
}

TEST_F(AwayTick, OnlyAnIntegerFromOneToSixtyTurnsTheOptionOn) {
    struct Case {
        std::string bytes;  // the file's content; "missing" for none
        bool on;
        const char* what;
    };
    const Case cases[] = {
        {"missing", false, "no file"},
        {value_codec::encode_value(0), false, "0"},
        {value_codec::encode_value(61), false, "61"},
        {value_codec::encode_value(-5), false, "negative"},
        {value_codec::encode_value(1), true, "1"},
        {value_codec::encode_value(60), true, "60"},
        {value_codec::encode_value(std::numeric_limits<std::uint64_t>::max()), false, "2^64-1"},
        {value_codec::encode_value(Value(std::uint64_t{1} << 32 | 5)), false, "5 plus 2^32"},
        {value_codec::encode_value(5.0), false, "a decimal number"},
        {value_codec::encode_value("5"), false, "text"},
        {value_codec::encode_value(Value::array({5})), false, "a list"},
        {value_codec::encode_value(true), false, "true"},
        {std::string("\xd0\x05", 2), true, "5 as a signed int 8"},
        {std::string("\xcd\x00", 2), false, "uint 16 cut short"},
        {std::string("\x05\x05", 2), false, "trailing byte"},
        {std::string("\xc1", 1), false, "a byte MessagePack never uses"},
        {"", false, "empty file"},
        {"10", false, "digits typed as text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "log");
        if (c.bytes == "missing") {
            fs::remove("../dat/idleset.dat");
        } else {
            spit("../dat/idleset.dat", c.bytes);
        }
        LogWindow log = make();
        input_at(7, 0, 0);  // two hours without input
        asked = 0;
        EXPECT_EQ(tick_at(log, 9, 1), c.on ? TickResult::away : TickResult::logged);
        EXPECT_EQ(asked, c.on ? 1 : 0) << "the source is asked only while the option is on";
        if (c.bytes != "missing") {
            EXPECT_EQ(slurp("../dat/idleset.dat"), c.bytes) << "left as it is";
        }
    }
}

TEST_F(AwayTick, AChangedSettingAppliesFromTheNextTick) {
    LogWindow log = make();
    input_at(9, 0, 0);
    EXPECT_EQ(tick_at(log, 9, 11), TickResult::logged) << "no file: off";
    write_setting(10);
    EXPECT_EQ(tick_at(log, 9, 12), TickResult::away);
    write_setting(30);
    EXPECT_EQ(tick_at(log, 9, 13), TickResult::logged) << "13 minutes idle is under 30";
    write_setting(0);
    EXPECT_EQ(tick_at(log, 9, 14), TickResult::logged);
    write_setting(1);
    EXPECT_EQ(tick_at(log, 9, 15), TickResult::away);
    spit("../dat/idleset.dat", "\x92garbage");
    EXPECT_EQ(tick_at(log, 9, 16), TickResult::logged);
    EXPECT_EQ(keys_of(day()), (std::vector<std::string>{"09:11:10", "09:13:10", "09:14:10", "09:16:10"}));
}

TEST_F(AwayTick, PauseComesFirst) {
    write_setting(1);
    LogWindow log = make();
    for (bool user_away : {true, false}) {
        input_at(user_away ? 8 : 9, 0, 50);
        asked = 0;
        EXPECT_EQ(tick_at(log, 9, 1, /*logging_on=*/false), TickResult::paused);
        EXPECT_EQ(asked, 0) << "nothing is looked at while paused";
    }
    EXPECT_FALSE(fs::exists(dir_ / "log"));
    // Resumed and at the desk: the tick logs.
    input_at(9, 1, 50);
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::logged);
}

TEST_F(AwayTick, WithTheOptionOffTheFilesAreByteForByteThoseOfThePlainSampler) {
    // The same minutes, once through the tick with the option off in each way the file
    // can say so and a source that reports a locked, day-long break, once through the
    // sampler alone.
    const auto run = [&](const fs::path& root, const std::optional<std::string>& setting, bool through_tick) {
        fs::create_directories(root / "Vexmora_Logging");
        fs::create_directories(root / "dat");
        fs::current_path(root / "Vexmora_Logging");
        if (setting) spit("../dat/idleset.dat", *setting);
        at(9, 0, 10);
        LogWindow log = make();
        input_at(0, 0, 0);
        locked = true;
        for (int m = 1; m <= 5; ++m) {
            at(9, m, 10);
            if (through_tick) {
                EXPECT_EQ(timer_tick(true, log, source()), TickResult::logged);
            } else {
                log.loopwin();
            }
        }
        fs::current_path(dir_ / "Vexmora_Logging");
    };
    run(dir_ / "plain", std::nullopt, false);
    const std::string plain_bin = slurp(dir_ / "plain" / "log" / "20261216-log_bin");
    const std::string plain_txt = slurp(dir_ / "plain" / "log" / "20261216-log.txt");
    ASSERT_FALSE(plain_bin.empty());
    const std::optional<std::string> settings[] = {std::nullopt, value_codec::encode_value(0),
                                                   value_codec::encode_value(61), std::string("\xff\xfe")};
    int n = 0;
    asked = 0;
    for (const auto& setting : settings) {
        const fs::path root = dir_ / ("off" + std::to_string(n++));
        run(root, setting, true);
        EXPECT_EQ(slurp(root / "log" / "20261216-log_bin"), plain_bin) << n;
        EXPECT_EQ(slurp(root / "log" / "20261216-log.txt"), plain_txt) << n;
        EXPECT_EQ(slurp(root / "dat" / "logdir.dat"), slurp(dir_ / "plain" / "dat" / "logdir.dat")) << n;
    }
    EXPECT_EQ(asked, 0) << "with the option off the idle source is never asked";
}
