// The report as a user meets it: the whole vexmora_report_dump process on a full year
// (one sample every minute, 525,600 samples in 365 day files), files in the page cache.
// Each iteration first runs the floor program (read the same 365 files, msgpack's
// do-nothing visitor, nothing else), then the report, so that the ratio of the two is
// measured side by side under the same load. Time reported is the report's.
// Targets: Year ≤ 60 ms median and ≤ 2 × the floor, both search types; peak ≤ 64 MB;
// Year without the cache file ≤ 1.3 × with it; Month and Week no slower than before.
// Three PCs (this PC's full year and two more listed in pcfolders.dat): Year ≤ 3.3 × the
// one-PC Year, run side by side in each iteration.
// With day digests (as the viewer builds): Year warm ≤ 0.5 × the floor; three PCs' Year ≤
// 1.3 × one PC's; without any kept (cold) no slower than the Year without digests;
// peak ≤ 32 MB.
#include "bench/bench_support.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Year {
    fs::path root;
    std::vector<std::string> files;
};

const Year& full_year() {
    static const Year year = [] {
        Year y;
        y.root = fs::temp_directory_path() / "vexmora-bench-full";
        if (!fs::exists(y.root / "log" / "20251231-log_bin")) {
            fs::remove_all(y.root);
            bench_support::run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (y.root / "log").string(), "--from",
                                        "2025-01-01", "--days", "365", "--seed", "7", "--full"});
        }
        fs::create_directories(y.root / "Vexmora_Reader");
        for (const auto& e : fs::directory_iterator(y.root / "log"))
            if (e.path().filename().string().ends_with("-log_bin")) y.files.push_back(e.path().string());
        std::sort(y.files.begin(), y.files.end());
        return y;
    }();
    return year;
}

// This PC's year is full_year()'s own folder; two other PCs' full years lie beside a
// viewer folder whose dat/ points at the three.
fs::path three_pcs() {
    static const fs::path root = [] {
        const Year& one = full_year();
        const fs::path r = fs::temp_directory_path() / "vexmora-bench-full-3pcs";
        const std::pair<const char*, const char*> others[] = {{"laptop", "8"}, {"desk", "9"}};
        for (const auto& [name, seed] : others) {
            if (fs::exists(r / name / "20251231-log_bin")) continue;
            fs::remove_all(r / name);
            bench_support::run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (r / name).string(), "--from", "2025-01-01",
                                        "--days", "365", "--seed", seed, "--full"});
        }
        fs::create_directories(r / "Vexmora_Reader");
        fs::create_directories(r / "dat");
        std::ofstream(r / "dat" / "logdir.dat", std::ios::binary) << (one.root / "log").string() << "/";
        // A MessagePack array of two texts: "../laptop/" and "../desk/".
        std::ofstream(r / "dat" / "pcfolders.dat", std::ios::binary) << "\x92\xaa../laptop/\xa8../desk/";
        return r;
    }();
    return root;
}

double seconds_of(const std::vector<std::string>& argv, long* kib = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const long k = bench_support::run_program(argv);
    const auto end = std::chrono::steady_clock::now();
    if (kib) *kib = k;
    return std::chrono::duration<double>(end - start).count();
}

// Runs `measured` and `beside` once each to warm up, then once each an iteration
// (`before_each` first); the time reported is `measured`'s. Counters: `beside`'s mean in
// ms under `beside_name`, `measured`'s time over `beside`'s under `ratio_name`, and
// `measured`'s peak memory.
void side_by_side(benchmark::State& state, const std::vector<std::string>& beside,
                  const std::vector<std::string>& measured, const std::function<void()>& before_each,
                  const char* beside_name, const char* ratio_name) {
    seconds_of(beside);
    seconds_of(measured);  // page cache and, when warm, the year cache files
    double beside_sum = 0, measured_sum = 0;
    long peak_kib = 0;
    for (auto _ : state) {
        before_each();
        beside_sum += seconds_of(beside);
        long kib = 0;
        const double t = seconds_of(measured, &kib);
        measured_sum += t;
        peak_kib = std::max(peak_kib, kib);
        state.SetIterationTime(t);
    }
    state.counters[beside_name] = 1000.0 * beside_sum / static_cast<double>(state.iterations());
    state.counters[ratio_name] = measured_sum / beside_sum;
    state.counters["peak_MB"] = static_cast<double>(peak_kib) / 1024.0;
}

std::vector<std::string> report_of(const fs::path& workdir, const char* span, const char* type, const char* key,
                                   bool digests = false) {
    std::vector<std::string> argv{VEXMORA_REPORT_DUMP, "--workdir", workdir.string(), "--today", "2025-12-31",
                                  "--span", span, "--type", type, "--key", key};
    if (digests) argv.emplace_back("--digests");
    return argv;
}

// One PC's report beside the floor: visiting the year's files and nothing else.
void report_process(benchmark::State& state, const char* span, const char* type, const char* key, bool cold,
                    bool digests = false) {
    const Year& year = full_year();
    const fs::path workdir = year.root / "Vexmora_Reader";
    std::vector<std::string> floor = {VEXMORA_FLOOR_VISIT};
    floor.insert(floor.end(), year.files.begin(), year.files.end());
    side_by_side(
        state, floor, report_of(workdir, span, type, key, digests),
        [&] {
            if (cold) fs::remove_all(workdir / "cashdata");
        },
        "floor_ms", "x_floor");
}

// The Year report of three PCs, with the one-PC Year run before it in each iteration;
// time reported is the three PCs'.
void three_pcs_process(benchmark::State& state, bool digests = false) {
    side_by_side(state, report_of(full_year().root / "Vexmora_Reader", "Year", "app", "- -ALL DATA- -", digests),
                 report_of(three_pcs() / "Vexmora_Reader", "Year", "app", "- -ALL DATA- -", digests), [] {},
                 "one_pc_ms", "x_one_pc");
}

}  // namespace

static void BM_ProcessYearApp(benchmark::State& s) { report_process(s, "Year", "app", "- -ALL DATA- -", false); }
static void BM_ProcessYearAppCold(benchmark::State& s) { report_process(s, "Year", "app", "- -ALL DATA- -", true); }
static void BM_ProcessYearKey(benchmark::State& s) { report_process(s, "Year", "key", "github|YouTube", false); }
static void BM_ProcessYearKeyCold(benchmark::State& s) { report_process(s, "Year", "key", "github|YouTube", true); }
static void BM_ProcessMonthApp(benchmark::State& s) { report_process(s, "Month", "app", "- -ALL DATA- -", false); }
static void BM_ProcessWeekApp(benchmark::State& s) { report_process(s, "Week", "app", "- -ALL DATA- -", false); }
static void BM_ProcessYearApp3Pcs(benchmark::State& s) { three_pcs_process(s); }
// As the viewer builds: past days from the day digests (warm), or with none kept (cold:
// every file read and its digest written).
static void BM_ProcessYearAppDigests(benchmark::State& s) { report_process(s, "Year", "app", "- -ALL DATA- -", false, true); }
static void BM_ProcessYearAppDigestsCold(benchmark::State& s) { report_process(s, "Year", "app", "- -ALL DATA- -", true, true); }
static void BM_ProcessYearKeyDigests(benchmark::State& s) { report_process(s, "Year", "key", "github|YouTube", false, true); }
static void BM_ProcessYearApp3PcsDigests(benchmark::State& s) { three_pcs_process(s, true); }

#define PROCESS_BENCH(name) \
    BENCHMARK(name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true)
PROCESS_BENCH(BM_ProcessYearApp);
PROCESS_BENCH(BM_ProcessYearAppCold);
PROCESS_BENCH(BM_ProcessYearKey);
PROCESS_BENCH(BM_ProcessYearKeyCold);
PROCESS_BENCH(BM_ProcessMonthApp);
PROCESS_BENCH(BM_ProcessWeekApp);
PROCESS_BENCH(BM_ProcessYearApp3Pcs);
PROCESS_BENCH(BM_ProcessYearAppDigests);
PROCESS_BENCH(BM_ProcessYearAppDigestsCold);
PROCESS_BENCH(BM_ProcessYearKeyDigests);
PROCESS_BENCH(BM_ProcessYearApp3PcsDigests);
