// Day digests: their file read with distrust, kept per folder and year, and a report made
// from them equal to the report made from the day files.
#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/day_digest.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/model/teisu_model.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using day_digest::Day;
using day_digest::Entry;
using day_digest::YearFile;

namespace {

// The file's bytes written field by field, so that a test can put any number anywhere;
// seal() appends the check sum, so that only the field under test is wrong.
struct Raw {
    std::string bytes = "VXDG";
    Raw& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i));
        return *this;
    }
    Raw& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes += static_cast<char>(v >> (8 * i));
        return *this;
    }
    Raw& var(std::uint64_t v) {
        for (; v >= 0x80; v >>= 7) bytes += static_cast<char>((v & 0x7f) | 0x80);
        bytes += static_cast<char>(v);
        return *this;
    }
    Raw& text(const std::string& t) {
        var(t.size());
        bytes += t;
        return *this;
    }
    // The file's sum: eight bytes at a time as a little-endian word, the rest as one more
    // word, then the length.
    std::string seal() const {
        constexpr std::uint64_t prime = 0x100000001b3ull;
        std::uint64_t h = 0xcbf29ce484222325ull;
        std::size_t at = 0;
        const auto word = [&](std::size_t n) {
            std::uint64_t w = 0;
            for (std::size_t i = 0; i < n; ++i)
                w |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
            return w;
        };
        for (; at + 8 <= bytes.size(); at += 8) h = (h ^ word(8)) * prime;
        h = (h ^ word(bytes.size() - at)) * prime;
        h = (h ^ bytes.size()) * prime;
        Raw out{bytes};
        return out.u64(h ^ (h >> 32)).bytes;
    }
};

// The triples of year_raw: one, (a, b, c).
void one_triple(Raw& r) { r.var(1).var(0).var(1).var(2); }

// A year of 2023 (365 days) whose first day has `count` entries given by `entry`, written
// raw: head, texts a b c, the triples, then the days.
std::string year_raw(std::uint64_t count, const std::function<void(Raw&)>& entries, std::uint64_t days = 365,
                     std::uint64_t texts = 3, const std::function<void(Raw&)>& triples = one_triple) {
    Raw r;
    r.u32(2).u32(2023).text("../log/%Y%m%d-log_bin").var(texts).text("a").text("b").text("c");
    triples(r);
    r.var(days);
    for (std::uint64_t d = 0; d < days; ++d) {
        r.u64(d == 0 ? 777 : file_io::FINGERPRINT_NONE).var(0).var(d == 0 ? count : 0);
        if (d == 0) entries(r);
    }
    return r.seal();
}

YearFile sample_year() {
    YearFile f;
    f.pattern = "../log/%Y%m%d-log_bin";
    f.year = 2024;
    f.texts = {"C:\\Apps\\a.exe", "a.exe", "タイトル", "b.exe"};
    f.triples = {{0, 1, 2}, {0, 3, 2}, {0, 1, 1}};
    f.days.resize(366);
    f.days[0] = {12345, false, {{0, 4, 300}, {1, 9, 120}}};
    f.days[59] = {-99, true, {{2, 0, 60}}};
    f.days[60] = {-98, false, {{1, 0, 60}}};
    return f;
}

}  // namespace

TEST(DayDigestFile, ReadsBackWhatItWrote) {
    const YearFile f = sample_year();
    const auto back = day_digest::decode(day_digest::encode(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pattern, f.pattern);
    EXPECT_EQ(back->year, f.year);
    EXPECT_EQ(back->texts, f.texts);
    EXPECT_EQ(back->triples, f.triples);
    EXPECT_EQ(back->days, f.days);
    // The raw writer agrees with the file's writer, so the hostile cases below differ
    // from a good file only where they say.
    EXPECT_TRUE(day_digest::decode(year_raw(1, [](Raw& r) { r.var(0).var(0).var(60); })));
}

TEST(DayDigestFile, EveryTruncationAndEveryFlippedByteCountsAsAbsent) {
    const std::string bytes = day_digest::encode(sample_year());
    for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(day_digest::decode(bytes.substr(0, n))) << n;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        bad[i] = static_cast<char>(bad[i] ^ 0x10);
        EXPECT_FALSE(day_digest::decode(bad)) << i;
    }
}

TEST(DayDigestFile, HostileNumbersCountAsAbsent) {
    const auto entry = [](std::uint64_t triple, std::uint64_t last, std::uint64_t seconds) {
        return [=](Raw& r) { r.var(triple).var(last).var(seconds); };
    };
    const auto no_entries = [](Raw&) {};
    const auto triples = [](std::uint64_t count, std::uint64_t path) {
        return [=](Raw& r) { r.var(count).var(path).var(1).var(2); };
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an entry count past the file", year_raw(0xFFFFFFFFull, entry(0, 0, 60))},
        {"an entry count past 32 bits", year_raw(1ull << 40, entry(0, 0, 60))},
        {"a number of more than ten bytes", year_raw(1, [](Raw& r) { r.bytes += std::string(11, '\xff'); })},
        {"a triple past the list", year_raw(1, entry(1, 0, 60))},
        {"a triple far past the list", year_raw(1, entry(0xFFFFFFFFull, 0, 60))},
        {"a text past the list", year_raw(1, entry(0, 0, 60), 365, 3, triples(1, 3))},
        {"a text far past the list", year_raw(1, entry(0, 0, 60), 365, 3, triples(1, 0xFFFFFFFFull))},
        {"a text count past the file", year_raw(1, entry(0, 0, 60), 365, 0xFFFFFFFull)},
        {"a triple count past the file", year_raw(1, entry(0, 0, 60), 365, 3, triples(0xFFFFFFFull, 0))},
        {"a triple count past 32 bits", year_raw(1, entry(0, 0, 60), 365, 3, triples(1ull << 40, 0))},
        {"a window whose last record comes before its place",
         year_raw(2, [](Raw& r) { r.var(0).var(5).var(60).var(0).var(0).var(60); })},
        {"more seconds than its records can hold", year_raw(1, entry(0, 0, 86'401))},
        {"seconds that overflow", year_raw(1, entry(0, 0, ~0ull))},
        {"a leap year's count of days in 2023", year_raw(0, no_entries, 366)},
        {"no days", year_raw(0, no_entries, 0)},
    };
    for (const auto& c : cases) EXPECT_FALSE(day_digest::decode(c.bytes)) << c.what;
    // Bytes after the last day, the check sum right.
    Raw trailing{year_raw(0, [](Raw&) {})};
    trailing.bytes.resize(trailing.bytes.size() - 8);
    trailing.bytes += "x";
    EXPECT_FALSE(day_digest::decode(trailing.seal()));
    // A file larger than the limit is refused whatever it holds.
    YearFile big = sample_year();
    big.texts.push_back(std::string(day_digest::DIGEST_FILE_BYTES_MAX, 'x'));
    EXPECT_FALSE(day_digest::decode(day_digest::encode(big)));
}

class DayDigestStore : public ModelFixture {};

TEST_F(DayDigestStore, KeepsPastDaysByFingerprintAndWritesOnlyWhatChanged) {
    const Date today{2024, 3, 6};
    write_day({2024, 3, 5}, run_of(9, 0, 3, "a.exe", "t"));
    const std::string path = day_path({2024, 3, 5});
    const std::int64_t fingerprint = file_io::file_fingerprint(path);
    const std::string file =
        at(std::string(teisu::PATH_DIGEST) + "/" + day_digest::file_name("../log/%Y%m%d-log_bin", 2024));
    {
        day_digest::Store store(root_, today);
        store.add_year("../log/%Y%m%d-log_bin", 2024);
        EXPECT_TRUE(store.keeps(path));
        EXPECT_FALSE(store.keeps(day_path(today)));  // today's file is always read
        EXPECT_FALSE(store.keeps(day_path({2025, 1, 1})));
        store.put(path, fingerprint, false, {{"C:\\a.exe", "a.exe", "t", 2, 180}});
        store.save();
    }
    const std::int64_t written = file_io::file_fingerprint(file);
    ASSERT_NE(written, file_io::FINGERPRINT_NONE);
    day_digest::Store again(root_, today);
    again.add_year("../log/%Y%m%d-log_bin", 2024);
    const auto found = again.find(path, fingerprint);
    ASSERT_TRUE(found.day);
    ASSERT_EQ(found.day->entries.size(), 1u);
    EXPECT_EQ(again.text(found.file, again.triple(found.file, found.day->entries[0].triple).exe), "a.exe");
    EXPECT_EQ(found.day->entries[0].seconds, 180);
    EXPECT_FALSE(again.find(path, fingerprint + 1).day);
    EXPECT_FALSE(again.find(path, file_io::FINGERPRINT_UNKNOWN).day);
    // The same digest again: nothing is written.
    again.put(path, fingerprint, false, {{"C:\\a.exe", "a.exe", "t", 2, 180}});
    again.save();
    EXPECT_EQ(file_io::file_fingerprint(file), written);
    // A damaged file counts as absent and is not read as another folder's.
    file_io::write_file(file, "VXDG garbage");
    day_digest::Store damaged(root_, today);
    damaged.add_year("../log/%Y%m%d-log_bin", 2024);
    EXPECT_FALSE(damaged.find(path, fingerprint).day);
}

class DayDigestReport : public ModelFixture {
protected:
    const Date today{2024, 3, 6};
    DataSet year(const std::string& key = teisu::ALL_LABEL, SearchType type = SearchType::app, bool digests = true) {
        return build_report(today, today, SpanType::year, key, type, nullptr, digests);
    }
};

// A day whose windows interleave, under rules that name several windows alike, an NG
// name and searches of both kinds: the names' order, seconds and paths are the records'.
// 文書 is three windows; its path is that of its last record, a window that came second.
TEST_F(DayDigestReport, EveryFigureIsTheRecordsOnATrickyDay) {
    const auto s = [](const char* stamp, const char* exe, const char* title, const char* path, int span = 60) {
        return Sample{stamp, exe, title, path, span};
    };
    write_day({2024, 3, 4}, {s("09:00:00", "b.exe", "doc - B", "C:\\B1\\b.exe"), s("09:01:00", "a.exe", "x", "C:\\A\\a.exe"),
                             s("09:02:00", "c.exe", "doc - C", "C:\\C\\c.exe", 30), s("09:03:00", "b.exe", "doc - B", "C:\\B2\\b.exe"),
                             s("09:04:00", "ng.exe", "hidden", "C:\\N\\ng.exe"), s("09:05:00", "", "page - Browser", ""),
                             s("09:06:00", "a.exe", "x", "C:\\A\\a.exe", 0), s("09:07:00", "c.exe", "doc - C", "C:\\C\\c.exe"),
                             s("09:08:00", "c.exe", "other", "C:\\C2\\c.exe")});
    write_day({2024, 2, 1}, concat({run_of(9, 0, 5, "c.exe", "doc - C"), run_of(10, 0, 2, "a.exe", "x")}));
    write_rules({{RuleKind::title_ends, " - B", "文書"}, {RuleKind::title_ends, " - C", "文書"},
                 {RuleKind::path_equals, "C:\\C2\\c.exe", "C2"}});
    write_ng({"ng.exe"});
    struct Search {
        const char* key;
        SearchType type;
    };
    for (const Search& q : {Search{teisu::ALL_LABEL, SearchType::app}, Search{"doc", SearchType::keyword},
                            Search{"文書", SearchType::app}, Search{"browser|X", SearchType::keyword}}) {
        SCOPED_TRACE(std::string(q.key) + " " + search_label(q.type));
        fs::remove_all(at("cashdata"));
        const DataSet plain = year(q.key, q.type, false);
        for (const char* state : {"cold", "warm"}) {
            DataSet digested = year(q.key, q.type);
            SCOPED_TRACE(state);
            EXPECT_EQ(digested.key, plain.key);
            EXPECT_EQ(digested.val, plain.val);
            EXPECT_EQ(digested.pathdata, plain.pathdata);
            EXPECT_EQ(digested.totals, plain.totals);
            EXPECT_EQ(digested.total, plain.total);
            digested.load_table();
            EXPECT_EQ(report_csv(digested), report_csv(plain));
        }
    }
}

// Two PCs whose days interleave: a window of no seconds on this PC that has seconds on the
// laptop, names of equal seconds, a program installed in different places on each PC
// (this PC's place stands), one only the laptop runs, and an NG name. A year from the
// digests of both folders is the year from their files.
TEST_F(DayDigestReport, EveryFigureOfTwoPcsIsTheFilesOnTrickyDays) {
    const auto s = [](const char* stamp, const char* exe, const char* title, const char* path, int span = 60) {
        return Sample{stamp, exe, title, path, span};
    };
    const auto write_laptop = [this](const Date& d, const std::vector<Sample>& samples) {
        ASSERT_EQ(
            dat_func::dat_write_bin(at("../laptop/" + *format_date(d, "%Y%m%d") + "-log_bin"), day_value(samples)),
            dat_func::WriteResult::written);
    };
    dat_func::dat_write_bin(at(teisu::DAT_PCFOLDERS_PATH), Value::array({"../laptop/"}));
    write_day({2024, 1, 5},
              {s("09:00:00", "z.exe", "idle", "C:\\Z\\z.exe", 0), s("09:01:00", "b.exe", "doc - B", "C:\\B\\b.exe"),
               s("09:02:00", "ng.exe", "x", "C:\\N\\ng.exe")});
    write_laptop({2024, 1, 5},
                 {s("08:00:00", "c.exe", "c", "D:\\C\\c.exe", 120), s("08:02:00", "z.exe", "idle", "D:\\Z\\z.exe", 60),
                  s("08:03:00", "b.exe", "doc - B", "D:\\B\\b.exe")});
    write_day({2024, 2, 7}, concat({run_of(10, 0, 3, "c.exe", "c"), run_of(11, 0, 3, "b.exe", "doc - B")}));
    write_laptop({2024, 2, 7}, {s("07:00:00", "a.exe", "doc - A", "D:\\A\\a.exe", 180),
                                s("07:03:00", "z.exe", "idle", "D:\\Z2\\z.exe", 0)});
    write_laptop({2024, 3, 5}, run_of(9, 0, 4, "z.exe", "idle"));
    write_rules({{RuleKind::title_ends, " - B", "文書"}, {RuleKind::title_ends, " - A", "文書"}});
    write_ng({"ng.exe"});
    struct Search {
        const char* key;
        SearchType type;
    };
    for (const Search& q : {Search{teisu::ALL_LABEL, SearchType::app}, Search{"doc", SearchType::keyword},
                            Search{"z.exe|文書", SearchType::app}}) {
        SCOPED_TRACE(std::string(q.key) + " " + search_label(q.type));
        fs::remove_all(at("cashdata"));
        const DataSet plain = year(q.key, q.type, false);
        ASSERT_TRUE(plain.several_pcs());
        ASSERT_GT(plain.total, 0);
        if (q.type == SearchType::app && std::string(q.key) == teisu::ALL_LABEL) {
            // c.exe and z.exe have five minutes each: c.exe had seconds first (z.exe's first
            // window had none). z.exe's place is this PC's, though it ran mostly on the laptop.
            EXPECT_EQ(plain.key, (std::vector<std::string>{"文書", "c.exe", "z.exe"}));
            EXPECT_EQ(plain.pathdata,
                      (PathMap{{"z.exe", "C:\\Z\\z.exe"}, {"文書", "C:\\Apps\\b.exe"}, {"c.exe", "C:\\Apps\\c.exe"}}));
        }
        for (const char* state : {"cold", "warm"}) {
            DataSet digested = year(q.key, q.type);
            SCOPED_TRACE(state);
            EXPECT_EQ(digested.key, plain.key);
            EXPECT_EQ(digested.val, plain.val);
            EXPECT_EQ(digested.pathdata, plain.pathdata);
            EXPECT_EQ(digested.totals, plain.totals);
            EXPECT_EQ(digested.total, plain.total);
            digested.load_table();
            EXPECT_EQ(report_csv(digested), report_csv(plain));
        }
    }
}

// The digest stands in for its file while the file's fingerprint is the one digested:
// a digest that says otherwise than the file shows (made here by hand) is what a warm
// Year counts; once the file changes, the file is read again. A Week reads its files.
TEST_F(DayDigestReport, APastDayComesFromItsDigestUntilItsFileChanges) {
    const Date day{2024, 2, 1};
    write_day(day, run_of(9, 0, 10, "a.exe", "t"));
    EXPECT_DOUBLE_EQ(year().total, 10 / 60.0);
    {
        day_digest::Store store(root_, today);
        store.add_year("../log/%Y%m%d-log_bin", 2024);
        store.put(day_path(day), file_io::file_fingerprint(day_path(day)), false, {{"C:\\Apps\\a.exe", "a.exe", "t", 9, 1200}});
        store.save();
    }
    EXPECT_DOUBLE_EQ(year().total, 20 / 60.0);
    EXPECT_DOUBLE_EQ(year(teisu::ALL_LABEL, SearchType::app, false).total, 10 / 60.0);
    write_day(day, run_of(9, 0, 4, "a.exe", "t"));
    EXPECT_DOUBLE_EQ(year().total, 4 / 60.0);
}

TEST_F(DayDigestReport, TodaysFileIsAlwaysRead) {
    write_day(today, run_of(9, 0, 3, "a.exe", "t"));
    EXPECT_DOUBLE_EQ(year().total, 3 / 60.0);
    write_day(today, run_of(9, 0, 5, "a.exe", "t"));
    const DataSet later = year();
    EXPECT_DOUBLE_EQ(later.total, 5 / 60.0);
    EXPECT_DOUBLE_EQ(later.totals[0].second, 5 / 60.0);
}

// A build stopped between days keeps nothing it read: no digest is written, and the
// digests kept before stay as they were.
TEST_F(DayDigestReport, AStoppedBuildWritesNoDigest) {
    for (Date d{2024, 1, 1}; d < today; d = add_days(d, 7)) write_day(d, run_of(9, 0, 5, "a.exe", "t"));
    const std::atomic<bool> stop{true};
    EXPECT_THROW(build_report(today, today, SpanType::year, teisu::ALL_LABEL, SearchType::app, &stop, true),
                 BuildStopped);
    EXPECT_FALSE(fs::exists(at(teisu::PATH_DIGEST)));
    const double total = year().total;
    const std::string file =
        at(std::string(teisu::PATH_DIGEST) + "/" + day_digest::file_name("../log/%Y%m%d-log_bin", 2024));
    const std::int64_t kept = file_io::file_fingerprint(file);
    ASSERT_NE(kept, file_io::FINGERPRINT_NONE);
    write_day({2024, 1, 1}, run_of(9, 0, 9, "a.exe", "t"));
    EXPECT_THROW(build_report(today, today, SpanType::year, teisu::ALL_LABEL, SearchType::app, &stop, true),
                 BuildStopped);
    EXPECT_EQ(file_io::file_fingerprint(file), kept);
    EXPECT_DOUBLE_EQ(year().total, total + 4 / 60.0);
}
