// A process that takes a session lock for the tests:
//   session_lock_probe NAME GO RESULT STOP
// waits until the file GO exists, so that several probes try at the same moment, takes the
// lock NAME, writes what it got to RESULT ("held", "held_elsewhere" or "unavailable") and,
// when it holds the lock, keeps it until the file STOP exists. A NAME of "folder:PATH" takes
// the log folder lock of PATH instead, as a logger does.
#include "platform/platform.hpp"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool wait_for(const fs::path& file, std::chrono::milliseconds step, std::chrono::seconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    while (!fs::exists(file, ec)) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

const char* word(platform::SessionLock::State state) {
    switch (state) {
        case platform::SessionLock::State::held: return "held";
        case platform::SessionLock::State::held_elsewhere: return "held_elsewhere";
        case platform::SessionLock::State::unavailable: return "unavailable";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    if (!wait_for(argv[2], 1ms, 60s)) return 3;
    const std::string name = argv[1];
    const std::string folder_kind = "folder:";
    const auto hold = [&](const auto& lock) {
        if (!platform::replace_file(argv[3], word(lock.state()))) return 4;
        if (lock.state() == platform::SessionLock::State::held && !wait_for(argv[4], 20ms, 120s)) return 5;
        return 0;
    };
    if (name.rfind(folder_kind, 0) == 0) return hold(platform::FolderLock(name.substr(folder_kind.size())));
    return hold(platform::SessionLock(name));
}
