// Both readers of the binary day file, one rule: the same crafted files go through the
// viewer's reader (read_logfile) and the logger's start (LogWindow), which must count and
// keep the same records. Then the logger's first sample: a file it could not take whole
// is copied aside before it is replaced, and the text day file goes on as before.
#include "../support/scratch.hpp"

#include "common/daylog.hpp"
#include "common/value.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/teisu_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;

// ---- MessagePack written by hand: most of these files are what our writer never makes.
std::string str(std::string_view s) {
    std::string out = s.size() < 32 ? std::string(1, static_cast<char>(0xA0 | s.size()))
                                    : std::string("\xd9") + static_cast<char>(s.size());
    return out + std::string(s);
}
std::string map_of(const std::vector<std::pair<std::string, std::string>>& entries) {  // key bytes, value bytes
    std::string out(1, static_cast<char>(0x80 | entries.size()));
    for (const auto& [k, v] : entries) out += k + v;
    return out;
}
const std::string SIXTY = "\x3c";
const std::string NEG_SIXTY = "\xd0\xc4";
const std::string ONE_DAY = std::string("\xce\x00\x01\x51\x80", 5);      // 86400
const std::string DAY_AND_A_SECOND = std::string("\xce\x00\x01\x51\x81", 5);
const std::string U64_MAX = "\xcf" + std::string(8, '\xff');
const std::string FLOAT_SIXTY = std::string("\xcb\x40\x4e\x00\x00\x00\x00\x00\x00", 9);

// A record with the four keys (title and timespan as raw bytes) and `more` after them.
std::string record(const std::string& exe, const std::string& timespan = SIXTY,
                   const std::vector<std::pair<std::string, std::string>>& more = {}) {
    std::vector<std::pair<std::string, std::string>> fields = {{str("path"), str("/usr/bin/" + exe)},
                                                               {str("exe"), str(exe)},
                                                               {str("title"), str("T " + exe)},
                                                               {str("timespan"), timespan}};
    fields.insert(fields.end(), more.begin(), more.end());
    return map_of(fields);
}
std::string day_of(const std::vector<std::pair<std::string, std::string>>& records) {  // stamp, record bytes
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [stamp, r] : records) entries.emplace_back(str(stamp), r);
    return map_of(entries);
}
std::string nested_arrays(int depth) { return std::string(static_cast<std::size_t>(depth), '\x91') + "\xc0"; }

struct RuleCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> counted;  // stamps that count, in order
    bool whole;                        // nothing in the file is left out
};

std::vector<RuleCase> rule_cases() {
    const std::string a = record("a.exe"), b = record("b.exe"), c = record("c.exe");
    // A record at depth 1, its extra value at depth 2: `levels` more arrays put the
    // innermost value at depth 2 + levels. The codec reads up to MAX_DEPTH.
    const int to_the_limit = value_codec::MAX_DEPTH - 2;
    return {
        {"four keys", day_of({{"09:00:00", a}, {"09:01:00", b}}), {"09:00:00", "09:01:00"}, true},
        {"an empty day", day_of({}), {}, true},
        {"a fifth key from a newer version", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\x01"}})}, {"09:01:00", b}}),
         {"09:00:00", "09:01:00"}, true},
        {"a fifth key holding a list and a map",
         day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\x92\x01\xc0"}, {str("y"), map_of({{str("k"), "\xc3"}})}})}}),
         {"09:00:00"}, true},
        {"keys in another order",
         day_of({{"09:00:00", map_of({{str("timespan"), SIXTY}, {str("title"), str("t")}, {str("exe"), str("a.exe")}, {str("path"), str("")}})}}),
         {"09:00:00"}, true},
        {"a stamp that is no time", day_of({{"morning", a}, {"09:01:00", b}}), {"morning", "09:01:00"}, true},
        {"timespans of 0 and of a whole day", day_of({{"09:00:00", record("a.exe", std::string(1, '\0'))}, {"09:01:00", record("b.exe", ONE_DAY)}}),
         {"09:00:00", "09:01:00"}, true},
        {"a record missing its title",
         day_of({{"09:00:00", a}, {"09:01:00", map_of({{str("path"), str("")}, {str("exe"), str("b.exe")}, {str("timespan"), SIXTY}})}, {"09:02:00", c}}),
         {"09:00:00"}, false},
        {"timespan as text", day_of({{"09:00:00", a}, {"09:01:00", record("b.exe", str("60"))}, {"09:02:00", c}}), {"09:00:00"}, false},
        {"timespan as a decimal", day_of({{"09:00:00", a}, {"09:01:00", record("b.exe", FLOAT_SIXTY)}}), {"09:00:00"}, false},
        {"negative timespan", day_of({{"09:00:00", a}, {"09:01:00", record("b.exe", NEG_SIXTY)}, {"09:02:00", c}}), {"09:00:00"}, false},
        {"timespan over a day", day_of({{"09:00:00", a}, {"09:01:00", record("b.exe", DAY_AND_A_SECOND)}}), {"09:00:00"}, false},
        {"timespan of 2^64-1", day_of({{"09:00:00", a}, {"09:01:00", record("b.exe", U64_MAX)}}), {"09:00:00"}, false},
        {"a record that is a list", day_of({{"09:00:00", a}, {"09:01:00", "\x92\x01\x02"}, {"09:02:00", c}}), {"09:00:00"}, false},
        {"a record that is nil, first", day_of({{"09:00:00", "\xc0"}, {"09:01:00", b}}), {}, false},
        {"exe as nil", day_of({{"09:00:00", a}, {"09:01:00", map_of({{str("path"), str("")}, {str("exe"), "\xc0"}, {str("title"), str("t")}, {str("timespan"), SIXTY}})}}),
         {"09:00:00"}, false},
        // A mapping of the value model keeps one entry per key: the later value, in the
        // first one's place.
        {"a stamp twice", day_of({{"09:00:00", a}, {"09:01:00", b}, {"09:00:00", c}}), {"09:00:00", "09:01:00"}, false},
        {"a bad record replaced by a good one", day_of({{"09:00:00", "\xc0"}, {"09:01:00", b}, {"09:00:00", c}}),
         {"09:00:00", "09:01:00"}, false},
        {"timespan twice, text then number", day_of({{"09:00:00", record("a.exe", str("60"), {{str("timespan"), SIXTY}})}}), {"09:00:00"}, true},
        {"timespan twice, number then text", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("timespan"), str("60")}})}}), {}, false},
        {"extra value nested to the codec's limit", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), nested_arrays(to_the_limit)}})}}),
         {"09:00:00"}, true},
        // What is no value of the model is unreadable for both.
        {"extra value nested one level more", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), nested_arrays(to_the_limit + 1)}})}}),
         {}, false},
        {"an integer key inside a record", day_of({{"09:00:00", record("a.exe", SIXTY, {{"\x01", "\x01"}})}}), {}, false},
        {"an integer key deeper down", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\x81\x01\x01"}})}}), {}, false},
        {"binary data in an extra key", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\xc4\x01z"}})}}), {}, false},
        {"an extension type in an extra key", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\xd4\x01\x00"}})}}), {}, false},
        {"invalid UTF-8 in an extra key", day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), str("\xff")}})}}), {}, false},
        {"integer stamps", map_of({{"\x01", a}}), {}, false},
        {"cut short", day_of({{"09:00:00", a}, {"09:01:00", b}}).substr(0, 30), {}, false},
        {"a trailing byte", day_of({{"09:00:00", a}}) + "\xc0", {}, false},
        {"a list, not a day", "\x91" + a, {}, false},
        {"no bytes at all", "", {}, false},
    };
}

constexpr const char* DAY = "20240310-log_bin";
constexpr const char* TEXT_DAY = "20240310-log.txt";
constexpr const char* KEPT = "20240310-log_bin.damaged-090110";
const std::string EARLIER_LINE = "08:00:00,a.exe,earlier\r\n";
const std::string NEW_LINE = "09:01:10,ed,Editor\r\n";

// One runtime folder per case: Vexmora/Vexmora_Logging is the logger's working directory.
class BothDayReaders : public test_support::ScratchDir {
protected:
    void TearDown() override {
        fs::current_path(back_);
        ScratchDir::TearDown();
    }
    void enter(const std::string& name) {
        const fs::path root = dir_ / name;
        fs::create_directories(root / "Vexmora_Logging");
        fs::create_directories(root / "log");
        fs::current_path(root / "Vexmora_Logging");
        log_ = root / "log";
    }
    LogWindow start() {
        return LogWindow([this] { return now_; }, [] { return WindowSample{"Editor", "/usr/bin/ed", "ed"}; });
    }
    // The stamps the viewer counts under an all-data search without rules or NG list,
    // with their records' texts.
    std::vector<std::string> viewer_counts(std::vector<Value>* records = nullptr) {
        TextPool texts;
        const DayRead day = read_logfile((log_ / DAY).string(), teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
        std::vector<std::string> stamps;
        for (const auto& s : day.samples) {
            stamps.emplace_back(texts.view(s.stamp));
            if (records)
                records->push_back(daylog::make_log_record(texts.view(s.record.path), texts.view(s.record.exe),
                                                           texts.view(s.record.title), s.record.timespan));
        }
        return stamps;
    }
    std::vector<std::string> files_in_log() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(log_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path back_ = fs::current_path();
    fs::path log_;
    LocalTime now_{2024, 3, 10, 9, 0, 10};
};

std::vector<std::string> keys_of(const Value& mapping) {
    std::vector<std::string> keys;
    for (const auto& [k, _] : mapping.items()) keys.push_back(k);
    return keys;
}

TEST_F(BothDayReaders, CountAndKeepTheSameRecordsAndKeepWhatTheyCannotRead) {
    int n = 0;
    for (const auto& c : rule_cases()) {
        SCOPED_TRACE(c.what);
        enter("case" + std::to_string(n++));
        spit(log_ / DAY, c.bytes);
        spit(log_ / TEXT_DAY, EARLIER_LINE);

        std::vector<Value> viewer_records;
        const auto viewer = viewer_counts(&viewer_records);
        now_ = {2024, 3, 10, 9, 0, 10};
        LogWindow logger = start();
        EXPECT_EQ(viewer, c.counted);
        EXPECT_EQ(keys_of(logger.logdata_b2), c.counted);
        // The same records, field by field (the logger's may carry further keys).
        std::size_t i = 0;
        for (const auto& [stamp, kept] : logger.logdata_b2.items()) {
            if (i >= viewer_records.size()) {
                ADD_FAILURE() << "the logger keeps more than the viewer counts";
                break;
            }
            for (const char* key : {daylog::KEY_PATH, daylog::KEY_EXE, daylog::KEY_TITLE, daylog::KEY_TIMESPAN})
                EXPECT_EQ(kept.at(key), viewer_records[i].at(key)) << stamp << " " << key;
            ++i;
        }

        // The first sample: a file not taken whole is copied aside first, byte for byte.
        now_.minute = 1;
        EXPECT_TRUE(logger.loopwin());
        if (c.whole) {
            EXPECT_EQ(files_in_log(), sorted({DAY, TEXT_DAY}));
        } else {
            EXPECT_EQ(files_in_log(), sorted({DAY, KEPT, TEXT_DAY}));
            EXPECT_EQ(slurp(log_ / KEPT), c.bytes);
        }
        std::vector<std::string> after = c.counted;
        after.push_back("09:01:10");
        EXPECT_EQ(viewer_counts(), after);
        EXPECT_EQ(slurp(log_ / TEXT_DAY), EARLIER_LINE + NEW_LINE);

        // One copy is enough: the next samples write as always.
        now_.minute = 2;
        EXPECT_TRUE(logger.loopwin());
        EXPECT_EQ(files_in_log().size(), c.whole ? 2u : 3u);
    }
}

// A newer version's key goes on with its record when the logger rewrites the day.
TEST_F(BothDayReaders, FurtherKeysSurviveTheLoggersRewrite) {
    enter("newer");
    const std::string bytes = day_of({{"09:00:00", record("a.exe", SIXTY, {{str("x"), "\x92\x01" + str("two")}})}});
    spit(log_ / DAY, bytes);
    LogWindow logger = start();
    now_.minute = 1;
    ASSERT_TRUE(logger.loopwin());
    const Value day = calklib::read_binaryfile((log_ / DAY).string());
    ASSERT_EQ(keys_of(day), (std::vector<std::string>{"09:00:00", "09:01:10"}));
    EXPECT_EQ(day["09:00:00"]["x"], Value::array({1, "two"}));
    EXPECT_FALSE(fs::exists(log_ / KEPT));
}

// No day file at all: nothing to keep.
TEST_F(BothDayReaders, AMissingDayFileLeavesNoCopy) {
    enter("missing");
    LogWindow logger = start();
    now_.minute = 1;
    ASSERT_TRUE(logger.loopwin());
    EXPECT_EQ(files_in_log(), sorted({DAY, TEXT_DAY}));
}

// A copy of the same second is not replaced: the next copy takes the next free name.
TEST_F(BothDayReaders, AKeptCopyIsNeverReplaced) {
    enter("taken");
    spit(log_ / DAY, "\x82\xa1" "a");
    spit(log_ / KEPT, "an earlier copy");
    LogWindow logger = start();
    now_.minute = 1;
    ASSERT_TRUE(logger.loopwin());
    EXPECT_EQ(slurp(log_ / KEPT), "an earlier copy");
    EXPECT_EQ(slurp(log_ / (std::string(KEPT) + "-2")), "\x82\xa1" "a");
}

// A file the logger cannot even open is neither copied nor replaced: the sample stays in
// memory and the text file goes on.
TEST_F(BothDayReaders, ADayFileThatCannotBeOpenedIsNotReplaced) {
    enter("folder");
    fs::create_directories(log_ / DAY / "inside");  // a folder where the day file should be
    spit(log_ / TEXT_DAY, EARLIER_LINE);
    LogWindow logger = start();
    EXPECT_TRUE(logger.logdata_b2.empty());
    now_.minute = 1;
    EXPECT_FALSE(logger.loopwin());
    EXPECT_TRUE(fs::is_directory(log_ / DAY / "inside"));
    EXPECT_EQ(logger.logdata_b2.size(), 1u);
    EXPECT_EQ(slurp(log_ / TEXT_DAY), EARLIER_LINE + NEW_LINE);
    EXPECT_FALSE(fs::exists(log_ / KEPT));
}

}  // namespace
