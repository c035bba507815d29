// The demo log generator, run as a program: the files it writes must be day files the
// logger could have written, and they must look like a person's month.
#include "common/value.hpp"
#include "platform/platform.hpp"
#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"
#include "viewer/model/date.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::slurp;

const std::string GEN = VEXMORA_GEN_DEMO_LOGS;

// exit_code stays -1 when the program could not be started or did not end in time, so a test that
// expects 0 or 2 fails in both cases.
struct Outcome {
    int exit_code = -1;
    std::string err;
};

// Runs the generator with `args`; its stderr goes to a file beside the output so that
// the usage text can be checked.
Outcome run_gen(const std::vector<std::string>& args, const fs::path& err_file) {
    std::vector<std::string> argv{GEN};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = test_support::spawn(argv, {}, {}, err_file.string());
    Outcome out;
    if (pid < 0) return out;
    const auto code = test_support::wait_exit(pid, std::chrono::minutes(2));
    // No exit within the two minutes: the process group is killed so that a hung generator does
    // not outlive the test.
    if (!code) test_support::kill_group(pid);
    out.exit_code = code.value_or(-1);
    out.err = slurp(err_file);
    return out;
}

struct Sample {
    std::string stamp;
    std::string path;
    std::string exe;
    std::string title;
};

// 29 February 2024 gives "20240229-log_bin". value() throws if the date can't be formatted, which
// fails the test at once.
std::string file_name(const Date& date) { return format_date(date, "%Y%m%d").value() + "-log_bin"; }

// Seconds since midnight, from the fixed columns of HH:MM:SS: "01:02:03" gives 3600 + 120 + 3 =
// 3723.
int seconds_of(const std::string& stamp) {
    return std::stoi(stamp.substr(0, 2)) * 3600 + std::stoi(stamp.substr(3, 2)) * 60 + std::stoi(stamp.substr(6, 2));
}

// The fixed width matters beyond the shape: the tests compare stamps as text, and "09:59:59" sorts
// before "10:00:00" only because of the leading zero.
bool is_stamp(const std::string& s) {
    if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
    // Digits are checked before std::stoi sees them, so it can't throw on the ranges below.
    for (int i : {0, 1, 3, 4, 6, 7})
        if (s[i] < '0' || s[i] > '9') return false;
    return std::stoi(s.substr(0, 2)) < 24 && std::stoi(s.substr(3, 2)) < 60 && std::stoi(s.substr(6, 2)) < 60;
}

// Decodes one day file and checks every record's shape on the way; the samples in
// file order.
std::vector<Sample> read_day(const fs::path& file) {
    std::vector<Sample> samples;
    const auto value = value_codec::decode_value(slurp(file));
    // ASSERT macros need a function returning void, so the failure is recorded here and the early
    // return below is written out by hand.
    EXPECT_TRUE(value && value->is_object()) << file;
    if (!value || !value->is_object()) return samples;
    for (const auto& [stamp, record] : value->items()) {
        EXPECT_TRUE(is_stamp(stamp)) << file << " " << stamp;
        std::vector<std::string> keys;
        if (record.is_object())
            for (const auto& [key, _] : record.items()) keys.push_back(key);
        // Vectors are compared, so the order in which the keys come counts as well as their names.
        EXPECT_EQ(keys, (std::vector<std::string>{"path", "exe", "title", "timespan"})) << file << " " << stamp;
        // The count is tested first: keys stays empty for a record that is no object, and then no
        // field is looked up in it.
        if (keys.size() != 4 || !record["path"].is_string() || !record["exe"].is_string() ||
            !record["title"].is_string() || !record["timespan"].is_number_integer()) {
            ADD_FAILURE() << file << " " << stamp << ": " << record.dump();
            // A malformed record is left out of the result, and the rest of the day is still
            // checked.
            continue;
        }
        EXPECT_EQ(record["timespan"].get<std::int64_t>(), 60);
        Sample s{stamp, record["path"].get<std::string>(), record["exe"].get<std::string>(),
                 record["title"].get<std::string>()};
        // "C:\a\b.exe" must go with "b.exe"; a path without a backslash must equal the exe. An
        // empty path therefore needs an empty exe, the pair counted further down as elevated.
        const auto cut = s.path.find_last_of('\\');
        EXPECT_EQ(s.exe, cut == std::string::npos ? s.path : s.path.substr(cut + 1)) << s.path;
        // Strictly rising, so a repeated stamp fails too.
        if (!samples.empty()) {
            EXPECT_LT(samples.back().stamp, s.stamp) << file;
        }
        samples.push_back(std::move(s));
    }
    return samples;
}

// The code points of UTF-8 text; nullopt when it is not well-formed.
std::optional<std::vector<char32_t>> code_points(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length: 0xE3 >> 4 is 14, so three bytes. A
        // continuation byte (0x80 to 0xBF) in this place matches no case and gives 0.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The second half catches a sequence cut off by the end of the text, before the loop below
        // would read past it.
        if (len == 0 || i + len > text.size()) return std::nullopt;
        // The mask keeps the payload bits of the first byte, 0x0F for three bytes. E3 81 82 starts
        // as 3, becomes 0xC1 with the next six bits and ends as U+3042.
        char32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// A set compares the same whatever order the folder is listed in, and a stray entry shows up as a
// difference. A missing folder throws.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class GenDemoLogs : public test_support::ScratchDir {
protected:
    // stderr.txt lies in the scratch folder itself, outside the output folders whose contents the
    // tests compare.
    Outcome gen(const std::vector<std::string>& args) { return run_gen(args, dir_ / "stderr.txt"); }
};

TEST_F(GenDemoLogs, WritesOneWellFormedDayFilePerDateIntoAFolderItMakes) {
    struct Case {
        const char* from;
        int days;
        bool full;
    };
    // Across a leap day and across a year's end.
    for (const Case c : {Case{"2024-02-26", 5, false}, Case{"2023-12-30", 4, true}}) {
        SCOPED_TRACE(std::string(c.from) + (c.full ? " full" : ""));
        // None of the three levels exists yet, so the generator has to make the parents too.
        const fs::path out = dir_ / (c.full ? "full" : "real") / "deep" / "log";
        std::vector<std::string> args{"--out", out.string(), "--from", c.from, "--days", std::to_string(c.days)};
        if (c.full) args.push_back("--full");
        ASSERT_EQ(gen(args).exit_code, 0);

        std::set<std::string> expected;
        // From 2024-02-26, five days end on 1 March by way of the 29th; from 2023-12-30, four days
        // end on 2 January.
        for (int i = 0; i < c.days; ++i) expected.insert(file_name(add_days(*parse_iso_date(c.from), i)));
        ASSERT_EQ(names_in(out), expected);
        std::size_t total = 0;
        for (const auto& name : expected) {
            const auto samples = read_day(out / name);
            total += samples.size();
            if (c.full) {
                // 24 * 60 = 1440, one sample a minute. With the first in 00:00, the last in 23:59
                // and steps of exactly 60 seconds, no minute is skipped or doubled.
                ASSERT_EQ(samples.size(), 1440u) << name;
                EXPECT_EQ(samples.front().stamp.substr(0, 6), "00:00:");
                EXPECT_EQ(samples.back().stamp.substr(0, 6), "23:59:");
                for (std::size_t i = 1; i < samples.size(); ++i)
                    ASSERT_EQ(seconds_of(samples[i].stamp) - seconds_of(samples[i - 1].stamp), 60) << name;
            }
        }
        // Only the sum is checked, because a day without --full may hold no samples.
        EXPECT_GT(total, 0u);
    }
    // Written out in full, so that the leap day is also checked without the date helpers that
    // built the expected names.
    EXPECT_EQ(names_in(dir_ / "real" / "deep" / "log").count("20240229-log_bin"), 1u);
}

TEST_F(GenDemoLogs, SameArgumentsGiveTheSameBytesAndAnotherSeedOthers) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "realistic");
        const std::string mode = full ? "full" : "real";
        // Runs the generator into a folder of its own, so that runs do not mix, and returns the
        // bytes of each file by name.
        auto run = [&](const std::string& name, std::vector<std::string> extra, const char* from = "2024-03-01",
                       const char* days = "7") {
            std::vector<std::string> args{"--out", (dir_ / mode / name).string(), "--from", from, "--days", days};
            args.insert(args.end(), extra.begin(), extra.end());
            if (full) args.push_back("--full");
            EXPECT_EQ(gen(args).exit_code, 0);
            std::map<std::string, std::string> bytes;
            for (const auto& file : names_in(dir_ / mode / name)) bytes[file] = slurp(dir_ / mode / name / file);
            return bytes;
        };
        const auto a = run("a", {"--seed", "7"});
        const auto again = run("again", {"--seed", "7"});
        const auto other = run("other", {"--seed", "8"});
        const auto default_seed = run("default", {});
        const auto seed_one = run("one", {"--seed", "1"});
        // One day only, which is the fourth day of the range in `a`.
        const auto later_start = run("later", {"--seed", "7"}, "2024-03-04", "1");

        // Without this, two empty results would pass as equal.
        ASSERT_EQ(a.size(), 7u);
        EXPECT_EQ(a, again);
        EXPECT_EQ(default_seed, seed_one);
        // A day depends on its date, not on where the range began.
        EXPECT_EQ(later_start.at("20240304-log_bin"), a.at("20240304-log_bin"));
        ASSERT_EQ(other.size(), a.size());
        int differing = 0;
        for (const auto& [name, content] : a) differing += other.at(name) != content;
        // Five of the seven, not all: a day may come out alike under two seeds.
        EXPECT_GE(differing, 5);
    }
}

TEST_F(GenDemoLogs, FourRealisticWeeksLookLikeAPersonsMonth) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const fs::path out = dir_ / seed;
        // Must match the --from below. Starting on a Monday, 28 days hold exactly 20 working days
        // and 8 weekend days, the divisors used for the daily averages.
        const Date from{2024, 4, 1};  // a Monday
        ASSERT_EQ(gen({"--out", out.string(), "--from", "2024-04-01", "--days", "28", "--seed", seed}).exit_code, 0);

        std::set<std::string> exes;
        std::map<std::string, std::set<std::string>> titles_of;
        int weekday_samples = 0, weekend_samples = 0, morning_starts = 0;
        int steps = 0, minute_steps = 0, long_gaps = 0, exe_changes = 0, samples_total = 0;
        int comma_titles = 0, japanese_titles = 0, ascii_titles = 0, elevated = 0, explorer = 0, lock = 0;
        for (int i = 0; i < 28; ++i) {
            const Date date = add_days(from, i);
            const auto samples = read_day(out / file_name(date));
            (weekday(date) < 5 ? weekday_samples : weekend_samples) += static_cast<int>(samples.size());
            // A working day starts in the morning.
            if (weekday(date) < 5 && !samples.empty())
                morning_starts += samples.front().stamp >= "08:00:00" && samples.front().stamp < "10:00:00";
            for (std::size_t k = 0; k < samples.size(); ++k) {
                const auto& s = samples[k];
                ++samples_total;
                // Samples with neither path nor exe don't count as an application here, though
                // their titles are still gathered under the empty name.
                if (!s.exe.empty()) exes.insert(s.exe);
                titles_of[s.exe].insert(s.title);
                comma_titles += s.title.find(',') != std::string::npos;
                elevated += s.path.empty() && s.exe.empty();
                explorer += s.exe == "explorer.exe";
                lock += s.exe == "LockApp.exe";
                const auto cps = code_points(s.title);
                ASSERT_TRUE(cps) << s.title;
                bool ascii = true;
                for (const char32_t cp : *cps) {
                    // Each character must fit in a single UTF-16 unit and be no surrogate.
                    ASSERT_TRUE(cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) << s.title;
                    ASSERT_TRUE(platform::cp932_representable(cp)) << s.title << " U+" << std::hex << static_cast<std::uint32_t>(cp);
                    // One character outside ASCII is enough to count the whole title as Japanese;
                    // an empty title counts as ASCII.
                    ascii &= cp < 0x80;
                }
                (ascii ? ascii_titles : japanese_titles) += 1;
                // Gaps are measured within a day only, so the night between two files is no break.
                if (k == 0) continue;
                const int gap = seconds_of(s.stamp) - seconds_of(samples[k - 1].stamp);
                ++steps;
                EXPECT_GE(gap, 60) << s.stamp;
                // A gap of 61 to 90 seconds counts as neither a minute step nor a long gap, but it
                // does add to steps.
                minute_steps += gap == 60;
                long_gaps += gap > 90;
                exe_changes += s.exe != samples[k - 1].exe;
            }
        }
        EXPECT_GE(exes.size(), 30u);
        EXPECT_LE(exes.size(), 150u);
        // 15 of the 20 working days, which leaves room for days off and late starts.
        EXPECT_GE(morning_starts, 15);
        // Per day, a weekend is much lighter than a working day.
        EXPECT_LT(weekend_samples / 8, weekday_samples / 20 / 2);
        // Samples a minute apart, with breaks in between.
        EXPECT_GT(minute_steps, steps * 9 / 10);
        // One break a day on average; a single day may have none.
        EXPECT_GE(long_gaps, 28);
        // Applications in stretches of several minutes, not a new one every sample.
        EXPECT_LT(exe_changes, samples_total / 3);
        // At least one application must show eight or more different titles over the four weeks.
        std::size_t most_titles = 0;
        for (const auto& [exe, titles] : titles_of) most_titles = std::max(most_titles, titles.size());
        EXPECT_GE(most_titles, 8u);
        EXPECT_GT(comma_titles, 0);
        EXPECT_GT(japanese_titles, samples_total / 10);
        EXPECT_GT(ascii_titles, samples_total / 10);
        EXPECT_GT(elevated, 0);
        EXPECT_GT(explorer, 0);
        EXPECT_GT(lock, 0);
    }
}

TEST_F(GenDemoLogs, BadArgumentsExitTwoWithUsageAndWriteNothing) {
    const std::string out = (dir_ / "out").string();
    // Apart from the empty last one, each departs from a valid command line in one point: an
    // option left out, a date that doesn't exist or is written otherwise, a number out of range or
    // with trailing text, an unknown option, a missing value.
    const std::vector<std::vector<std::string>> cases = {
        {"--from", "2024-01-01", "--days", "3"},
        {"--out", out, "--days", "3"},
        {"--out", out, "--from", "2024-01-01"},
        {"--out", out, "--from", "2024-02-30", "--days", "3"},
        {"--out", out, "--from", "2024/01/01", "--days", "3"},
        {"--out", out, "--from", "2024-01-01", "--days", "0"},
        {"--out", out, "--from", "2024-01-01", "--days", "3661"},
        {"--out", out, "--from", "2024-01-01", "--days", "3x"},
        {"--out", out, "--from", "2024-01-01", "--days", "3", "--seed", "-1"},
        {"--out", out, "--from", "2024-01-01", "--days", "3", "--colour"},
        {"--out", out, "--from", "2024-01-01", "--days"},
        {},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const auto outcome = gen(args);
        EXPECT_EQ(outcome.exit_code, 2);
        // Searched for anywhere in stderr, so a message about the particular error may stand
        // before it.
        EXPECT_NE(outcome.err.find("usage: vexmora_gen_demo_logs --out LOGDIR --from YYYY-MM-DD --days N"),
                  std::string::npos)
            << outcome.err;
        // The cases share this folder, so it must still be absent after each refusal.
        EXPECT_FALSE(fs::exists(out));
    }
    // The smallest range is accepted.
    EXPECT_EQ(gen({"--out", out, "--from", "2024-01-01", "--days", "1"}).exit_code, 0);
    // The same folder works with good arguments, so the refusals above were not due to the path.
    EXPECT_EQ(names_in(out), std::set<std::string>{"20240101-log_bin"});
}

}  // namespace
