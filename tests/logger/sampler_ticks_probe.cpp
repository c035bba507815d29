// The sampler for TICKS minutes of 2026-12-16 from 09:00, worked from the current folder
// (a Vexmora_Logging folder): run by the folder-flush test under strace, which makes the
// folder's flushes fail. Writes one line per tick to "ticks.txt" beside it: 1 when the
// tick reported the log as kept, 0 when not.
//   sampler_ticks_probe TICKS
#include "logger/main.hpp"

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int ticks = std::atoi(argv[1]);
    if (ticks < 1 || ticks > 59) return 2;
    LocalTime now{2026, 12, 16, 9, 0, 10};
    LogWindow log([&] { return now; }, [] { return WindowSample{"memo", "/usr/bin/ed", "ed"}; });
    std::string results;
    for (int i = 0; i < ticks; ++i) {
        now.minute = i;
        results += log.loopwin() ? "1\n" : "0\n";
    }
    std::ofstream("ticks.txt") << results;
    return 0;
}
