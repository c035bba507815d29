/*
 * Checks how a day file's bytes become named, filtered samples and totals, from the naming rules
 * and search keys to damaged input and sums over several days. The reading tests write a file into
 * the scratch folder, read it back, and look the text ids of the result up in the pool that the
 * reading filled; an id means nothing in another pool. Case folding is tested on its own, since
 * keyword search rests on it. The last tests decode days ahead of their use and compare the
 * outcome with plain day-by-day reading, or stop the pass partway.
 */
#include "viewer/model/binaryset.hpp"

#include "common/file_io.hpp"
#include "platform/utf8.hpp"
#include "common/case_fold.hpp"
#include "viewer/model/decode_ahead.hpp"
#include "viewer/model/teisu_model.hpp"

#include "model_fixture.hpp"
#include "tests/support/open_watch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

using teisu::ALL_LABEL;

// Rules are tried in list order and the first match gives the name. Without a match the exe name
// stands, and without an exe the part of the title after its last ' - ', which is empty for "Notes
// - ".
TEST(AppnameMake, RulesAndFallbacks) {
    const RuleList mail_first = {{RuleKind::title_starts, "Inbox", "Mail"}, {RuleKind::exe_equals, "outlook.exe", "Outlook"}};
    const RuleList outlook_first = {{RuleKind::exe_equals, "outlook.exe", "Outlook"}, {RuleKind::title_starts, "Inbox", "Mail"}};
    const RuleList by_path = {{RuleKind::path_equals, "C:\\Apps\\a.exe", "A at home"}};
    // Kind 7 stands for a value outside the known kinds. Its case below uses "x" as exe, title and
    // path at once, so a comparison with any of the three would match and give "never".
    const RuleList by_suffix = {{RuleKind::title_ends, "- Editor", "Ed"}, {static_cast<RuleKind>(7), "x", "never"}};
    struct Case {
        const char* what;
        std::string exe, title, path;
        // Points at one of the lists declared around the table, which therefore have to outlive
        // it.
        const RuleList* rules;
        std::string name;
    };
    const RuleList none;
    const Case cases[] = {
        {"first rule wins", "outlook.exe", "Inbox - Work", "C:\\o\\outlook.exe", &mail_first, "Mail"},
        {"swapped rules", "outlook.exe", "Inbox - Work", "C:\\o\\outlook.exe", &outlook_first, "Outlook"},
        {"exact path", "a.exe", "t", "C:\\Apps\\a.exe", &by_path, "A at home"},
        {"other folder keeps file name", "a.exe", "t", "D:\\Apps\\a.exe", &by_path, "a.exe"},
        {"rules are case-sensitive", "A.EXE", "t", "C:\\APPS\\A.EXE", &by_path, "A.EXE"},
        {"title ends with", "w.exe", "Doc - Editor", "", &by_suffix, "Ed"},
        {"unknown kind never matches", "x", "x", "x", &by_suffix, "x"},
        {"no exe: after the last ' - '", "", "Report - Notes - Editor", "", &none, "Editor"},
        {"no exe, no separator: the title", "", "Editor", "", &none, "Editor"},
        {"no exe, title ending in ' - '", "", "Notes - ", "", &none, ""},
        {"nothing at all", "", "", "", &none, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(appname_make(c.exe, c.title, c.path, *c.rules), c.name) << c.what;
}

class ReadLogfile : public ModelFixture {
protected:
    const Date day{2024, 1, 10};
    const NgList ng{"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};

    // Successive reads in one test add to the same pool, so ids from an earlier result stay valid
    // beside those of a later one.
    DayRead read(const std::string& key, SearchType type, const RuleList& rules = {}) {
        return read_logfile(day_path(day), key, type, ng, rules, texts);
    }
    // Copies the titles out of the pool in the order of the samples, so that a test can compare
    // plain strings.
    std::vector<std::string> matched_titles(const DayRead& d) {
        std::vector<std::string> out;
        for (const auto& s : d.samples) out.emplace_back(texts.view(s.record.title));
        return out;
    }
    TextPool texts;
};

TEST_F(ReadLogfile, NamesFiltersAndKeepsOrder) {
    write_day(day, {
                       {"09:00:10", "chrome.exe", "News - Google Chrome"},
                       {"09:01:10", "explorer.exe", "Documents"},
                       {"09:02:10", "", "Notes - "},
                       {"09:03:10", "", "Document1 - Editor"},
                       {"09:04:10", "code.exe", "main.cpp - Code", "D:\\code.exe", 90},
                       {"09:05:10", "chrome.exe", "Mail - Google Chrome", "C:\\Other\\chrome.exe"},
                   });
    const DayRead d = read(ALL_LABEL, SearchType::app);
    // 270 seconds from four samples: explorer.exe is on the exclusion list, and "Notes - " without
    // an exe gives an empty name, so both drop out.
    EXPECT_EQ(d.total, 60 + 60 + 90 + 60);
    EXPECT_EQ(name_values(d.per_name, texts),
              (calklib::NameValues{{"chrome.exe", 120}, {"Editor", 60}, {"code.exe", 90}}));
    // The last path seen for a name wins: chrome.exe starts under C:\Apps and ends under C:\Other.
    // Editor has an empty path because day_value fills in a default path only when there is an
    // exe.
    EXPECT_EQ(path_map(d.pathmap, texts),
              (PathMap{{"chrome.exe", "C:\\Other\\chrome.exe"}, {"Editor", ""}, {"code.exe", "D:\\code.exe"}}));
    ASSERT_EQ(d.samples.size(), 4u);
    EXPECT_EQ(texts.view(d.samples[0].stamp), "09:00:10");
    EXPECT_EQ(texts.view(d.samples[1].record.app), "Editor");
    EXPECT_EQ(d.samples[2].record.timespan, 90);
    EXPECT_EQ(texts.view(d.samples[3].record.path), "C:\\Other\\chrome.exe");
    EXPECT_FALSE(d.stopped_early);
}

TEST_F(ReadLogfile, PathMapHoldsUnmatchedApplicationsToo) {
    write_day(day, {{"09:00:10", "chrome.exe", "News"}, {"09:01:10", "word.exe", "Report"}});
    // The search limits the total and the samples but not the path map, which also takes in
    // chrome.exe although the key asks for word.exe.
    const DayRead d = read("word.exe", SearchType::app);
    EXPECT_EQ(d.total, 60);
    EXPECT_EQ(path_map(d.pathmap, texts),
              (PathMap{{"chrome.exe", "C:\\Apps\\chrome.exe"}, {"word.exe", "C:\\Apps\\word.exe"}}));
}

TEST_F(ReadLogfile, SearchKeysAndTypes) {
    // Titles and exe names are chosen to tell the two search types apart: mail.exe has two titles
    // without the word "mail" in them, so a keyword search that looked at exe names would find too
    // much.
    write_day(day, {
                       {"09:00:10", "chrome.exe", "Straße - Maps"},
                       {"09:01:10", "Chrome.exe", "mail and news"},
                       {"09:02:10", "edit.exe", "news  digest"},
                       {"09:03:10", "a|b|c|d|e|f", "pipes"},
                       {"09:04:10", "mail.exe", "- -ALL DATA- - report"},
                       {"09:05:10", "mail.exe", "ΣΊΣΥΦΟΣ ς"},
                   });
    struct Case {
        std::string key;
        SearchType type;
        std::vector<std::string> titles;
    };
    // App keys compare whole names with case, so "chrome.exe" misses "Chrome.exe"; keywords look
    // for folded text inside titles, so "STRASSE" finds "Straße". Parts split by | are
    // alternatives. After an empty part or a single blank, ASCII or full-width, later parts add no
    // matches: "MAIL||news" does not find "news  digest". Two blanks are an ordinary part, so
    // "zzz|  |news" still reaches news. The all-data label has its special meaning only as the
    // whole key; inside a list it is plain text.
    const Case cases[] = {
        {ALL_LABEL,
         SearchType::app,
         {"Straße - Maps", "mail and news", "news  digest", "pipes", "- -ALL DATA- - report", "ΣΊΣΥΦΟΣ ς"}},
        {ALL_LABEL,
         SearchType::keyword,
         {"Straße - Maps", "mail and news", "news  digest", "pipes", "- -ALL DATA- - report", "ΣΊΣΥΦΟΣ ς"}},
        {"chrome.exe", SearchType::app, {"Straße - Maps"}},
        {"STRASSE", SearchType::keyword, {"Straße - Maps"}},
        {"σίσυφος", SearchType::keyword, {"ΣΊΣΥΦΟΣ ς"}},
        {"chrome.exe|edit.exe", SearchType::app, {"Straße - Maps", "news  digest"}},
        {"mail|news", SearchType::keyword, {"mail and news", "news  digest"}},
        {"|mail", SearchType::keyword, {}},
        {"MAIL||news", SearchType::keyword, {"mail and news"}},
        {"zzz| |news", SearchType::keyword, {}},
        {"zzz|\u3000|news", SearchType::keyword, {}},
        {"zzz|  |news", SearchType::keyword, {"mail and news", "news  digest"}},
        {"a|b|c|d|e", SearchType::app, {}},
        {"a|b|c|d|e|f", SearchType::app, {"pipes"}},
        {"",
         SearchType::keyword,
         {"Straße - Maps", "mail and news", "news  digest", "pipes", "- -ALL DATA- - report", "ΣΊΣΥΦΟΣ ς"}},
        {"x|- -ALL DATA- -", SearchType::app, {}},
        {"x|- -ALL DATA- -", SearchType::keyword, {"- -ALL DATA- - report"}},
        {"news", SearchType::app, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matched_titles(read(c.key, c.type)), c.titles) << c.key << " / " << search_label(c.type);
}

TEST_F(ReadLogfile, DamagedFilesGiveAnEmptyDayOrWhatCameBeforeTheBadRecord) {
    const Value good = day_value({{"09:00:10", "a.exe", "one"}, {"09:01:10", "b.exe", "two"}});
    const std::string bytes = value_codec::encode_value(good);
    Value missing_key = good;
    // The record has no title. The sound record added after it at 09:03:10 shows that reading ends
    // at the bad one instead of skipping it: the total stays 120, not 180.
    missing_key["09:02:10"] = Value::object({{"path", ""}, {"exe", "c.exe"}, {"timespan", 60}});
    missing_key["09:03:10"] = good["09:00:10"];
    Value text_timespan = good;
    // The timespan is the text "60"; it is not converted to a number, and the record counts as
    // bad.
    text_timespan["09:02:10"] = Value::object({{"path", ""}, {"exe", "c.exe"}, {"title", "t"}, {"timespan", "60"}});
    Value list_record = good;
    list_record["09:02:10"] = Value::array({"a", "b"});
    Value extra_key = good;
    extra_key["09:02:10"] = Value::object({{"path", ""}, {"exe", "c.exe"}, {"title", "t"}, {"timespan", 60}, {"x", 1}});

    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t total;
        bool stopped;
    };
    // Two kinds of damage are told apart. Bytes that do not decode as one whole day give an empty
    // day with stopped_early false, even when sound records stood first, as in the file cut short
    // by three bytes. A day that decodes but holds a record of the wrong shape keeps the 120
    // seconds before it and sets stopped_early. The last case is a map whose single value
    // announces 0xffffffff array items in an 8-byte file, so the announced length must not decide
    // how much memory is taken.
    const Case cases[] = {
        {"whole", bytes, 120, false},
        {"cut short", bytes.substr(0, bytes.size() - 3), 0, false},
        {"trailing byte", bytes + "\x01", 0, false},
        {"empty file", "", 0, false},
        {"a list, not a day", value_codec::encode_value(Value::array({1, 2})), 0, false},
        {"integer stamps", "\x81\x01\x02", 0, false},
        {"record missing title", value_codec::encode_value(missing_key), 120, true},
        {"timespan as text", value_codec::encode_value(text_timespan), 120, true},
        {"record that is a list", value_codec::encode_value(list_record), 120, true},
        {"a fifth key is ignored", value_codec::encode_value(extra_key), 180, false},
        {"array claiming 4 billion items", std::string("\x81\xa1x\xdd\xff\xff\xff\xff", 8), 0, false},
    };
    // Raw bytes are put down here without write_day, so the log folder is made first.
    std::filesystem::create_directories(at("../log"));
    for (const auto& c : cases) {
        test_support::spit(day_path(day), c.bytes);
        const DayRead d = read(ALL_LABEL, SearchType::app);
        EXPECT_EQ(d.total, c.total) << c.what;
        EXPECT_EQ(d.stopped_early, c.stopped) << c.what;
    }
    // The same path once more, now without a file: a missing day counts as zero, like an empty
    // one.
    std::filesystem::remove(day_path(day));
    EXPECT_EQ(read(ALL_LABEL, SearchType::app).total, 0) << "missing file";
}

TEST_F(ReadLogfile, ThousandsOfNestingLevelsAreRefusedWithoutCrashing) {
    std::filesystem::create_directories(at("../log"));
    // One map entry with its stamp as key; the value that follows is 100000 arrays of one item,
    // nested in each other, with the number 1 innermost.
    std::string deep = "\x81\xa8" "09:00:10";
    // The result is well-formed MessagePack, so its depth is what has to be refused. A decoder
    // that called itself once per level without a limit could run out of stack here.
    deep += std::string(100000, '\x91');
    deep += '\x01';
    test_support::spit(day_path(day), deep);
    const DayRead d = read(ALL_LABEL, SearchType::app);
    EXPECT_EQ(d.total, 0);
    EXPECT_TRUE(d.samples.empty());
}

TEST(TotalTime, SumsDaysAndTreatsEmptyCountsAsZero) {
    const auto dir = test_support::make_scratch_dir("total");
    // A relative pattern names its days under the root.
    std::filesystem::create_directories(dir / "Vexmora_Reader");
    const DataRoot root(dir / "Vexmora_Reader");
    const std::string pattern = "../log/%Y%m%d-log_bin";
    std::filesystem::create_directories(dir / "log");
    dat_func::dat_write_bin((dir / "log" / "20240229-log_bin").string(), day_value({{"09:00:10", "a.exe", "t"}}));
    dat_func::dat_write_bin((dir / "log" / "20240301-log_bin").string(),
                            day_value({{"09:00:10", "a.exe", "t"}, {"09:01:10", "b.exe", "t"}}));
    const NgList ng;
    // Three days from 28 February of a leap year: the 28th has no file and adds 0, the 29th adds
    // 60 and 1 March adds 120, which makes 180. Losing the leap day would give another sum.
    EXPECT_EQ(total_time(root, pattern, Date{2024, 2, 28}, 3, ALL_LABEL, SearchType::app, ng, {}), 180);
    // A count of zero or below covers no days, so the result is 0 and the files are left out of
    // it.
    EXPECT_EQ(total_time(root, pattern, Date{2024, 2, 28}, 0, ALL_LABEL, SearchType::app, ng, {}), 0);
    EXPECT_EQ(total_time(root, pattern, Date{2024, 2, 28}, -2, ALL_LABEL, SearchType::app, ng, {}), 0);
    // A plain TEST without the scratch fixture, so it clears its own folder away.
    std::filesystem::remove_all(dir);
}

// Every full and common mapping of the Unicode standard's own case-folding table.
TEST(CaseFolding, AgreesWithTheUnicodeTable) {
    std::ifstream in(UNICODE_CASEFOLDING_TXT);
    ASSERT_TRUE(in) << "CaseFolding.txt not found (package unicode-data)";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, status, mapping;
        std::getline(fields, code, ';');
        std::getline(fields, status, ';');
        std::getline(fields, mapping, ';');
        // The fields are separated by "; ", so the status still has its leading blank, which would
        // spoil the comparison below. The other two fields need no trimming.
        status.erase(0, status.find_first_not_of(' '));
        // C and F together make up full folding. S gives a one-character alternative to an F line
        // of the same character, and T holds the Turkic special cases; taking either in would
        // contradict the expected results.
        if (status != "C" && status != "F") continue;
        std::string from, to;
        // The codes are hexadecimal and are turned into UTF-8, since casefold works on UTF-8
        // strings. A mapping can hold several codes, such as the two letters that ß folds to.
        utf8::append(from, static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        std::istringstream codes(mapping);
        std::string hex;
        while (codes >> hex) utf8::append(to, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
        EXPECT_EQ(casefold(from), casefold(to)) << code;
        // Together with the line above this also shows that a folded text stays as it is when
        // folded again.
        EXPECT_EQ(casefold(from), to) << code;
        ++checked;
    }
    // Guards against a pass that proves nothing, for instance when a changed file layout makes the
    // loop skip its lines.
    EXPECT_GT(checked, 1400);
}

TEST(CaseFolding, InvalidBytesDoNotBreakMatching) {
    // The stray byte becomes U+FFFD, written here as its three UTF-8 bytes, and the letters on
    // both sides are still folded. The literals are split because B and b would be read as further
    // hex digits of the escape.
    EXPECT_EQ(casefold("A\xff" "B"), "a\xEF\xBF\xBD" "b");
}

namespace {

// Raw MessagePack of a day whose stamps may stand twice, which no mapping of the value
// model can hold.
std::string raw_day(const std::vector<std::pair<std::string, std::string>>& stamp_titles) {
    // The length sits in the low five bits of the tag byte, so a text may have at most 31 bytes; a
    // longer one would spoil the tag.
    const auto str = [](const std::string& s) { return std::string(1, static_cast<char>(0xa0 | s.size())) + s; };
    // The entry count sits in the low four bits, so a day made here can have at most 15 records.
    std::string out(1, static_cast<char>(0x80 | stamp_titles.size()));
    for (const auto& [stamp, title] : stamp_titles) {
        out += str(stamp);
        // Opens a map of four entries: path, exe, title and timespan. The byte 0x3c written after
        // the last key is the number 60 itself.
        out += '\x84';
        out += str("path") + str("C:\\w.exe") + str("exe") + str("w.exe") + str("title") + str(title);
        out += str("timespan") + '\x3c';
    }
    return out;
}

// Does the work of matched_titles for a pool given by the caller, as the prefetch test has one
// pool per reader.
std::vector<std::string> titles_of(const DayRead& d, const TextPool& texts) {
    std::vector<std::string> out;
    for (const auto& s : d.samples) out.emplace_back(texts.view(s.record.title));
    return out;
}

}  // namespace

// A later record with the stamp of an earlier one takes its place: texts that repeated
// the record before it in the file need not repeat the one before it in the day.
TEST_F(ReadLogfile, ARepeatedStampKeepsEachRecordsOwnTexts) {
    std::filesystem::create_directories(at("../log"));
    test_support::spit(day_path(day), raw_day({{"09:00:00", "X"}, {"09:01:00", "X"}, {"09:00:00", "Y"}}));
    // The second 09:00:00 record takes over the first one's position, so Y comes first. The
    // 09:01:00 record repeated the X that is now gone and must still say X.
    EXPECT_EQ(matched_titles(read(ALL_LABEL, SearchType::app)), (std::vector<std::string>{"Y", "X"}));
    // The same in the middle of a day: the Y at 09:02:00 repeated the Y at 09:01:00, which the
    // last record turns into X.
    test_support::spit(day_path(day), raw_day({{"09:00:00", "X"}, {"09:01:00", "Y"}, {"09:02:00", "Y"}, {"09:01:00", "X"}}));
    EXPECT_EQ(matched_titles(read(ALL_LABEL, SearchType::app)), (std::vector<std::string>{"X", "X", "Y"}));
}

// Decoding days on two threads gives each day exactly what reading it alone gives, text
// ids included (texts are taken in in the same order), across more days than the
// decoding window holds, with missing, damaged and repeated-stamp days among them.
TEST_F(ReadLogfile, PrefetchGivesWhatReadingDayByDayGives) {
    std::filesystem::create_directories(at("../log"));
    std::vector<std::string> paths;
    const Date first{2024, 3, 1};
    for (int i = 0; i < 40; ++i) {
        const Date d = add_days(first, i);
        // Added before the cases below can skip the day, so missing days stay in the list and
        // paths[i] belongs to day i.
        paths.push_back(day_path(d));
        // Days 4, 13, 22 and 31 get no file.
        if (i % 9 == 4) continue;  // missing
        // Days 6, 17, 28 and 39 hold a repeated stamp, which write_day could not produce.
        if (i % 11 == 6) {
            test_support::spit(day_path(d), raw_day({{"08:00:00", "a"}, {"08:01:00", "a"}, {"08:00:00", "b"}}));
            continue;
        }
        std::vector<Sample> samples;
        for (int m = 0; m < 50 + i * 7; ++m) {
            // One sample a minute from 10:00 on: m = 75 gives "11:15:00". With at most 316 samples
            // a day the hour stays below 16.
            const std::string stamp = (m / 60 < 10 ? "1" : "2") + std::to_string(m / 60 % 10) + ":" +
                                      (m % 60 < 10 ? "0" : "") + std::to_string(m % 60) + ":00";
            // The window changes every five samples and the number in the title every three, so
            // neighbouring records share some texts and differ in others. For day 0 and m = 10, w
            // is 2, which gives app2.exe with "メモ 3 - Editor". Window 5 is explorer.exe, which the
            // exclusion list drops.
            const int w = (m / 5 + i) % 6;
            samples.push_back({stamp, w == 5 ? "explorer.exe" : "app" + std::to_string(w % 3) + ".exe",
                               (w == 2 ? "メモ " : "Doc ") + std::to_string((m / 3 + i) % 7) + " - Editor"});
        }
        write_day(d, samples);
        // Days 3, 16 and 29 are written whole and then cut to half their bytes.
        if (i % 13 == 3) {  // cut short: unreadable
            const auto bytes = *file_io::read_file(day_path(d));
            test_support::spit(day_path(d), bytes.substr(0, bytes.size() / 2));
        }
    }
    // Day 3 is one of the damaged ones, so the repeat covers a day that could not be decoded.
    paths.push_back(paths[3]);  // a day named twice is read once

    for (const auto& [key, type] : {std::pair{std::string(ALL_LABEL), SearchType::app},
                                    {"app1.exe|app2.exe", SearchType::app},
                                    {"doc 3|メモ", SearchType::keyword}}) {
        // Each reader needs a pool of its own: ids depend on the order in which texts are taken
        // in, and in a shared pool the second reader would find the first one's ids and agree with
        // them whatever its own order was.
        auto one_texts = std::make_shared<TextPool>();
        auto both_texts = std::make_shared<TextPool>();
        LogReader one(key, type, ng, {}, one_texts);
        LogReader both(key, type, ng, {}, both_texts);
        // The list is handed over before the first read, and only to this reader; the other
        // decodes each day when asked.
        both.prefetch(paths);
        std::int64_t total = 0;
        for (const auto& path : paths) {
            const DayRead& a = one.read(path);
            const DayRead& b = both.read(path);
            total += a.total;
            EXPECT_EQ(b.total, a.total) << path;
            EXPECT_EQ(name_values(b.per_name, *both_texts), name_values(a.per_name, *one_texts)) << path;
            EXPECT_EQ(path_map(b.pathmap, *both_texts), path_map(a.pathmap, *one_texts)) << path;
            EXPECT_EQ(b.stopped_early, a.stopped_early) << path;
            // Fatal on a difference, because the loop below indexes b by the size of a.
            ASSERT_EQ(b.samples.size(), a.samples.size()) << path;
            for (std::size_t i = 0; i < a.samples.size(); ++i) {
                // Compares the ids, not the texts behind them, so a text taken in too early or too
                // late shows up even when the words are right.
                EXPECT_EQ(b.samples[i].stamp, a.samples[i].stamp);
                EXPECT_EQ(b.samples[i].record.title, a.samples[i].record.title);
                EXPECT_EQ(b.samples[i].record.app, a.samples[i].record.app);
                EXPECT_EQ(b.samples[i].record.path, a.samples[i].record.path);
                EXPECT_EQ(b.samples[i].record.timespan, a.samples[i].record.timespan);
            }
            EXPECT_EQ(titles_of(b, *both_texts), titles_of(a, *one_texts)) << path;
        }
        // Two readers that both found nothing would agree as well, so something must have matched.
        EXPECT_GT(total, 0) << key;
        // Equal sizes show that decoding ahead left no extra texts in the pool.
        EXPECT_EQ(both_texts->size(), one_texts->size()) << key;
    }
}

// One decoding pass serves a whole list; a stop set between two days ends it there: the
// later days are neither taken nor, beyond the few decoded ahead, opened.
TEST_F(ReadLogfile, DecodingInOrderStopsBetweenDays) {
    std::vector<std::string> paths;
    for (int i = 0; i < 200; ++i) {
        const Date d = add_days(Date{2024, 1, 1}, i);
        write_day(d, run_of(9, 0, 5, "a.exe", "t"));
        paths.push_back(day_path(d));
    }
    std::vector<const std::string*> list;
    // The list points into paths, which must not grow from here on.
    for (const auto& p : paths) list.push_back(&p);
    struct Case {
        bool stop_first;
        std::size_t stop_after;  // days taken when the flag is set
    };
    // The flag is set before the start, after the first day, in the middle, and with a single day
    // left; that last pass still has to report stopped rather than taken.
    for (const Case c : {Case{true, 0}, Case{false, 1}, Case{false, 30}, Case{false, 199}}) {
        SCOPED_TRACE(testing::Message() << "stop after " << c.stop_after << (c.stop_first ? " (set before)" : ""));
        std::atomic<bool> stop{c.stop_first};
#ifdef __linux__
        // Set up anew in each round and after the files were written, so that the count below
        // concerns this round's decoding.
        test_support::OpenWatch watch(std::filesystem::path(at("../log")));
        ASSERT_TRUE(watch.ok());
#endif
        daylog::DayScanner scanner;
        std::size_t taken = 0;
        const DecodeOutcome outcome = decode_in_order(
            list, scanner,
            [&](std::size_t i, const DecodedDay& day) {
                // The index equals the number of days taken so far, which shows that the days
                // arrive in list order without gaps.
                EXPECT_EQ(i, taken);
                EXPECT_EQ(day.scan.records.size(), 5u);
                // Set from inside the callback, so the current day is finished and the next one
                // must not be delivered. With stop_after 0 this never fires, since taken is at
                // least 1 here; that case starts with the flag set.
                if (++taken == c.stop_after) stop = true;
            },
            &stop);
        EXPECT_EQ(outcome, DecodeOutcome::stopped);
        EXPECT_EQ(taken, c.stop_after);
#ifdef __linux__
        // The helper may have claimed a window of days ahead before it saw the flag.
        EXPECT_LE(watch.opened().size(), c.stop_first ? 0u : c.stop_after + DECODE_WINDOW + 1);
#endif
    }
    // Not stopped: every day, in order.
    const std::atomic<bool> go{false};
    daylog::DayScanner scanner;
    std::size_t taken = 0;
    // A flag that is given but stays false must not change the outcome; the callback counts and
    // checks the order in one step.
    EXPECT_EQ(decode_in_order(list, scanner, [&](std::size_t i, const DecodedDay&) { EXPECT_EQ(i, taken++); }, &go),
              DecodeOutcome::taken);
    EXPECT_EQ(taken, paths.size());
}
