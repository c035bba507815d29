// From process start to the first rendered week report, with a full year of minute
// samples in place (target ≤ 400 ms); and what the tray logger weighs once started
// (target ≤ 50 MB resident, no OpenGL library mapped, no CPU between ticks). Needs a
// display (run under tests/support/with-display). The viewer writes first.dat right after its first report
// is rendered and no notice is due (a logger runs, not the first start), so the time
// until first.dat changes is the time to the first rendered report.
#include "bench/bench_support.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench_support::run_program;
using bench_support::stop_program;

// The programs under measurement run quietly in their own folders.
pid_t start(const std::vector<std::string>& argv, const fs::path& cwd) {
    return bench_support::start_program(argv, cwd.string(), true);
}

fs::path prepare() {
    const fs::path root = fs::temp_directory_path() / "vexmora-bench-startup" / "Vexmora";
    if (!fs::exists(root / "Vexmora_Reader")) {
        fs::create_directories(root);
        for (const char* component : {"viewer", "logger"}) {
            run_program({VEXMORA_CMAKE, "--install", VEXMORA_BINARY_DIR, "--prefix", root.string(), "--component",
                         component},
                        root.string());
        }
        // A full year of minute samples up to today.
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char from[32];
        std::snprintf(from, sizeof from, "%04d-01-01", tm.tm_year + 1900);
        run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (root / "log").string(), "--from", from, "--days",
                     std::to_string(tm.tm_yday + 1), "--full"},
                    root.string());
    }
    fs::create_directories(root / "dat");
    return root;
}

}  // namespace

static void BM_ViewerStartToFirstWeek(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under tests/support/with-display");
        return;
    }
    const fs::path root = prepare();
    setenv("XDG_CONFIG_HOME", (root.parent_path() / "config").c_str(), 1);
    const pid_t logger = start({(root / "Vexmora_Logging" / LOGGER_EXE_NAME).string()}, root / "Vexmora_Logging");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const fs::path first = root / "dat" / "first.dat";
    for (auto _ : state) {
        state.PauseTiming();
        { std::ofstream(first, std::ios::binary) << "\xa8NotFirst"; }
        fs::last_write_time(first, fs::file_time_type{});
        state.ResumeTiming();
        const pid_t viewer = start({(root / "Vexmora_Reader" / VIEWER_EXE_NAME).string()}, root / "Vexmora_Reader");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fs::last_write_time(first) == fs::file_time_type{} && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.PauseTiming();
        stop_program(viewer);
        state.ResumeTiming();
    }
    stop_program(logger);
}
BENCHMARK(BM_ViewerStartToFirstWeek)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

namespace {

long status_kib(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

long gl_libraries_mapped(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    long count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("/libGL") != std::string::npos || line.find("_dri.so") != std::string::npos ||
            line.find("/libLLVM") != std::string::npos)
            ++count;
    return count;
}

long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::strtol(field.c_str(), nullptr, 10);
        if (i == 15) {
            stime = std::strtol(field.c_str(), nullptr, 10);
            break;
        }
    }
    return utime + stime;
}

}  // namespace

// The logger two seconds after its start: resident memory, OpenGL libraries mapped, and
// the CPU it used over the next ten seconds (no tick falls in them).
static void BM_LoggerAfterStart(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under tests/support/with-display");
        return;
    }
    const fs::path root = prepare();
    setenv("XDG_CONFIG_HOME", (root.parent_path() / "config").c_str(), 1);
    long rss = 0, gl = 0, ticks = 0;
    for (auto _ : state) {
        const pid_t logger = start({(root / "Vexmora_Logging" / LOGGER_EXE_NAME).string()}, root / "Vexmora_Logging");
        std::this_thread::sleep_for(std::chrono::seconds(2));
        rss = status_kib(logger, "VmRSS");
        gl = gl_libraries_mapped(logger);
        const long before = cpu_ticks(logger);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        ticks = cpu_ticks(logger) - before;
        stop_program(logger);
    }
    state.counters["resident_MiB"] = static_cast<double>(rss) / 1024.0;
    state.counters["gl_mappings"] = static_cast<double>(gl);
    state.counters["cpu_ticks_10s"] = static_cast<double>(ticks);
}
BENCHMARK(BM_LoggerAfterStart)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
