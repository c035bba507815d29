// Writes the seed corpora of the fuzz targets with the programs' own writers:
//   make_corpus <fuzz folder>   (fills <fuzz folder>/corpus/<target>/)
// The outputs are committed; run it again only when a format changes.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "logger/calklib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/day_digest.hpp"
#include "viewer/teisu.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

Value sample_day() {
    Value day = Value::object();
    day["09:01:10"] = daylog::make_log_record("C:\\Program Files\\Mail\\outlook.exe", "outlook.exe", "Inbox - Work", 60);
    day["09:02:10"] = daylog::make_log_record("", "", "Report - Notes - Editor", 60);
    day["09:03:10"] = daylog::make_log_record("C:\\Windows\\explorer.exe", "explorer.exe", "Straße - Maps", 60);
    day["09:04:10"] = daylog::make_log_record("/usr/bin/chrome.exe", "chrome.exe", "", 60);
    return day;
}

// A day whose second record lacks its timespan: the reader stops there.
Value broken_day() {
    Value day = Value::object();
    day["10:00:00"] = daylog::make_log_record("/a/b.exe", "b.exe", "Notes - ", 60);
    Value record = daylog::make_log_record("/a/c.exe", "c.exe", "mail", 60);
    record.erase(daylog::KEY_TIMESPAN);
    day["10:01:00"] = record;
    return day;
}

// A day with numbers outside their meaning: a timespan below zero and one above a day.
Value out_of_range_day() {
    Value day = Value::object();
    day["10:00:00"] = daylog::make_log_record("/a/b.exe", "b.exe", "t", 60);
    day["10:01:00"] = daylog::make_log_record("/a/b.exe", "b.exe", "t", -60);
    day["10:02:00"] = daylog::make_log_record("/a/b.exe", "b.exe", "t", daylog::TIMESPAN_MAX + 1);
    return day;
}

// A day from a newer version: each record has a fifth key.
Value newer_day() {
    Value day = sample_day();
    for (auto& [stamp, record] : day.items()) record["window_class"] = Value::array({1, "x"});
    return day;
}

// The same stamp twice, which a mapping of the value model cannot hold: written by hand.
std::string repeated_stamp_day() {
    const Value first = daylog::make_log_record("/a/b.exe", "b.exe", "first", 60);
    const Value second = daylog::make_log_record("/a/c.exe", "c.exe", "second", 60);
    std::string bytes = "\x83";
    for (const auto& [stamp, record] : {std::pair{"10:00:00", first}, {"10:01:00", first}, {"10:00:00", second}})
        bytes += value_codec::encode_value(Value(stamp)) + value_codec::encode_value(record);
    return bytes;
}

void must(bool ok, const fs::path& path) {
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

void day_files(const fs::path& dir) {
    fs::create_directories(dir);
    must(calklib::write_binaryfile((dir / "day").string(), sample_day()), dir);
    must(calklib::write_binaryfile((dir / "day_short").string(), broken_day()), dir);
    must(calklib::write_binaryfile((dir / "day_empty").string(), Value::object()), dir);
    must(calklib::write_binaryfile((dir / "day_out_of_range").string(), out_of_range_day()), dir);
    must(calklib::write_binaryfile((dir / "day_newer").string(), newer_day()), dir);
    must(file_io::replace_file((dir / "day_repeated_stamp").string(), repeated_stamp_day()), dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus <fuzz folder>\n");
        return 2;
    }
    const fs::path corpus = fs::absolute(argv[1]) / "corpus";
    fs::remove_all(corpus);

    day_files(corpus / "fuzz_day_file");
    day_files(corpus / "fuzz_logger_start");

    // The sampler's inputs, laid out for FuzzedDataProvider: texts from the front (each
    // ended by a backslash and another byte), the sample count and the choices of "exe is
    // the path's last component" from the back.
    const fs::path write = corpus / "fuzz_logger_write";
    file_io::write_file((write / "shift_jis_folder").string(),
                        std::string("Editor - memo\\ /home/u/\x83\x65\x83\x58\x83\x67/ed\\ ") + '\x01' + '\x00');
    file_io::write_file((write / "surrogate_as_bytes").string(),
                        std::string("Chat\\ C:\\\\\xED\xA0\x80.exe\\ T\\ /usr/bin/caf\xC3\\ caf\xC3\\ ") + '\x00' +
                            '\x01' + '\x01');

    const fs::path store = corpus / "fuzz_store_bin";
    Value ng = Value::array();
    for (const char* name : teisu::DAT_NG_DEF) ng.push_back(name);
    dat_func::dat_write_bin((store / "ngset").string(), ng);
    dat_func::dat_write_bin((store / "appset").string(),
                            binaryset::rules_to_value({{RuleKind::title_starts, "Inbox", "Mail"},
                                                       {RuleKind::exe_equals, "outlook.exe", "Outlook"}}));
    dat_func::dat_write_bin((store / "appset_kinds_out_of_range").string(),
                            binaryset::rules_to_value({{RuleKind::title_ends, "Inbox", "Mail"},
                                                       {static_cast<RuleKind>(7), "x", "X"},
                                                       {static_cast<RuleKind>(-1), "y", "Y"}}));
    dat_func::dat_write_bin((store / "first").string(), Value(teisu::FIRST_MARK));
    dat_func::dat_write_bin((store / "numbers").string(), Value::array({3.5, -7, 300}));
    {
        // ConfigSet writes its own fixed path: a viewer's folder whose "../dat" is the corpus.
        const fs::path work = corpus / "work";
        fs::create_directories(work);
        const DataRoot root(work);
        ConfigSet cfg = ConfigSet::read(root);
        cfg.applist_refresh({"chrome.exe", "Editor"});
        cfg.suggestlist_refresh("news");
        cfg.write(root);
        fs::rename(corpus / "dat" / "suggest.dat", store / "suggest");
        // One entry more than a history list may hold.
        for (int i = 0; i < teisu::LIST_MAX; ++i) cfg.data[teisu::SET_SUGGEST_KEY].push_back("w" + std::to_string(i));
        cfg.write(root);
        fs::rename(corpus / "dat" / "suggest.dat", store / "suggest_too_long");
        fs::remove_all(corpus / "dat");
        fs::remove_all(work);
    }

    const fs::path cache = corpus / "fuzz_cache";
    Value entries = Value::object();
    entries[teisu::ALL_LABEL] = Value::array({69, 12.5});
    entries["chrome.exe|Editor"] = Value::array({10, 1.0});
    entries["short"] = Value::array({3});
    dat_func::dat_write_bin((cache / "20240101_app").string(), entries);
    // Entries whose numbers are out of their range, first in their files so the target
    // searches them.
    const std::pair<const char*, Value> out_of_range[] = {
        {"days_negative", Value::array({-1, 0.0})},
        {"days_a_billion_before", Value::array({-1000000000, 0.0})},
        {"days_past_a_year", Value::array({367, 0.0})},
        {"hours_nan", Value::array({69, std::nan("")})},
        {"hours_infinite", Value::array({69, HUGE_VAL})},
        {"hours_negative", Value::array({69, -5.0})},
    };
    for (const auto& [name, entry] : out_of_range)
        dat_func::dat_write_bin((cache / name).string(), Value::object({{"chrome.exe", entry}, {teisu::ALL_LABEL, entry}}));

    // Day digests of this PC's folder for 2024: a few days, one day of a file that ended
    // early, and one of another folder's.
    const fs::path digest = corpus / "fuzz_digest";
    day_digest::YearFile year;
    year.pattern = "../log/%Y%m%d-log_bin";
    year.year = 2024;
    year.texts = {"C:\\Apps\\code.exe", "code.exe", "main.cpp - Code", "chrome.exe", "GitHub - Chrome", ""};
    year.triples = {{0, 1, 2}, {0, 3, 4}, {5, 5, 4}};
    year.days.resize(366);
    year.days[0] = {0x1234567, false, {{0, 29, 1800}, {1, 35, 360}}};
    year.days[59] = {-42, true, {{2, 0, 60}}};
    year.days[365] = {77, false, {{0, 1439, 86'400}}};
    file_io::write_file((digest / "year").string(), day_digest::encode(year));
    year.pattern = "../laptop/%Y%m%d-log_bin";
    file_io::write_file((digest / "other_folder").string(), day_digest::encode(year));
    year.year = 2023;
    year.days.resize(365);
    file_io::write_file((digest / "other_year").string(), day_digest::encode(year));

    const fs::path text = corpus / "fuzz_text";
    dat_func::dat_write_txt((text / "logdir").string(), "../log/");
    // A prefix one byte longer than any path the programs take.
    dat_func::dat_write_txt((text / "logdir_too_long").string(),
                            "../" + std::string(daylog::LOG_PREFIX_MAX - 3, 'a') + "/\r\n");
    dat_func::dat_write_txt((text / "linksup").string(), "Twitterで問い合わせ\r\nhttps://example.invalid/\r\n");
    dat_func::dat_write_txt((text / "mixed").string(), "\xEF\xBB\xBF" "a\rb\n\nc");
    return 0;
}
