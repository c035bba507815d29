// One sample's write late in a full day: the binary day file rewritten whole with 1,440
// records, plus the text line. Target: at most 2 ms.
#include "logger/main.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

static void BM_SampleWriteFullDay(benchmark::State& state) {
    const auto root = fs::temp_directory_path() / "vexmora-bench-logger";
    fs::remove_all(root);
    fs::create_directories(root / "Vexmora_Logging");
    const auto old_cwd = fs::current_path();
    fs::current_path(root / "Vexmora_Logging");

    LocalTime now{2026, 12, 16, 0, 0, 7};
    int title_no = 0;
    LogWindow log([&] { return now; },
                  [&] {
                      return WindowSample{"設計書_v" + std::to_string(++title_no % 50) + ".docx - Word",
                                          "C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE",
                                          "WINWORD.EXE"};
                  });
    for (int minute = 0; minute < 1440; ++minute) {
        now.hour = minute / 60, now.minute = minute % 60;
        log.loopwin();
    }
    // Every measured sample replaces the last minute of the day, so the day stays at 1,440.
    for (auto _ : state) log.loopwin();
    state.counters["records"] = static_cast<double>(log.logdata_b2.size());
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(root / "log" / "20261216-log_bin"));

    fs::current_path(old_cwd);
    fs::remove_all(root);
}
BENCHMARK(BM_SampleWriteFullDay)->Unit(benchmark::kMillisecond);
