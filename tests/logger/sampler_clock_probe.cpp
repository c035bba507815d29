// The sampler on the system's own clock, worked from the current folder (a Vexmora_Logging
// folder), ticking when told: run by the clock tests under libfaketime, which set that
// clock between ticks. For each tick K of TICKS it waits for the file "go-K" beside it,
// takes one sample and writes "done-K" holding 1 (written) or 0.
//   sampler_clock_probe TICKS
#include "logger/main.hpp"
#include "platform/platform.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int ticks = std::atoi(argv[1]);
    if (ticks < 1 || ticks > 100) return 2;
    LogWindow log(system_local_time, [] { return WindowSample{"memo", "/usr/bin/ed", "ed"}; });
    for (int k = 1; k <= ticks; ++k) {
        const std::string go = "go-" + std::to_string(k);
        // The monotonic clock is left alone by the tests: this limit is real time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ec;
        while (!std::filesystem::exists(go, ec)) {
            if (std::chrono::steady_clock::now() > give_up) return 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const bool written = log.loopwin();
        // Whole or not at all: the test reads it as soon as it is there.
        if (!platform::replace_file("done-" + std::to_string(k), written ? "1" : "0")) return 4;
    }
    return 0;
}
