// The viewer's day-file reader (read_logfile) over arbitrary bytes, under a few searches
// and rules; checks that the four values agree with each other, with the records the
// logger keeps of the same file and, for a file our codec accepts as a day, with the
// records it holds.
#include "common/daylog.hpp"
#include "fuzz/day_report_check.hpp"
#include "fuzz/fuzz_support.hpp"
#include "logger/calklib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/teisu.hpp"

#include <algorithm>

namespace {

struct Search {
    const char* key;
    SearchType type;
};

const Search searches[] = {
    {teisu::ALL_LABEL, SearchType::app},
    {"chrome.exe|Editor", SearchType::app},
    {"STRASSE| |mail", SearchType::keyword},
    {"a", SearchType::keyword},
};

const NgList ng_default = {"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
// The last rule's kind is none of the four, as a newer or damaged appset.dat may hold.
const RuleList rules = {{RuleKind::title_starts, "Inbox", "Mail"},
                        {RuleKind::exe_equals, "outlook.exe", "Outlook"},
                        {RuleKind::path_equals, "C:\\a.exe", "A"},
                        {RuleKind::title_ends, " - x", "X"},
                        {static_cast<RuleKind>(7), "", "never"}};

// A running sum that remembers whether any step left the int64 range, where the reader
// saturates and an exact comparison no longer holds.
struct ExactSum {
    __int128 sum = 0;
    bool in_range = true;
    void add(std::int64_t v) {
        sum += v;
        in_range = in_range && sum >= INT64_MIN && sum <= INT64_MAX;
    }
};

void check_consistent(const DayRead& day, const TextPool& texts) {
    ExactSum sum;
    for (const auto& s : day.samples) {
        sum.add(s.record.timespan);
        const auto app = texts.view(s.record.app);
        FUZZ_CHECK(!app.empty());
        FUZZ_CHECK(std::any_of(day.per_name.begin(), day.per_name.end(),
                               [&](const auto& entry) { return texts.view(entry.app) == app; }));
    }
    if (sum.in_range) FUZZ_CHECK(static_cast<std::int64_t>(sum.sum) == day.total);
    for (std::size_t i = 0; i < day.per_name.size(); ++i) {
        const auto name = texts.view(day.per_name[i].app);
        FUZZ_CHECK(std::any_of(day.pathmap.begin(), day.pathmap.end(),
                               [&](const auto& entry) { return texts.view(entry.app) == name; }));
        for (std::size_t j = i + 1; j < day.per_name.size(); ++j) FUZZ_CHECK(texts.view(day.per_name[j].app) != name);
    }
    for (std::size_t i = 0; i < day.pathmap.size(); ++i)
        for (std::size_t j = i + 1; j < day.pathmap.size(); ++j)
            FUZZ_CHECK(texts.view(day.pathmap[i].app) != texts.view(day.pathmap[j].app));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz_support::Scratch scratch;
    const auto bytes = fuzz_support::as_bytes(data, size);
    const std::string path = (scratch.root() / "20240310-log_bin").string();
    fuzz_support::write_bytes(path, bytes);

    // Each reader costs a table of the day's 86,400 stamps: one read per search, with
    // and without rules by turns, keeps the target fast.
    bool with_rules = true;
    for (const auto& search : searches) {
        TextPool texts;
        const DayRead day =
            read_logfile(path, search.key, search.type, ng_default, with_rules ? rules : RuleList{}, texts);
        check_consistent(day, texts);
        with_rules = !with_rules;
    }

    // The logger keeps what the viewer counts: an all-data search without rules or NG
    // list counts every record the logger's start keeps that has a name, with the same
    // fields.
    fuzz_support::check_report_gives_every_named_record(path, calklib::read_binaryfile(path), false);

    // A day our codec accepts, written back in our byte form, gives every named sample
    // to an all-data search without rules or NG list.
    const auto decoded = value_codec::decode_value(bytes);
    if (!decoded || !daylog::is_day_log(*decoded)) return 0;
    const std::string canonical = (scratch.root() / "20240311-log_bin").string();
    fuzz_support::write_bytes(canonical, value_codec::encode_value(*decoded));
    ExactSum expected_total;
    std::size_t expected_samples = 0;
    for (const auto& [stamp, record] : decoded->items()) {
        const auto exe = record[daylog::KEY_EXE].get<std::string>();
        const auto title = record[daylog::KEY_TITLE].get<std::string>();
        const auto exe_path = record[daylog::KEY_PATH].get<std::string>();
        if (appname_make(exe, title, exe_path, {}).empty()) continue;
        expected_total.add(record[daylog::KEY_TIMESPAN].get<std::int64_t>());
        ++expected_samples;
    }
    TextPool texts;
    const DayRead day = read_logfile(canonical, teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
    FUZZ_CHECK(!day.stopped_early);
    FUZZ_CHECK(day.samples.size() == expected_samples);
    if (expected_total.in_range) FUZZ_CHECK(day.total == static_cast<std::int64_t>(expected_total.sum));
    return 0;
}
