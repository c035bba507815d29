// vexmora_report_dump: builds one report exactly as the viewer's worker does and prints
// it as one JSON object.
#include "report_json.hpp"

#include "common/file_io.hpp"
#include "platform/platform.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/report_csv.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr const char* kUsage =
    "usage: vexmora_report_dump --workdir DIR --today YYYY-MM-DD [--day YYYY-MM-DD]\n"
    "                           [--span Week|Month|Year] [--key TEXT] [--type app|key] [--rows]\n"
    "                           [--csv] [--digests]\n"
    "  DIR is the viewer's working directory: ../dat/, the log directory and cashdata/\n"
    "  are found from there. --csv adds the CSV report file's text under \"csv\".\n"
    "  --digests builds as the viewer does, from the day digests in cashdata/digest/ (kept\n"
    "  up to date); the rows and the CSV then read the samples as the viewer's table does.\n";

// Returns the exit status so that main can report and leave in one statement. The text goes to
// stderr, which keeps stdout for the JSON alone.
int usage(const std::string& problem) {
    std::cerr << "vexmora_report_dump: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    platform::prepare_heap_for_reports();
    std::optional<std::string> workdir;
    // Only today is required. Without --day the report is built for today.
    std::optional<Date> today, day;
    SpanType span = SpanType::week;
    std::string key = teisu::ALL_LABEL;
    SearchType type = SearchType::app;
    bool rows = false;
    bool csv = false;
    bool digests = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value as a side effect, so it may be called only once for each option.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        // Switches are handled before value() is called, which would otherwise swallow the
        // argument after them. The nested conditional yields one of the three variables itself, so
        // the assignment sets the switch that was named.
        if (arg == "--rows" || arg == "--csv" || arg == "--digests") {
            (arg == "--rows" ? rows : arg == "--csv" ? csv : digests) = true;
            continue;
        }
        const auto v = value();
        if (!v) return usage(arg + " needs a value");
        if (arg == "--workdir") {
            workdir = *v;
        } else if (arg == "--today" || arg == "--day") {
            const auto d = parse_iso_date(*v);
            if (!d) return usage("not a date: " + *v);
            (arg == "--today" ? today : day) = d;
        } else if (arg == "--span") {
            // Compared with the labels the report prints under "type", so the accepted words
            // follow span_label. The match is exact: "week" is refused if the label is "Week".
            if (*v == span_label(SpanType::week))
                span = SpanType::week;
            else if (*v == span_label(SpanType::month))
                span = SpanType::month;
            else if (*v == span_label(SpanType::year))
                span = SpanType::year;
            else
                return usage("--span takes Week, Month or Year");
        } else if (arg == "--key") {
            key = *v;
        } else if (arg == "--type") {
            if (*v == "app")
                type = SearchType::app;
            else if (*v == "key")
                type = SearchType::keyword;
            else return usage("--type takes app or key");
        } else {
            return usage("unknown argument " + arg);
        }
    }
    if (!workdir) return usage("--workdir is required");
    if (!today) return usage("--today is required");

    // The folder is the viewer's working folder for the model; the tool's own stays as it is.
    std::error_code ec;
    const auto folder = file_io::fs_path(*workdir);
    // The overload with an error code does not throw. A missing folder shows up either as an error
    // in ec or as a type other than directory, and both lead to the same message below.
    const auto status = std::filesystem::status(folder, ec);
    // Turns an existing path that is not a folder into an error code, so that one check covers
    // each way the folder can be unusable. An error already in ec is kept, as it says more.
    if (!ec && status.type() != std::filesystem::file_type::directory)
        ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return usage("cannot enter " + *workdir + ": " + ec.message());
    const DataRoot root(folder);

    // The settings as the viewer reads them at its start, then the build.
    const Settings settings = load_settings(root);
    DataSet ds(*today, root, ReportRequest{day.value_or(*today), span, type, key}, settings, nullptr, digests);
    // Has to come before report_json, which reads the table data when rows is set. A plain report
    // skips this step.
    if (rows || csv) ds.load_table();
    Value out = report_json(ds, rows);
    // Added after report_json has returned, so the CSV text is a further key beside the report's
    // own fields.
    if (csv) out["csv"] = report_csv(ds);
    // The -1 puts the whole object on one line, and false leaves non-ASCII text as UTF-8 instead
    // of escaping it. With replace, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw.
    std::cout << out.dump(-1, ' ', false, Value::error_handler_t::replace) << "\n";
    return 0;
}
