// Report builds over a year of day files: a full year (one sample every minute, 525,600
// samples) and a realistic one, made once by vexmora_gen_demo_logs and then read from
// the page cache. Targets: year ≤ 150 ms, keyword year ≤ 200 ms, month ≤ 15 ms,
// week ≤ 5 ms (warm year cache), a first year build ≤ 1.3 × a warm one,
// tabledata_calk over a full month ≤ 20 ms.
#include "bench/bench_support.hpp"
#include "tests/support/build_report.hpp"
#include "common/dat_func.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/table_rows.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const Date kToday{2025, 12, 31};

using bench_support::run_program;

// A Vexmora/ folder with a year of logs; its viewer folder, which reports are built for.
fs::path year_folder(const std::string& kind) {
    static std::map<std::string, fs::path> made;
    auto& root = made[kind];
    if (root.empty()) {
        root = fs::temp_directory_path() / ("vexmora-bench-" + kind);
        if (!fs::exists(root / "log" / "20251231-log_bin")) {
            fs::remove_all(root);
            std::vector<std::string> argv = {VEXMORA_GEN_DEMO_LOGS, "--out", (root / "log").string(),
                                             "--from", "2025-01-01", "--days", "365", "--seed", "7"};
            if (kind == "full") argv.push_back("--full");
            run_program(argv);
        }
        fs::create_directories(root / "Vexmora_Reader");
    }
    return root / "Vexmora_Reader";
}

void build(benchmark::State& state, const char* kind, Date day, SpanType span, const char* key, SearchType type) {
    const DataRoot root(year_folder(kind));
    DataSet warm = build_report(root, kToday, day, span, key, type);  // fills the year cache and the page cache
    for (auto _ : state) {
        DataSet ds = build_report(root, kToday, day, span, key, type);
        benchmark::DoNotOptimize(ds.total);
    }
    state.counters["hours"] = warm.total;
}

}  // namespace

static void BM_Year_Full(benchmark::State& s) {
    build(s, "full", kToday, SpanType::year, teisu::ALL_LABEL, SearchType::app);
}
static void BM_YearKeyword_Full(benchmark::State& s) {
    build(s, "full", kToday, SpanType::year, "github", SearchType::keyword);
}
static void BM_Month_Full(benchmark::State& s) {
    build(s, "full", Date{2025, 10, 15}, SpanType::month, teisu::ALL_LABEL, SearchType::app);
}
static void BM_Week_Full(benchmark::State& s) {
    build(s, "full", Date{2025, 10, 15}, SpanType::week, teisu::ALL_LABEL, SearchType::app);
}
static void BM_Year_Realistic(benchmark::State& s) {
    build(s, "realistic", kToday, SpanType::year, teisu::ALL_LABEL, SearchType::app);
}
static void BM_YearKeyword_Realistic(benchmark::State& s) {
    build(s, "realistic", kToday, SpanType::year, "github", SearchType::keyword);
}
static void BM_Month_Realistic(benchmark::State& s) {
    build(s, "realistic", Date{2025, 10, 15}, SpanType::month, teisu::ALL_LABEL, SearchType::app);
}
static void BM_Week_Realistic(benchmark::State& s) {
    build(s, "realistic", Date{2025, 10, 15}, SpanType::week, teisu::ALL_LABEL, SearchType::app);
}

// A Year build that finds no cache file: it must not decode any day twice.
static void BM_YearNoCache_Full(benchmark::State& state) {
    const DataRoot root(year_folder("full"));
    for (auto _ : state) {
        state.PauseTiming();
        cash::clear_cache(root);
        state.ResumeTiming();
        DataSet ds = build_report(root, kToday, kToday, SpanType::year);
        benchmark::DoNotOptimize(ds.total);
    }
}

// Every minute of October counts: an empty NG list, the full year's logs.
static void BM_TabledataCalk_FullMonth(benchmark::State& state) {
    const fs::path logs = year_folder("full").parent_path() / "log";
    const fs::path folder = fs::temp_directory_path() / "vexmora-bench-full-no-ng";
    fs::create_directories(folder / "Vexmora_Reader");
    const DataRoot root(folder / "Vexmora_Reader");
    dat_func::dat_write_txt(root.at("../dat/logdir.dat"), logs.string() + "/");
    dat_func::dat_write_bin(root.at("../dat/ngset.dat"), Value::array());
    const DataSet ds = build_report(root, kToday, Date{2025, 10, 15}, SpanType::month);
    std::size_t samples = 0;
    for (const auto& day : ds.tabledata.days) samples += day.records.size();
    for (auto _ : state) {
        auto rows = tabledata_calk(ds.tabledata);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["samples"] = static_cast<double>(samples);
}

// Peak resident memory of the report dump's Year build on the full year (target ≤ 128 MB).
static void BM_ReportDumpYearPeakMemory(benchmark::State& state) {
    const std::string workdir = year_folder("full").string();
    long kib = 0;
    for (auto _ : state)
        kib = run_program({VEXMORA_REPORT_DUMP, "--workdir", workdir, "--today", "2025-12-31", "--span", "Year"});
    state.counters["peak_MB"] = static_cast<double>(kib) / 1024.0;
}

BENCHMARK(BM_Year_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearNoCache_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearKeyword_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Month_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Week_Full)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabledataCalk_FullMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Year_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YearKeyword_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Month_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Week_Realistic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportDumpYearPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
