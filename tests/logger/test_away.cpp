// The away option at the tick: the setting file read anew each tick, an idle source and
// a clock that the test moves, and the real day files.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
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

// Counts seconds since midnight, so two times can be subtracted: 9:00:10 gives 9 * 3600 + 0 * 60 +
// 10 = 32410. It carries no date, so both times must belong to the same day.
int seconds_of(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// The setting file as the viewer writes it: one MessagePack value.
void write_setting(const Value& value) { spit("../dat/idleset.dat", value_codec::encode_value(value)); }

}  // namespace

// The threshold is inclusive and counted in whole minutes of 60,000 ms: 5 minutes are reached at
// 300,000 ms and not at 299,999.
TEST(AwayRule, ThresholdLockAndSilentSource) {
    struct Case {
        int minutes;
        std::optional<InputIdle> idle;
        bool away;
        const char* what;
    };
    // A lock makes the minute away however fresh the input is, but minutes = 0 switches the option
    // off before the lock counts. An empty idle value means present. The last row holds the
    // largest 64-bit value, where a comparison that scaled the idle time up would wrap round and
    // come out wrong.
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
    // The base set-up comes first because it moves into Vexmora_Logging, and only from there does
    // "../dat" name the folder made here.
    void SetUp() override {
        LoggerHome::SetUp();
        fs::create_directories(dir_ / "dat");
    }

    // Both lambdas read the fixture's members when they are called, so a test can move the clock
    // or change the window in front after the sampler is made. They hold this, so the sampler must
    // not outlive the fixture. looked counts how often the front window is asked for.
    LogWindow make() {
        return LogWindow([this] { return now; }, [this] {
            ++looked;
            return WindowSample{front_title, "C:\\w\\" + front_exe, front_exe};
        });
    }
    // Derives the idle time from the shared clock: input at 9:00:50 and a tick at 9:01:10 give 20
    // s, reported as 20,000 ms. Input must not lie after the tick, since a negative difference
    // cast to unsigned would become a huge idle time. A failing source still counts as asked.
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
    // Ticks at second 10 of the given minute, which is why the logged stamps end in ":10". The two
    // sources are built anew for each tick but share the fixture's counters and flags, so counts
    // add up over ticks until a test clears them.
    TickResult tick_at(LogWindow& log, int h, int m, bool logging_on = true) {
        at(h, m, 10);
        return timer_tick(logging_on, log, source(), keep_source());
    }
    // The system's word on a program keeping the display on.
    KeepSource keep_source() {
        return [this]() -> std::optional<bool> {
            ++keep_asked;
            return kept;
        };
    }

    // Reads the file back from disk rather than from the sampler's memory. The date in the name is
    // that of now, so the two must change together.
    Value day() { return calklib::read_binaryfile(path("log/20261216-log_bin")); }
    std::string text() { return slurp(dir_ / "log" / "20261216-log.txt"); }

    LocalTime now{2026, 12, 16, 9, 0, 10};
    // Equal to the starting clock, so the user begins at the desk.
    int last_input = seconds_of(9, 0, 10);
    bool locked = false;
    bool fails = false;
    int asked = 0;
    std::string front_title = "memo - Notepad";
    std::string front_exe = "notepad.exe";
    int looked = 0;
    // Three answers are possible: kept on, not kept, or empty for a system that cannot tell. The
    // start value is a definite no, not an empty one.
    std::optional<bool> kept = false;
    int keep_asked = 0;
};

// With input last at 9:00:10 and ticks at second 10, the tick at minute m sees exactly m minutes
// of idle time. At 9:05:10 that is 300,000 ms, which meets the threshold of 5 minutes.
TEST_F(AwayTick, ABreakLongerThanTheThresholdLeavesAGapAndInputEndsIt) {
    write_setting(5);
    LogWindow log = make();
    input_at(9, 0, 10);
    std::vector<TickResult> results;
    // Idle 1 to 4 minutes: logged; 5 minutes exactly and more: skipped.
    for (int m = 1; m <= 7; ++m) results.push_back(tick_at(log, 9, m));
    // The tick at 9:08:10 then sees 30 s of idle time and the one at 9:09:10 sees 90 s, both under
    // the threshold, so logging resumes without a restart.
    input_at(9, 7, 40);  // back at the desk between two ticks
    results.push_back(tick_at(log, 9, 8));
    results.push_back(tick_at(log, 9, 9));

    using R = TickResult;
    EXPECT_EQ(results, (std::vector<R>{R::logged, R::logged, R::logged, R::logged, R::away, R::away, R::away,
                                       R::logged, R::logged}));
    // The skipped minutes are simply absent: no placeholder record stands for the break, and the
    // first sample after it keeps its own time.
    EXPECT_EQ(keys_of(day()), (std::vector<std::string>{"09:01:10", "09:02:10", "09:03:10", "09:04:10", "09:08:10",
                                                        "09:09:10"}));
    std::string expected;
    for (const char* stamp : {"09:01:10", "09:02:10", "09:03:10", "09:04:10", "09:08:10", "09:09:10"})
        expected += std::string(stamp) + ",notepad.exe,memo - Notepad\r\n";
    EXPECT_EQ(text(), expected) << "the text file skips the same minutes";
}

// The user has been idle for over an hour at the first tick. Neither making the sampler nor a
// skipped tick may create the log folder, so a day spent away leaves no trace.
TEST_F(AwayTick, SkippedTicksBeforeTheFirstSampleWriteNoFileAtAll) {
    write_setting(1);
    LogWindow log = make();
    input_at(8, 0, 0);
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::away);
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::away);
    EXPECT_FALSE(fs::exists(dir_ / "log")) << "neither day file, not even the folder";
}

// The idle time is 20 s at the first tick and 80 s at the second, far under 60 minutes, so the
// lock alone accounts for the different results.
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

// An idle source without an answer counts as presence, so a broken one costs no samples. The three
// forms are an empty answer, an exception and an empty IdleSource. The true idle time is nine
// hours, well past the threshold, so a tick that used it would come out away.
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

// The option is judged by the decoded value, not by its encoding: 5 stored as a signed 8-bit
// integer counts, while 5.0, "5" and true do not. What cannot be used means off, so a damaged file
// leads to logging and not to lost minutes.
TEST_F(AwayTick, OnlyAnIntegerFromOneToSixtyTurnsTheOptionOn) {
    struct Case {
        std::string bytes;  // the file's content; "missing" for none
        bool on;
        const char* what;
    };
    // The 2^32 + 5 row would pass as 5 if the value were narrowed to 32 bits before the range
    // check. Raw byte rows give their length because a plain C string would end at the zero byte
    // in the uint 16 row. In "10" the first byte alone decodes as 49, which is in range, so only
    // the leftover byte rules the file out.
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
        // Rows share the stamp 09:01:10, so each must begin without the day its predecessor wrote.
        fs::remove_all(dir_ / "log");
        if (c.bytes == "missing") {
            fs::remove("../dat/idleset.dat");
        } else {
            spit("../dat/idleset.dat", c.bytes);
        }
        LogWindow log = make();
        // At 9:01:10 this is 7,270 s, more than the 3,600 s of the longest threshold, so each
        // accepted setting gives away.
        input_at(7, 0, 0);  // two hours without input
        asked = 0;
        EXPECT_EQ(tick_at(log, 9, 1), c.on ? TickResult::away : TickResult::logged);
        EXPECT_EQ(asked, c.on ? 1 : 0) << "the source is asked only while the option is on";
        if (c.bytes != "missing") {
            EXPECT_EQ(slurp("../dat/idleset.dat"), c.bytes) << "left as it is";
        }
    }
}

// One sampler lives through all the changes, so a setting remembered from its start or from an
// earlier tick would give a wrong result. The idle time grows from 11 min 10 s to 16 min 10 s. The
// damaged file at the end must mean off, not the last good value of 1.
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
    // The tick is paused both with 3,620 s of idle time and with 20 s, so neither being away nor
    // being at the desk can change the result.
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
        // Each run gets a whole folder tree of its own, so no day file or setting carries over
        // from another run.
        fs::create_directories(root / "Vexmora_Logging");
        fs::create_directories(root / "dat");
        // The move comes before make() and before the setting is written, since the paths in use
        // are relative to the current folder.
        fs::current_path(root / "Vexmora_Logging");
        if (setting) spit("../dat/idleset.dat", *setting);
        at(9, 0, 10);
        LogWindow log = make();
        input_at(0, 0, 0);
        // Midnight as the last input together with a lock is the strongest case for being away, so
        // a tick that took the option as on would skip minutes and change the files.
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
    // Two empty files would compare equal, so the comparison below needs a baseline with content.
    ASSERT_FALSE(plain_bin.empty());
    const std::optional<std::string> settings[] = {std::nullopt, value_codec::encode_value(0),
                                                   value_codec::encode_value(61), std::string("\xff\xfe")};
    int n = 0;
    asked = 0;
    for (const auto& setting : settings) {
        // n is raised here, before the checks print it: a failure reported as 1 belongs to the
        // folder off0.
        const fs::path root = dir_ / ("off" + std::to_string(n++));
        run(root, setting, true);
        EXPECT_EQ(slurp(root / "log" / "20261216-log_bin"), plain_bin) << n;
        EXPECT_EQ(slurp(root / "log" / "20261216-log.txt"), plain_txt) << n;
        EXPECT_EQ(slurp(root / "dat" / "logdir.dat"), slurp(dir_ / "plain" / "dat" / "logdir.dat")) << n;
    }
    EXPECT_EQ(asked, 0) << "with the option off the idle source is never asked";
}

// ---- What counts as present while idle ----

TEST(AwayRule, ALockBeatsEverythingAndAListedProgramOrAKeptDisplayMakesAnIdleMinutePresent) {
    struct Case {
        int minutes;
        std::optional<InputIdle> idle;
        Presence presence;
        bool away;
        const char* what;
    };
    const InputIdle idle_long{3'600'000, false};
    const InputIdle idle_short{10'000, false};
    const InputIdle locked{3'600'000, true};
    // The rows fix an order of precedence: an option that is off or a source that cannot tell
    // means present, then a lock means away, then recent input means present. Only a long unlocked
    // idle time is left for the two presence flags to decide, and either one is enough.
    const Case cases[] = {
        {5, idle_long, {false, false}, true, "idle, nothing else: away"},
        {5, idle_long, {true, false}, false, "idle with a listed program in front"},
        {5, idle_long, {false, true}, false, "idle with the display kept on"},
        {5, idle_long, {true, true}, false, "both"},
        {5, locked, {true, false}, true, "locked with a listed program in front"},
        {5, locked, {false, true}, true, "locked with the display kept on"},
        {5, locked, {true, true}, true, "locked with both"},
        {5, idle_short, {false, false}, false, "at the desk"},
        {5, std::nullopt, {false, false}, false, "the source cannot tell"},
        {0, locked, {false, false}, false, "option off"},
    };
    for (const Case& c : cases) EXPECT_EQ(is_away(c.minutes, c.idle, c.presence), c.away) << c.what;
}

TEST(AwayRule, AProgramIsListedByItsNameWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> names;
        std::string exe;
        bool listed;
        const char* what;
    };
    // Names are compared whole after full Unicode case folding. Folding turns ß into ss, so
    // "straße.exe" with 10 characters equals "STRASSE.exe" with 11, which a character-by-character
    // comparison would miss. An empty program name matches nothing.
    const Case cases[] = {
        {{"zoom.exe"}, "zoom.exe", true, "the same name"},
        {{"Zoom.exe"}, "ZOOM.EXE", true, "ASCII in another case"},
        {{"vlc.exe", "Teams.exe"}, "teams.exe", true, "the second name"},
        {{"ÉDITEUR.exe"}, "éditeur.EXE", true, "an accented capital"},
        {{"STRASSE.exe"}, "straße.exe", true, "full folding: ß is ss"},
        {{"ＺＯＯＭ.exe"}, "ｚｏｏｍ.exe", true, "fullwidth letters"},
        {{"zoom.exe"}, "zoom.exe.bak", false, "a longer name"},
        {{"zoom.exe"}, "zoo.exe", false, "a shorter name"},
        {{"zoom"}, "zoom.exe", false, "no part of a name matches"},
        {{"zoom.exe"}, "", false, "no program in front"},
        {{}, "zoom.exe", false, "no list"},
    };
    for (const Case& c : cases) EXPECT_EQ(is_listed(c.names, c.exe), c.listed) << c.what;
}

// Here the idle rule alone would call the user away, so a logged tick shows that one of the
// presence rules applied, unless a test sets newer input.
class PresentTick : public AwayTick {
protected:
    // AwayTick's set-up must run first, because write_setting needs the dat folder and the working
    // folder it prepares.
    void SetUp() override {
        AwayTick::SetUp();
        write_setting(1);
        input_at(7, 0, 0);  // two hours without input at every tick below
    }
    static void write_names(const std::vector<std::string>& names) {
        spit("../dat/presentset.dat", value_codec::encode_value(Value(names)));
    }
    static void write_keep(bool on) { spit("../dat/keepset.dat", value_codec::encode_value(Value(on))); }
};

TEST_F(PresentTick, AListedProgramInFrontIsLoggedWithTheLookThatDecided) {
    write_names({"Zoom.exe"});
    LogWindow log = make();
    front_exe = "zoom.exe";
    front_title = "Zoom Meeting";
    // Cleared after the sampler is made, so only the looks of the tick itself are counted.
    looked = 0;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::logged);
    // The window that was judged must be the one recorded. With a second look the user could
    // switch in between, and an unlisted program would be logged as the reason for being present.
    EXPECT_EQ(looked, 1) << "one look decides and is the sample";
    EXPECT_EQ(keep_asked, 0) << "the list already said present";
    front_exe = "notepad.exe";
    front_title = "memo - Notepad";
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::away) << "an unlisted program in front";
    const Value d = day();
    ASSERT_EQ(keys_of(d), std::vector<std::string>{"09:01:10"});
    // The stored record must carry the listed program's path, name and title from that same look,
    // not those of the window shown at the later tick.
    EXPECT_EQ(d["09:01:10"].dump(), daylog::make_log_record("C:\\w\\zoom.exe", "zoom.exe", "Zoom Meeting", 60).dump());
    EXPECT_EQ(text(), "09:01:10,zoom.exe,Zoom Meeting\r\n");
}

// The keep rule is on unless keepset.dat turns it off, and its file is read anew at each tick. The
// front program is unlisted throughout, so only the display can make these minutes present.
TEST_F(PresentTick, AKeptDisplayMakesAnIdleMinutePresentUnlessTheRuleIsOff) {
    LogWindow log = make();
    kept = true;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::logged) << "no keepset.dat: the rule is on";
    EXPECT_EQ(keep_asked, 1);
    write_keep(false);
    keep_asked = 0;
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::away);
    EXPECT_EQ(keep_asked, 0) << "with the rule off the system is not asked";
    write_keep(true);
    EXPECT_EQ(tick_at(log, 9, 3), TickResult::logged);
    kept = false;
    EXPECT_EQ(tick_at(log, 9, 4), TickResult::away) << "nobody keeps the display on";
    // Failure points the other way here than for the idle source. The user is already known to be
    // idle, so an empty answer, an exception or an empty KeepSource gives no evidence of presence
    // and the minute stays away.
    kept = std::nullopt;
    EXPECT_EQ(tick_at(log, 9, 5), TickResult::away) << "a system that cannot tell keeps nobody present";
    at(9, 6, 10);
    const KeepSource throwing = []() -> std::optional<bool> { throw std::runtime_error("bus gone"); };
    EXPECT_EQ(timer_tick(true, log, source(), throwing), TickResult::away);
    at(9, 7, 10);
    EXPECT_EQ(timer_tick(true, log, source(), KeepSource{}), TickResult::away) << "no source at all";
    EXPECT_EQ(keys_of(day()), (std::vector<std::string>{"09:01:10", "09:03:10"}));
}

// Both presence rules would apply here, yet the lock settles the tick before the window or the
// system is asked.
TEST_F(PresentTick, ALockedSessionIsAwayWithAListedProgramInFrontAndTheDisplayKept) {
    write_names({"zoom.exe"});
    front_exe = "zoom.exe";
    kept = true;
    locked = true;
    LogWindow log = make();
    looked = 0;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::away);
    EXPECT_EQ(looked, 0) << "a lock decides alone";
    EXPECT_EQ(keep_asked, 0);
    // The idle time is still over two hours after the unlock, so this tick is logged through the
    // presence rules and not through fresh input.
    locked = false;
    EXPECT_EQ(tick_at(log, 9, 2), TickResult::logged);
    EXPECT_EQ(keys_of(day()), std::vector<std::string>{"09:02:10"});
}

TEST_F(PresentTick, AtTheDeskNeitherTheListNorTheSystemIsAsked) {
    write_names({"zoom.exe"});
    LogWindow log = make();
    kept = true;
    // Twenty seconds of idle time are under the one-minute threshold, which settles presence
    // before any further question.
    input_at(9, 0, 50);
    looked = 0;
    EXPECT_EQ(tick_at(log, 9, 1), TickResult::logged);
    EXPECT_EQ(looked, 1) << "only the sample's own look";
    EXPECT_EQ(keep_asked, 0);
}

// Whatever bytes stand in presentset.dat: a list the viewer could have written counts, and
// anything else is no list (the program in front is then judged by the idle time alone);
// the file is left as it is.
TEST_F(PresentTick, OnlyAListTheViewerCouldHaveWrittenCounts) {
    // Builds n distinct names of exactly the given length: the number and a dash, padding with "a"
    // up to bytes - 8, then the 8 bytes of "zoom.exe". Entry 63 at 260 bytes is "63-" padded to
    // 252 plus 8. The length must leave room for the number, and under 8 the unsigned subtraction
    // would wrap.
    const auto names_of = [](std::size_t n, std::size_t bytes) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < n; ++i) {
            std::string name = std::to_string(i) + "-";
            name.resize(bytes - 8, 'a');
            names.push_back(name + "zoom.exe");
        }
        return names;
    };
    auto full = names_of(64, 260);
    // With the last of 64 names in front, the row passes only when the whole list at its largest
    // size is read.
    const std::string last = full.back();
    // The first of the 65 names is put in front, so a list cut down to 64 entries instead of
    // dropped would wrongly match.
    auto too_many = names_of(65, 20);
    std::string long_name(253, 'a');
    long_name += "zoom.exe";  // 261 bytes
    const std::string valid = value_codec::encode_value(Value::array({"zoom.exe"}));
    struct Case {
        std::string bytes;  // "missing" for no file
        std::string front;
        bool present;
        const char* what;
    };
    // One bad entry voids the whole list, even where a good "zoom.exe" stands beside it. The row
    // that is not UTF-8 puts the name with a replacement character in front, which would match if
    // the decoder patched the bad byte. The row claiming 4 G entries has no entries behind its
    // header, so the count cannot be taken at its word.
    const Case cases[] = {
        {"missing", "zoom.exe", false, "no file: no list"},
        {valid, "zoom.exe", true, "one name"},
        {value_codec::encode_value(Value(full)), last, true, "64 names of 260 bytes each"},
        {value_codec::encode_value(Value(too_many)), too_many[0], false, "65 names: damaged, no list"},
        {value_codec::encode_value(Value::array({long_name})), long_name, false, "a name of 261 bytes: no list"},
        {value_codec::encode_value(Value::array({"zoom.exe", ""})), "zoom.exe", false, "an empty name"},
        {value_codec::encode_value(Value::array({"zoom.exe", 5})), "zoom.exe", false, "a number among the names"},
        {value_codec::encode_value(Value::array({"zoom.exe", Value::array({"x"})})), "zoom.exe", false, "a list inside"},
        {value_codec::encode_value(Value("zoom.exe")), "zoom.exe", false, "one text, not a list"},
        {value_codec::encode_value(Value::object({{"zoom.exe", true}})), "zoom.exe", false, "a mapping"},
        {std::string("\x91\xa4zo\xffm", 6), "zo\xef\xbf\xbdm", false, "a name that is not UTF-8"},
        {valid.substr(0, valid.size() - 2), "zoom.exe", false, "cut short"},
        {valid + "\x01", "zoom.exe", false, "a trailing byte"},
        {"\xdd\xff\xff\xff\xff", "zoom.exe", false, "an array claiming 4 G entries"},
        {"", "zoom.exe", false, "empty file"},
        {"zoom.exe\n", "zoom.exe", false, "a typed text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "log");
        if (c.bytes == "missing") {
            fs::remove("../dat/presentset.dat");
        } else {
            spit("../dat/presentset.dat", c.bytes);
        }
        LogWindow log = make();
        front_exe = c.front;
        // kept stays false and the idle time is over two hours, so the list alone separates logged
        // from away.
        EXPECT_EQ(tick_at(log, 9, 1), c.present ? TickResult::logged : TickResult::away);
        if (c.bytes != "missing") {
            EXPECT_EQ(slurp("../dat/presentset.dat"), c.bytes) << "left as it is";
        }
    }
}

TEST_F(PresentTick, AKeepSettingOtherThanTrueOrFalseLeavesTheRuleOn) {
    kept = true;
    // Zero and the text "false" would switch the rule off if they were converted loosely to a
    // boolean. The two-byte row holds a valid false followed by a second one, so it must be
    // dropped for its leftover byte. With kept set, a rule wrongly turned off shows as an away
    // tick.
    const std::string cases[] = {value_codec::encode_value(Value(0)), value_codec::encode_value(Value("false")),
                                 std::string("\xc2\xc2", 2), "", std::string("\xc1", 1)};
    for (const std::string& bytes : cases) {
        spit("../dat/keepset.dat", bytes);
        fs::remove_all(dir_ / "log");
        LogWindow log = make();
        EXPECT_EQ(tick_at(log, 9, 1), TickResult::logged) << testing::PrintToString(bytes);
        EXPECT_EQ(slurp("../dat/keepset.dat"), bytes);
    }
}
