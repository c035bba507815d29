// Waits for a condition that another process or thread brings about (a window manager
// reacting, a program starting, a file appearing). The limit is only there so that a
// broken setup fails instead of hanging; nothing is timed.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace test_support
