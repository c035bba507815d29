// Hostile files (deep nesting, lengths that claim gigabytes, invalid UTF-8, a day file of
// 100 MB) through every reader: each gives its default or an empty day, with no stack
// overflow and no allocation of a claimed size.
//
// Allocations are watched by replacing operator new in this program and keeping the
// largest single request: exact and deterministic, and it also works under
// AddressSanitizer, which an address-space limit (RLIMIT_AS) would break with its
// terabytes of reserved shadow memory. Every buffer of the readers comes from operator
// new (std::string, std::vector, nlohmann's values).
#include "../support/scratch.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/idleset.hpp"
#include "common/presentset.hpp"
#include "logger/calklib.hpp"
#include "logger/main.hpp"
#include "platform/utf8.hpp"
#include "tests/support/build_report.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/teisu.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>

namespace {
std::atomic<std::size_t> g_largest_allocation{0};

void* counted_allocation(std::size_t n) {
    std::size_t seen = g_largest_allocation.load(std::memory_order_relaxed);
    while (n > seen && !g_largest_allocation.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    return std::malloc(n ? n : 1);
}
}  // namespace

// The replacements below pair malloc with free on purpose; gcc cannot see that they are
// the operators themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (void* p = counted_allocation(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted_allocation(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted_allocation(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted_allocation(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using test_support::spit;

constexpr std::uint64_t kHundredMegabytes = 100ull << 20;
// Far below any claimed size (4 GB and more), far above what a read of a small file needs
// (the reader's table of the day's 86,400 stamps is 345 kB).
constexpr std::size_t kSmallFileBudget = 1u << 20;

// ---- MessagePack pieces, written by hand: these files are what our writers never make.
std::string be32(std::uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}
std::string str(std::string_view s) {  // fixstr or str8, with the bytes as given
    std::string out = s.size() < 32 ? std::string(1, static_cast<char>(0xA0 | s.size()))
                                    : std::string("\xd9") + static_cast<char>(s.size());
    return out + std::string(s);
}
std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
constexpr std::uint32_t kClaim = 0xFFFFFFF0u;
std::string nested_arrays(int depth) { return repeat("\x91", depth) + "\xc0"; }
std::string nested_maps(int depth) { return repeat("\x81" + str("k"), depth) + "\xc0"; }

// A day of one record whose `field` holds the raw bytes `value`, the other fields sane.
std::string day_with(std::string_view field, const std::string& value, std::string_view stamp = "09:00:00") {
    const auto text_or_raw = [&](std::string_view name, std::string_view sane) {
        return str(name) + (name == field ? value : str(sane));
    };
    return "\x81" + str(stamp) + "\x84" + text_or_raw("path", "/usr/bin/editor") + text_or_raw("exe", "editor") +
           text_or_raw("title", "Notes") + str("timespan") + (field == "timespan" ? value : std::string("\x3c"));
}
std::string valid_day() { return day_with("", ""); }

struct HostileCase {
    const char* name;
    std::string bytes;
};

std::vector<HostileCase> hostile_files() {
    return {
        {"arrays_1000_deep", nested_arrays(1000)},
        {"maps_1000_deep", nested_maps(1000)},
        {"arrays_100000_deep", nested_arrays(100000)},
        {"day_path_1000_deep_arrays", day_with("path", nested_arrays(1000))},
        {"day_title_1000_deep_maps", day_with("title", nested_maps(1000))},
        {"str32_claim", "\xdb" + be32(kClaim) + "abc"},
        {"bin32_claim", "\xc6" + be32(kClaim) + "abc"},
        {"array32_claim", "\xdd" + be32(kClaim) + "\xc0\xc0"},
        {"map32_claim", "\xdf" + be32(kClaim) + str("k") + "\xc0"},
        {"map32_claim_then_a_real_record", "\xdf" + be32(kClaim) + valid_day().substr(1)},
        {"day_title_str32_claim", day_with("title", "\xdb" + be32(kClaim) + "abc")},
        {"day_path_bin32_claim", day_with("path", "\xc6" + be32(kClaim) + "abc")},
        {"day_exe_array32_claim", day_with("exe", "\xdd" + be32(kClaim) + "\xc0")},
        {"day_title_map32_claim", day_with("title", "\xdf" + be32(kClaim) + "\xc0")},
        {"day_title_invalid_utf8", day_with("title", str("Caf\xc3\x28"))},
        {"day_exe_overlong_utf8", day_with("exe", str("\xc0\xafx.exe"))},
        {"day_path_surrogate_utf8", day_with("path", str("C:\\\xed\xa0\x80.exe"))},
        {"day_stamp_cut_utf8", day_with("", "", "09:00:\xe3\x81")},
        {"text_list_invalid_utf8", "\x92" + str("ok") + str("\xff\xfe")},
        {"history_invalid_utf8", "\x82" + str("suggest_app") + "\x91" + str("- -ALL DATA- -") + str("suggest") + "\x91" +
                                     str("\x80news")},
    };
}

// Every reader of the two programs, each on its own file holding the same bytes.
class HostileFiles : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        back_ = fs::current_path();
        fs::create_directories(dir_ / "work");
        fs::current_path(dir_ / "work");
    }
    void TearDown() override {
        fs::current_path(back_);
        ScratchDir::TearDown();
    }

    static std::vector<std::string> paths() {
        return {teisu::DAT_NG_PATH,      teisu::DAT_APPSET_PATH, teisu::DAT_SUGGEST_PATH, teisu::DAT_FIRST_PATH,
                teisu::DAT_LOGDIR_PATH,  kCachePath,             kDayPath,                teisu::DAT_IDLESET_PATH,
                presentset::DAT_PRESENTSET_PATH, presentset::DAT_KEEPSET_PATH};
    }
    static void place(const std::string& bytes) {
        for (const auto& p : paths()) {
            fs::create_directories(fs::path(p).parent_path());
            spit(p, bytes);
        }
    }
    // A sparse file: `head`, then zeros up to `size`.
    static void place_sparse(const std::string& head, std::uint64_t size) {
        for (const auto& p : paths()) {
            fs::create_directories(fs::path(p).parent_path());
            spit(p, head);
            fs::resize_file(p, size);
        }
    }

    // Reads every file with its reader and expects the default or an empty day; returns
    // the largest single allocation made meanwhile.
    static std::size_t read_all_expecting_defaults() {
        Value ng_default = Value::array();
        for (const char* name : teisu::DAT_NG_DEF) ng_default.push_back(name);
        const std::vector<std::string> link_default = {"label", "address"};

        g_largest_allocation = 0;
        const Value ng = dat_func::dat_read_bin(teisu::DAT_NG_PATH, ng_default, binaryset::is_text_list);
        const Value rules = dat_func::dat_read_bin(teisu::DAT_APPSET_PATH, Value::array(), binaryset::is_rule_list);
        const ConfigSet history = ConfigSet::read(DataRoot::working_folder());
        const auto marker = binaryset::read_binaryfile(teisu::DAT_FIRST_PATH);
        const auto cache = cash::cash_read(kCachePath);
        TextPool texts;
        const DayRead day = read_logfile(kDayPath, teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
        const Value logger_day = calklib::read_binaryfile(kDayPath);
        const std::string prefix = dat_func::dat_read_txt(teisu::DAT_LOGDIR_PATH, "default");
        const auto lines = dat_func::dat_read_txtlist(teisu::DAT_LOGDIR_PATH, link_default);
        const auto plain_lines = dat_func::read_txt_to_list(teisu::DAT_LOGDIR_PATH);
        const int away_minutes = idleset::read_minutes(teisu::DAT_IDLESET_PATH);
        const auto present = presentset::read_names(presentset::DAT_PRESENTSET_PATH);
        const bool keep = presentset::read_keep(presentset::DAT_KEEPSET_PATH);
        // Last: the logger writes its prefix back to logdir.dat.
        const LogWindow logger([] { return LocalTime{2024, 3, 10, 9, 0, 10}; }, [] { return WindowSample{}; });
        const std::size_t largest = g_largest_allocation;

        EXPECT_EQ(ng, ng_default);
        EXPECT_EQ(rules, Value::array());
        EXPECT_EQ(history.data, ConfigSet::default_data());
        EXPECT_FALSE(marker.has_value());
        EXPECT_FALSE(cache.has_value());
        EXPECT_EQ(day.total, 0);
        EXPECT_TRUE(day.samples.empty());
        EXPECT_TRUE(day.per_name.empty());
        EXPECT_TRUE(day.pathmap.empty());
        EXPECT_EQ(logger_day, Value::object());
#ifdef _WIN32
        // Windows reads a log-folder setting that is not UTF-8 in the ANSI code page, as
        // Notepad saved it: some folder name, in UTF-8 and no longer than any path.
        EXPECT_TRUE(utf8::is_valid(logger.dir));
        EXPECT_LE(logger.dir.size(), daylog::LOG_PREFIX_MAX);
#else
        EXPECT_EQ(logger.dir, teisu::DAT_LOGDIR_DEF);
#endif
        EXPECT_EQ(logger.logdata_b2, Value::object());
        EXPECT_EQ(prefix, "default");
        EXPECT_EQ(lines, link_default);
        EXPECT_TRUE(plain_lines.empty());
        EXPECT_EQ(away_minutes, idleset::OFF);
        EXPECT_TRUE(present.empty());
        EXPECT_EQ(keep, presentset::KEEP_DEFAULT);
        return largest;
    }

    static constexpr const char* kCachePath = "cashdata/y-time/20240101_app";
    // The day the logger loads at 2024-03-10 with the default prefix.
    static constexpr const char* kDayPath = "../log/20240310-log_bin";
    fs::path back_;
};

TEST_F(HostileFiles, EveryReaderGivesItsDefaultWithoutAllocatingWhatIsClaimed) {
    for (const auto& c : hostile_files()) {
        SCOPED_TRACE(c.name);
        place(c.bytes);
        EXPECT_LT(read_all_expecting_defaults(), kSmallFileBudget);
    }
}

// The same readers on well-formed files give the files' values, so the hostile cases
// above fail for their bytes and not for a wrong place or a broken reader.
TEST_F(HostileFiles, WellFormedFilesInTheSamePlacesAreRead) {
    place(valid_day());
    TextPool texts;
    const DayRead day = read_logfile(kDayPath, teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
    EXPECT_EQ(day.total, 60);
    EXPECT_EQ(calklib::read_binaryfile(kDayPath).size(), 1u);
    // The logger finds the day through its folder setting, which holds the day's bytes
    // here too: only Linux refuses them (Windows reads them in the ANSI code page).
    spit(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
    const LogWindow logger([] { return LocalTime{2024, 3, 10, 9, 0, 10}; }, [] { return WindowSample{}; });
    EXPECT_EQ(logger.logdata_b2.size(), 1u);

    place(value_codec::encode_value(Value::array({"a.exe"})));
    EXPECT_EQ(dat_func::dat_read_bin(teisu::DAT_NG_PATH, Value::array(), binaryset::is_text_list),
              Value::array({"a.exe"}));
    place("../log2/\r\nrest");
    EXPECT_EQ(dat_func::dat_read_txt(teisu::DAT_LOGDIR_PATH, "default"), "../log2/");
}

// A real day followed by 100 MB of zeros, and a claim of 4 GB entries with one real record
// followed by 100 MB of zeros: each file is read whole once, and nothing beyond that buffer
// is allocated.
TEST_F(HostileFiles, HundredMegabyteDayFilesGiveEmptyDays) {
    const struct {
        const char* name;
        std::string head;
    } cases[] = {
        {"valid_day_then_zeros", valid_day()},
        {"map32_claim_then_a_record_then_zeros", "\xdf" + be32(kClaim) + valid_day().substr(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place_sparse(c.head, kHundredMegabytes);
        const std::size_t largest = read_all_expecting_defaults();
        EXPECT_LE(largest, kHundredMegabytes + 1);  // the file's own bytes and a terminator
    }
}

// The logger reads the away setting every minute: a large file there is damaged and is
// not read, so each tick stays one small read whatever lies there.
TEST_F(HostileFiles, ALargeAwaySettingIsNotReadAtAll) {
    fs::create_directories("../dat");
    spit(teisu::DAT_IDLESET_PATH, "\x05");
    ASSERT_EQ(idleset::read_minutes(teisu::DAT_IDLESET_PATH), 5) << "the right place, the right reader";
    for (const std::uint64_t size : {std::uint64_t{10}, std::uint64_t{4096}, kHundredMegabytes}) {
        SCOPED_TRACE(size);
        fs::resize_file(teisu::DAT_IDLESET_PATH, size);
        g_largest_allocation = 0;
        EXPECT_EQ(idleset::read_minutes(teisu::DAT_IDLESET_PATH), idleset::OFF);
        // Below the middle size: its read would take a buffer of the file's size. The
        // path's absolute form alone costs a 2 KB buffer on Windows.
        EXPECT_LT(g_largest_allocation.load(), std::size_t{4096});
    }
}

TEST_F(HostileFiles, InvalidUtf8TextFilesGiveTheirDefaults) {
    const char* texts[] = {"../log\xff/", "\xc0\xaf", "ok\n\xed\xa0\x80", "cut \xe3\x81", "\x80"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        place(text);
        EXPECT_EQ(dat_func::dat_read_txt(teisu::DAT_LOGDIR_PATH, "default"), "default");
        EXPECT_EQ(dat_func::dat_read_txtlist(teisu::DAT_LOGDIR_PATH, {"d"}), std::vector<std::string>{"d"});
        EXPECT_TRUE(dat_func::read_txt_to_list(teisu::DAT_LOGDIR_PATH).empty());
    }
    place_sparse("../log/\xff", kHundredMegabytes);
    g_largest_allocation = 0;
    EXPECT_EQ(dat_func::dat_read_txt(teisu::DAT_LOGDIR_PATH, "default"), "default");
    EXPECT_LE(g_largest_allocation.load(), kHundredMegabytes + 1);
}

// A timespan is a number of seconds of one sample: outside 0 to a day it is no record's,
// and it ends the reading there for both programs, as any unusable value does, instead
// of driving the day's sums towards the ends of the integer range.
TEST_F(HostileFiles, TimespansOutsideADayEndTheReading) {
    const std::string max = "\xcf" + std::string("\x7f\xff\xff\xff\xff\xff\xff\xff");
    const std::string min = "\xd3" + std::string("\x80\x00\x00\x00\x00\x00\x00\x00", 8);
    const std::string minus_one = "\xff";
    const std::string day_and_a_second = std::string("\xce\x00\x01\x51\x81", 5);
    const std::string sixty = "\x3c";
    const struct {
        const char* name;
        std::string first, second;
        std::size_t counted;
    } cases[] = {
        {"max_plus_max", max, max, 0},
        {"min_plus_min", min, min, 0},
        {"max_plus_min", max, min, 0},
        {"sixty_then_minus_one", sixty, minus_one, 1},
        {"sixty_then_a_day_and_a_second", sixty, day_and_a_second, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string one = day_with("timespan", c.first, "09:00:00");
        const std::string two = day_with("timespan", c.second, "09:01:00");
        // Two records in one map: the second day's entry appended to the first's.
        place("\x82" + one.substr(1) + two.substr(1));
        TextPool texts;
        const DayRead day = read_logfile(kDayPath, teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
        EXPECT_EQ(day.samples.size(), c.counted);
        EXPECT_EQ(day.total, 60 * static_cast<std::int64_t>(c.counted));
        EXPECT_TRUE(day.stopped_early);
        EXPECT_EQ(calklib::read_binaryfile(kDayPath).size(), c.counted);
    }
}

// ---- Numbers out of their range, file kind by file kind, through the report build.

// 2024-03-10 is day 69 of its year (the cache covers 1 January to 9 March).
constexpr std::int64_t kCoveredOn10March = 69;

class HostileNumbers : public HostileFiles {
protected:
    void SetUp() override {
        HostileFiles::SetUp();
        // Half an hour on 5 January, six minutes today, and a whole hour on the last day
        // of the year before, which no total of 2024 may count.
        write_minutes("../log/20231231-log_bin", 60);
        write_minutes("../log/20240105-log_bin", 30);
        write_minutes(kDayPath, 6);
    }
    static void write_minutes(const std::string& path, int minutes) {
        Value day = Value::object();
        for (int m = 0; m < minutes; ++m) {
            char stamp[9];
            std::snprintf(stamp, sizeof stamp, "%02d:%02d:00", 8 + m / 60, m % 60);
            day[stamp] = daylog::make_log_record("/usr/bin/ed", "ed", "Notes", 60);
        }
        fs::create_directories("../log");
        ASSERT_TRUE(calklib::write_binaryfile(path, day));
    }
    static DataSet year_report() {
        // The viewer's folder is the test's working folder, which the logger's code needs too.
        return build_report(DataRoot::working_folder(), {2024, 3, 10}, {2024, 3, 10}, SpanType::year, teisu::ALL_LABEL,
                            SearchType::app);
    }
};

TEST_F(HostileNumbers, CacheEntriesOutOfRangeAreSummedAgain) {
    const std::string u64_max = "\xcf" + std::string(8, '\xff');
    const std::string nan = std::string("\xcb\x7f\xf8\x00\x00\x00\x00\x00\x00", 9);
    const std::string inf = std::string("\xcb\x7f\xf0\x00\x00\x00\x00\x00\x00", 9);
    const std::string minus_five = std::string("\xcb\xc0\x14\x00\x00\x00\x00\x00\x00", 9);
    const std::string zero = std::string("\xcb\x00\x00\x00\x00\x00\x00\x00\x00", 9);
    const std::string quarter = std::string("\xcb\x3f\xd0\x00\x00\x00\x00\x00\x00", 9);
    const auto entry = [&](const std::string& days, const std::string& hours) {
        return "\x82" + str(teisu::ALL_LABEL) + "\x92" + days + hours + str("other") + "\x92\x05" + quarter;
    };
    const struct {
        const char* name;
        std::string file;
        double year;          // the total shown
        double entry_hours;   // what the entry holds afterwards, for 69 days
    } cases[] = {
        {"one day before 1 January", entry("\xff", zero), 0.6, 0.5},
        {"400 days before 1 January", entry("\xd1\xfe\x70", zero), 0.6, 0.5},
        {"more days than a year has", entry(std::string("\xcd\x01\x6f", 3), zero), 0.6, 0.5},  // 367
        {"2^64-1 days", entry(u64_max, zero), 0.6, 0.5},
        {"hours not a number", entry("\x45", nan), 0.6, 0.5},
        {"infinite hours", entry("\x45", inf), 0.6, 0.5},
        {"negative hours", entry("\x45", minus_five), 0.6, 0.5},
        // In range, but without the counts of its days: nothing tells which files the
        // hours came from, so the days are summed again.
        {"a whole leap year", entry(std::string("\xcd\x01\x6e", 3), quarter), 0.6, 0.5},
        {"the 69 days", entry("\x45", quarter), 0.6, 0.5},
        // Last: before the check this one read a billion days, for minutes.
        {"a billion days before 1 January", entry(std::string("\xd2\xc4\x65\x36\x00", 5), zero), 0.6, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(fs::path(kCachePath).parent_path());
        spit(kCachePath, c.file);
        const DataSet report = year_report();
        ASSERT_EQ(report.totals.size(), 3u);
        EXPECT_NEAR(report.totals[2].second, c.year, 1e-9);
        const auto cache = cash::cash_read(kCachePath);
        ASSERT_TRUE(cache.has_value());
        const auto [days, hours] = cash::search_dict(*cache, teisu::ALL_LABEL);
        EXPECT_EQ(days, kCoveredOn10March);
        EXPECT_NEAR(hours, c.entry_hours, 1e-9);
        // The other search's entry stays as it was.
        EXPECT_EQ(cash::search_dict(*cache, "other"), (std::pair<std::int64_t, double>{5, 0.25}));
    }
}

// A kind outside 0 to 3 drives nothing: its rule is kept and never matches, and the
// rules around it name the samples as before.
TEST_F(HostileNumbers, RuleKindsOutsideZeroToThreeNeverMatchAndVoidNothing) {
    const struct {
        const char* name;
        Value rules;
        std::string app;
    } cases[] = {
        {"kind 4", Value::array({Value::array({0, "ed", "Editor"}), Value::array({4, "ed", "Four"})}), "Editor"},
        {"kind 4 first", Value::array({Value::array({4, "ed", "Four"}), Value::array({0, "ed", "Editor"})}), "Editor"},
        {"kind -1", Value::array({Value::array({-1, "ed", "Minus"})}), "ed"},
        {"kind 2^63", Value::array({Value::array({std::uint64_t{1} << 63, "ed", "Huge"})}), "ed"},
        {"kinds 0 to 3", Value::array({Value::array({0, "a", "A"}), Value::array({3, "b", "B"})}), "ed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories("../dat");
        spit(teisu::DAT_APPSET_PATH, value_codec::encode_value(c.rules));
        const DataSet report = year_report();
        EXPECT_EQ(report.appsetlst.size(), c.rules.size());
        EXPECT_EQ(binaryset::rules_to_value(report.appsetlst), c.rules);
        EXPECT_EQ(report.apps, std::vector<std::string>{c.app});
    }
}

// The prefix goes into every day file's path of a report: one longer than any path is
// taken for a damaged file, by both programs.
TEST_F(HostileNumbers, ALogDirectoryLongerThanAnyPathGivesTheDefault) {
    const std::string longest = "../" + std::string(daylog::LOG_PREFIX_MAX - 4, 'a') + "/";
    const std::string too_long = "../" + std::string(daylog::LOG_PREFIX_MAX - 3, 'a') + "/";
    const struct {
        const char* name;
        std::string line;
        std::string prefix;
    } cases[] = {
        {"the longest prefix", longest, longest},
        {"one byte more", too_long, teisu::DAT_LOGDIR_DEF},
        {"a megabyte", "../" + std::string(1u << 20, 'a') + "/", teisu::DAT_LOGDIR_DEF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories("../dat");
        spit(teisu::DAT_LOGDIR_PATH, c.line + "\r\n");
        const LogWindow logger([] { return LocalTime{2024, 3, 10, 9, 0, 10}; }, [] { return WindowSample{}; });
        EXPECT_EQ(logger.dir, c.prefix);
        spit(teisu::DAT_LOGDIR_PATH, c.line + "\r\n");
        const DataSet report = year_report();
        EXPECT_EQ(report.logstyle, c.prefix + teisu::LOGFILE_STYLE);
        EXPECT_EQ(test_support::slurp(teisu::DAT_LOGDIR_PATH), c.prefix);
        // Today's six minutes come from the default folder, or from nowhere.
        EXPECT_NEAR(report.totals[0].second, c.prefix == teisu::DAT_LOGDIR_DEF ? 0.1 : 0.0, 1e-9);
    }
}

TEST_F(HostileNumbers, HistoryListsLongerThanTheirMaximumGiveTheDefault) {
    const auto history = [](int apps, int keywords) {
        Value data = ConfigSet::default_data();
        for (int i = 1; i < apps; ++i) data[teisu::SET_SUGGESTAPP_KEY].push_back("app" + std::to_string(i));
        for (int i = 0; i < keywords; ++i) data[teisu::SET_SUGGEST_KEY].push_back("word" + std::to_string(i));
        return data;
    };
    const struct {
        const char* name;
        Value data;
        bool taken;
    } cases[] = {
        {"50 and 50", history(teisu::LIST_MAX, teisu::LIST_MAX), true},
        {"51 applications", history(teisu::LIST_MAX + 1, 0), false},
        {"51 keywords", history(1, teisu::LIST_MAX + 1), false},
        {"100000 keywords", history(1, 100000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories("../dat");
        spit(teisu::DAT_SUGGEST_PATH, value_codec::encode_value(c.data));
        const ConfigSet cfg = ConfigSet::read(DataRoot::working_folder());
        EXPECT_EQ(cfg.data, c.taken ? c.data : ConfigSet::default_data());
    }
}

}  // namespace
