// The sampler against real day files in a scratch copy of the runtime folders.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/value.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"

#include "tests/logger/logger_home.hpp"
#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

// The text file's lines as the system writes them: in its ANSI code page on Windows
// (Shift_JIS on a Japanese one), as they are elsewhere. Converted by the system itself.
std::string in_system_codepage(const std::string& utf8) {
#ifdef _WIN32
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    const int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(m), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), n, out.data(), m, nullptr, nullptr);
    return out;
#else
    return utf8;
#endif
}

}  // namespace

// Works from Vexmora/Vexmora_Logging, as the installed logger does, with a clock and a
// window the test controls.
class Sampler : public logger_home::LoggerHome {
protected:
    LogWindow make() {
        return LogWindow([this] { return now; }, [this] { return window; });
    }
    void at(int h, int m, int s) { now.hour = h, now.minute = m, now.second = s; }

    Value day_file(const std::string& date) { return calklib::read_binaryfile(path("log/" + date + "-log_bin")); }
    std::string text_file(const std::string& date) { return slurp(dir_ / "log" / (date + "-log.txt")); }

    LocalTime now{2026, 12, 16, 9, 0, 10};
    WindowSample window{"Editor - memo.txt", "C:\\Windows\\notepad.exe", "notepad.exe"};
};

TEST_F(Sampler, FirstStartWritesLogdirAndFirstTickMakesBothFiles) {
    LogWindow log = make();
    EXPECT_EQ(slurp(dir_ / "dat" / "logdir.dat"), "../log/");
    EXPECT_FALSE(fs::exists(dir_ / "log"));
    at(9, 1, 10);
    log.loopwin();
    const Value day = day_file("20261216");
    ASSERT_EQ(day.size(), 1u);
    EXPECT_EQ(day["09:01:10"], Value::object({{"path", "C:\\Windows\\notepad.exe"},
                                               {"exe", "notepad.exe"},
                                               {"title", "Editor - memo.txt"},
                                               {"timespan", 60}}));
    EXPECT_EQ(keys_of(day["09:01:10"]), (std::vector<std::string>{"path", "exe", "title", "timespan"}));
    EXPECT_EQ(text_file("20261216"), "09:01:10,notepad.exe,Editor - memo.txt\r\n");
}

// The clock set back into minutes already logged: the second pass takes the next free
// second after each stamp it meets again, and the first pass stays as it was.
TEST_F(Sampler, ASecondPassThroughTheSameTimeKeepsBothPasses) {
    LogWindow log = make();
    for (auto [h, m, title] : {std::tuple{9, 1, "first"}, {9, 2, "second"}, {9, 3, "third"}}) {
        at(h, m, 10);
        window.title = title;
        log.loopwin();
    }
    at(9, 2, 10);  // the clock was set back
    window.title = "again";
    log.loopwin();
    const Value day = day_file("20261216");
    EXPECT_EQ(keys_of(day), (std::vector<std::string>{"09:01:10", "09:02:10", "09:03:10", "09:02:11"}));
    EXPECT_EQ(day["09:02:10"]["title"], "second");
    EXPECT_EQ(day["09:02:11"]["title"], "again");
    EXPECT_EQ(text_file("20261216"),
              "09:01:10,notepad.exe,first\r\n09:02:10,notepad.exe,second\r\n"
              "09:03:10,notepad.exe,third\r\n09:02:11,notepad.exe,again\r\n");
}

// The hour from 02:00 to 03:00 comes twice when summer time ends (Europe/Berlin, last
// Sunday of October): every minute of both passes is in the day, none replaced.
TEST_F(Sampler, SummerTimeEndingKeepsBothPassesOfTheRepeatedHour) {
    now = {2026, 10, 25, 1, 58, 10};
    LogWindow log = make();
    std::vector<std::string> titles;
    const auto tick = [&](int h, int m, const std::string& title) {
        at(h, m, 10);
        window.title = title;
        titles.push_back(title);
        EXPECT_TRUE(log.loopwin()) << title;
    };
    tick(1, 59, "before");
    for (int pass = 1; pass <= 2; ++pass)
        for (int m = 0; m < 60; ++m) tick(2, m, "pass " + std::to_string(pass) + " minute " + std::to_string(m));
    tick(3, 0, "after");
    const Value day = day_file("20261025");
    ASSERT_EQ(day.size(), titles.size());
    std::vector<std::string> stored;
    for (const auto& [_, record] : day.items()) stored.push_back(record["title"]);
    EXPECT_EQ(stored, titles);
    EXPECT_EQ(day["02:00:10"]["title"], "pass 1 minute 0");
    EXPECT_EQ(day["02:00:11"]["title"], "pass 2 minute 0");
}

// Where the next seconds are all taken, the second pass takes the nearest free one before.
TEST(Calklib, FreeStampIsTheNextFreeSecondThenTheLastOneBefore) {
    const Value r = Value::object({{"title", "x"}});
    const struct {
        const char* what;
        std::vector<std::string> taken;
        std::string wanted;
        std::optional<std::string> given;
    } cases[] = {
        {"free", {"09:00:00"}, "09:00:01", "09:00:01"},
        {"taken", {"09:00:00"}, "09:00:00", "09:00:01"},
        {"a run taken", {"09:00:00", "09:00:01", "09:00:02"}, "09:00:00", "09:00:03"},
        {"across the minute", {"09:00:59"}, "09:00:59", "09:01:00"},
        {"end of the day", {"23:59:58", "23:59:59"}, "23:59:59", "23:59:57"},
    };
    for (const auto& c : cases) {
        Value day = Value::object();
        for (const auto& stamp : c.taken) day[stamp] = r;
        EXPECT_EQ(calklib::free_stamp(day, c.wanted), c.given) << c.what;
    }
}

// A console may set a title of any length: the record keeps 2,048 bytes of it, cut before
// a character that would not fit whole.
TEST_F(Sampler, LongTitlesAreCutAtACharacterBoundary) {
    const struct {
        const char* what;
        std::string title;
        std::string kept;
    } cases[] = {
        {"short", "vim - memo", "vim - memo"},
        {"exactly the bound", std::string(2048, 'a'), std::string(2048, 'a')},
        {"ascii over", std::string(70'000, 'b'), std::string(2048, 'b')},
        // 2047 ASCII bytes, then a 3-byte character across the bound: it goes whole.
        {"character across the bound", std::string(2047, 'c') + "漢字", std::string(2047, 'c')},
        {"character ending at the bound", std::string(2045, 'd') + "漢字", std::string(2045, 'd') + "漢"},
    };
    LogWindow log = make();
    int minute = 0;
    for (const auto& c : cases) {
        at(11, ++minute, 0);
        window.title = c.title;
        ASSERT_TRUE(log.loopwin()) << c.what;
        const std::string stamp = calklib::today_str("%H:%M:%S", now);
        EXPECT_EQ(day_file("20261216")[stamp]["title"], c.kept) << c.what;
    }
}

TEST_F(Sampler, RestartContinuesTheDay) {
    {
        LogWindow morning = make();
        at(9, 59, 5);
        morning.loopwin();
        at(10, 0, 5);
        morning.loopwin();
    }
    at(11, 0, 30);
    LogWindow afternoon = make();
    at(11, 1, 30);
    window = {"Terminal", "/usr/bin/xterm", "xterm"};
    afternoon.loopwin();
    EXPECT_EQ(keys_of(day_file("20261216")), (std::vector<std::string>{"09:59:05", "10:00:05", "11:01:30"}));
    EXPECT_EQ(text_file("20261216"),
              "09:59:05,notepad.exe,Editor - memo.txt\r\n10:00:05,notepad.exe,Editor - memo.txt\r\n"
              "11:01:30,xterm,Terminal\r\n");
}

TEST_F(Sampler, MidnightStartsANewFileWithOnlyTheNewSample) {
    LogWindow log = make();
    at(23, 59, 40);
    log.loopwin();
    const std::string yesterday_bytes = slurp(dir_ / "log" / "20261216-log_bin");
    now.day = 17;
    at(0, 0, 40);
    log.loopwin();
    EXPECT_EQ(log.date, "20261217");
    EXPECT_EQ(keys_of(day_file("20261217")), std::vector<std::string>{"00:00:40"});
    EXPECT_EQ(slurp(dir_ / "log" / "20261216-log_bin"), yesterday_bytes);
    EXPECT_EQ(text_file("20261217"), "00:00:40,notepad.exe,Editor - memo.txt\r\n");
}

TEST_F(Sampler, TheNewDaysExistingFileIsContinuedAtMidnight) {
    // A file for the 17th already exists (say, from a clock that ran ahead): the first
    // sample of the 17th goes after its records, as a start on the 17th would put it.
    fs::create_directories(dir_ / "log");
    ASSERT_TRUE(calklib::write_binaryfile(path("log/20261217-log_bin"),
                                          Value::object({{"08:00:00", Value::object({{"path", ""}, {"exe", ""}, {"title", "old"}, {"timespan", 60}})}})));
    LogWindow log = make();
    now.day = 17;
    at(0, 0, 40);
    log.loopwin();
    EXPECT_EQ(keys_of(day_file("20261217")), (std::vector<std::string>{"08:00:00", "00:00:40"}));
    EXPECT_EQ(day_file("20261217")["08:00:00"]["title"], "old");
}

// The day starts over, but the bytes that could not be read are kept beside the file,
// under a name no reader takes for a day, before the first sample replaces it.
TEST_F(Sampler, UnreadableDayFileAtStartStartsTheDayOverAndIsKeptBeside) {
    fs::create_directories(dir_ / "log");
    spit(dir_ / "log" / "20261216-log_bin", "\x82\xa1" "a");  // cut short
    spit(dir_ / "log" / "20261216-log.txt", "08:00:00,a.exe,earlier\r\n");
    LogWindow log = make();
    EXPECT_TRUE(log.logdata_b2.empty());
    EXPECT_FALSE(fs::exists(dir_ / "log" / "20261216-log_bin.damaged-090010"));  // nothing before a write
    at(9, 1, 10);
    EXPECT_TRUE(log.loopwin());
    EXPECT_EQ(keys_of(day_file("20261216")), std::vector<std::string>{"09:01:10"});
    EXPECT_EQ(slurp(dir_ / "log" / "20261216-log_bin.damaged-090110"), "\x82\xa1" "a");
    EXPECT_EQ(text_file("20261216"), "08:00:00,a.exe,earlier\r\n09:01:10,notepad.exe,Editor - memo.txt\r\n");
    at(9, 2, 10);
    EXPECT_TRUE(log.loopwin());
    EXPECT_FALSE(fs::exists(dir_ / "log" / "20261216-log_bin.damaged-090210"));
}

TEST_F(Sampler, FolderThatCannotBeMadeKeepsTheRecordForTheNextWrite) {
    spit(dir_ / "log", "a file standing where the log folder should be");
    LogWindow log = make();
    at(9, 1, 10);
    window.title = "lost minute";
    log.loopwin();
    EXPECT_EQ(log.logdata_b2.size(), 1u);
    fs::remove(dir_ / "log");
    at(9, 2, 10);
    window.title = "next minute";
    log.loopwin();
    const Value day = day_file("20261216");
    EXPECT_EQ(keys_of(day), (std::vector<std::string>{"09:01:10", "09:02:10"}));
    EXPECT_EQ(day["09:01:10"]["title"], "lost minute");
    // Only the binary file catches up; the text line of the failed minute is gone.
    EXPECT_EQ(text_file("20261216"), "09:02:10,notepad.exe,next minute\r\n");
}

TEST_F(Sampler, ReadOnlyDayFileReportsTheFailureAndCatchesUpLater) {
    LogWindow log = make();
    at(9, 1, 10);
    log.loopwin();
    const auto file = dir_ / "log" / "20261216-log_bin";
    test_support::make_read_only(file);
    EXPECT_FALSE(calklib::write_binaryfile(file.string(), Value::object()));
    at(9, 2, 10);
    log.loopwin();
    EXPECT_EQ(keys_of(day_file("20261216")), std::vector<std::string>{"09:01:10"});
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    at(9, 3, 10);
    log.loopwin();
    EXPECT_EQ(keys_of(day_file("20261216")), (std::vector<std::string>{"09:01:10", "09:02:10", "09:03:10"}));
}

TEST_F(Sampler, TitlesAreCleanedAndWrittenAsTheyAre) {
    struct Case {
        const char* what;
        WindowSample seen;
        std::string title;
        std::string line;
    };
    const Case cases[] = {
        {"emoji removed", {"Chat 😀 連絡 🎉!", "C:\\a\\chat.exe", "chat.exe"}, "Chat  連絡 !", "chat.exe,Chat  連絡 !"},
        {"commas stay", {"a, b, c", "/usr/bin/ed", "ed"}, "a, b, c", "ed,a, b, c"},
        {"no process", {"管理者: コマンド プロンプト", "", ""}, "管理者: コマンド プロンプト", ",管理者: コマンド プロンプト"},
        {"no window", {"", "", ""}, "", ","},
        {"invalid bytes dropped", {"bad\xff" "byte", "", ""}, "badbyte", ",badbyte"},
    };
    LogWindow log = make();
    std::string expected_text;
    int minute = 0;
    for (const auto& c : cases) {
        at(10, ++minute, 0);
        window = c.seen;
        log.loopwin();
        const std::string stamp = calklib::today_str("%H:%M:%S", now);
        const Value day = day_file("20261216");
        EXPECT_EQ(day[stamp]["title"], c.title) << c.what;
        EXPECT_EQ(day[stamp]["path"], c.seen.path) << c.what;
        EXPECT_EQ(day[stamp]["timespan"], 60) << c.what;
        expected_text += stamp + "," + c.line + "\r\n";
    }
    EXPECT_EQ(text_file("20261216"), in_system_codepage(expected_text));
}

// The system gives a program's path as raw bytes: on Linux whatever the folder's name
// holds (Shift_JIS from a Windows archive), on Windows a lone surrogate that a careless
// conversion turns into the bytes of one. The record holds UTF-8 with U+FFFD in their
// place, the exe stays the path's last component, and both readers take the day whole.
TEST_F(Sampler, PathAndExeOfAnyBytesReachTheDayFileAsUtf8BothReadersTakeWhole) {
    struct Case {
        const char* what;
        WindowSample seen;
        std::string path;
        std::string exe;
    };
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const Case cases[] = {
        {"Shift_JIS folder", {"memo", "/home/u/\x83\x65\x83\x58\x83\x67/ed", "ed"},
         "/home/u/" + r + "e" + r + "X" + r + "g/ed", "ed"},
        {"Shift_JIS program", {"memo", "/opt/\x83\x65.bin", "\x83\x65.bin"}, "/opt/" + r + "e.bin", r + "e.bin"},
        {"cut off at the end", {"memo", "/usr/bin/caf\xC3", "caf\xC3"}, "/usr/bin/caf" + r, "caf" + r},
        {"surrogate as bytes", {"memo", "C:\\\xED\xA0\x80.exe", "\xED\xA0\x80.exe"},
         "C:\\" + r + r + r + ".exe", r + r + r + ".exe"},
        {"valid text unchanged", {"memo", "C:\\Program Files\\メモ帳\\notepad.exe", "notepad.exe"},
         "C:\\Program Files\\メモ帳\\notepad.exe", "notepad.exe"},
    };
    LogWindow log = make();
    int minute = 0;
    for (const auto& c : cases) {
        at(10, ++minute, 0);
        window = c.seen;
        EXPECT_TRUE(log.loopwin()) << c.what;
        const Value& record = log.logdata_b2[calklib::today_str("%H:%M:%S", now)];
        EXPECT_EQ(record["path"], c.path) << c.what;
        EXPECT_EQ(record["exe"], c.exe) << c.what;
    }
    const std::string file = path("log/20261216-log_bin");
    const calklib::DayFile logger_read = calklib::read_day_file(file);
    EXPECT_TRUE(logger_read.whole);
    EXPECT_EQ(logger_read.day, log.logdata_b2);
    const std::string bytes = slurp(file);
    const daylog::DayScan viewer_read = daylog::scan_day(bytes);
    EXPECT_TRUE(viewer_read.whole());
    ASSERT_EQ(viewer_read.records.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(viewer_read.records[i].path, cases[i].path) << cases[i].what;
        EXPECT_EQ(viewer_read.records[i].exe, cases[i].exe) << cases[i].what;
    }
}

struct LogdirCase {
    const char* what;
    std::string content;
    std::string prefix;
};

TEST_F(Sampler, LogdirIsReadAndWrittenBackAlone) {
    const LogdirCase cases[] = {
        {"three lines", "../elsewhere/\n../b/\n../c/\n", "../elsewhere/"},
        {"CR LF", "../log2/\r\n", "../log2/"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        fs::create_directories(dir_ / "dat");
        spit(dir_ / "dat" / "logdir.dat", c.content);
        LogWindow log = make();
        EXPECT_EQ(log.dir, c.prefix) << c.what;
        EXPECT_EQ(slurp(dir_ / "dat" / "logdir.dat"), c.prefix) << c.what;
    }
}

TEST_F(Sampler, EmptyPrefixWritesBesideTheLogger) {
    fs::create_directories(dir_ / "dat");
    spit(dir_ / "dat" / "logdir.dat", "");
    LogWindow log = make();
    at(9, 1, 10);
    log.loopwin();
    EXPECT_EQ(calklib::read_binaryfile(path("Vexmora_Logging/20261216-log_bin")).size(), 1u);
}

TEST_F(Sampler, LogdirChangedWhileRunningTakesEffectAtNextStart) {
    LogWindow log = make();
    spit(dir_ / "dat" / "logdir.dat", "../other/");
    at(9, 1, 10);
    log.loopwin();
    EXPECT_TRUE(fs::exists(dir_ / "log" / "20261216-log_bin"));
    EXPECT_FALSE(fs::exists(dir_ / "other"));
}

TEST(Calklib, PlainReadGivesAnEmptyDayForAnythingElse) {
    const auto dir = test_support::make_scratch_dir("calklib");
    const std::pair<const char*, Value> cases[] = {
        {"a list", Value::array({1})},
        {"record missing a key", Value::object({{"09:00:00", Value::object({{"path", ""}, {"exe", ""}, {"title", ""}})}})},
        {"timespan as text", Value::object({{"09:00:00", Value::object({{"path", ""}, {"exe", ""}, {"title", ""}, {"timespan", "60"}})}})},
    };
    for (const auto& [what, value] : cases) {
        const auto file = (dir / "d-log_bin").string();
        ASSERT_TRUE(calklib::write_binaryfile(file, value));
        EXPECT_EQ(calklib::read_binaryfile(file), Value::object()) << what;
    }
    EXPECT_EQ(calklib::read_binaryfile((dir / "missing").string()), Value::object());
    fs::remove_all(dir);
}

#ifndef _WIN32
// What the day files tell is the user's alone: the folder the logger makes is 0700, the
// day files 0600, whatever the umask lets others have.
TEST_F(Sampler, TheLogFolderAndDayFilesAreTheUsersAlone) {
    const mode_t old_mask = ::umask(022);
    LogWindow log = make();
    at(9, 1, 10);
    ASSERT_TRUE(log.loopwin());
    ::umask(old_mask);
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(dir_ / "log"), fs::perms::owner_all);
    EXPECT_EQ(mode(dir_ / "log" / "20261216-log_bin"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(dir_ / "log" / "20261216-log.txt"), fs::perms::owner_read | fs::perms::owner_write);
}

// A link planted at a day file's name is never written through: the file it leads to stays
// as it was, the binary day file takes the link's place, and the text line is given up.
TEST_F(Sampler, ALinkPlantedAtADayFilesNameIsNeverWrittenThrough) {
    fs::create_directories(dir_ / "log");
    fs::create_directories(dir_ / "elsewhere");
    const fs::path bin_target = dir_ / "elsewhere" / "a";
    const fs::path txt_target = dir_ / "elsewhere" / "b";
    spit(bin_target, "not the logger's");
    spit(txt_target, "not the logger's either");
    fs::create_symlink(bin_target, dir_ / "log" / "20261216-log_bin");
    fs::create_symlink(txt_target, dir_ / "log" / "20261216-log.txt");
    LogWindow log = make();
    at(9, 1, 10);
    EXPECT_TRUE(log.loopwin());
    EXPECT_EQ(slurp(bin_target), "not the logger's");
    EXPECT_EQ(slurp(txt_target), "not the logger's either");
    EXPECT_FALSE(fs::is_symlink(dir_ / "log" / "20261216-log_bin"));
    EXPECT_EQ(keys_of(day_file("20261216")), std::vector<std::string>{"09:01:10"});
}
#endif
