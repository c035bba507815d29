// Writes the seed corpora of the fuzz targets with the programs' own writers:
//   make_corpus <fuzz folder>   (fills <fuzz folder>/corpus/<target>/)
// The outputs are committed; run it again only when a format changes.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "logger/calklib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/config.hpp"
#include "viewer/teisu.hpp"

#include <unistd.h>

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

    const fs::path store = corpus / "fuzz_store_bin";
    Value ng = Value::array();
    for (const char* name : teisu::DAT_NG_DEF) ng.push_back(name);
    dat_func::dat_write_bin((store / "ngset").string(), ng);
    dat_func::dat_write_bin((store / "appset").string(),
                            binaryset::rules_to_value({{2, "Inbox", "Mail"}, {0, "outlook.exe", "Outlook"}}));
    dat_func::dat_write_bin((store / "first").string(), Value(teisu::FIRST_MARK));
    dat_func::dat_write_bin((store / "numbers").string(), Value::array({3.5, -7, 300}));
    {
        // ConfigSet writes its own fixed path: run it in a folder whose "../dat" is the corpus.
        const fs::path work = corpus / "work";
        fs::create_directories(work);
        const auto back = fs::current_path();
        fs::current_path(work);
        ConfigSet cfg;
        cfg.applist_refresh({"chrome.exe", "Editor"});
        cfg.suggestlist_refresh("news");
        cfg.write();
        fs::current_path(back);
        fs::rename(corpus / "dat" / "suggest.dat", store / "suggest");
        fs::remove_all(corpus / "dat");
        fs::remove_all(work);
    }

    const fs::path cache = corpus / "fuzz_cache";
    Value entries = Value::object();
    entries[teisu::ALL_LABEL] = Value::array({69, 12.5});
    entries["chrome.exe|Editor"] = Value::array({10, 1.0});
    entries["short"] = Value::array({3});
    dat_func::dat_write_bin((cache / "20240101_app").string(), entries);

    const fs::path text = corpus / "fuzz_text";
    dat_func::dat_write_txt((text / "logdir").string(), "../log/");
    dat_func::dat_write_txt((text / "linksup").string(), "Twitterで問い合わせ\r\nhttps://example.invalid/\r\n");
    dat_func::dat_write_txt((text / "mixed").string(), "\xEF\xBB\xBF" "a\rb\n\nc");
    return 0;
}
