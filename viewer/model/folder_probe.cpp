#include "viewer/model/folder_probe.hpp"

#include "viewer/model/pcfolders.hpp"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace pcfolders {
namespace {

struct Probe {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool readable = false;
};

// The looks still running, by prefix. Never destroyed: a helper thread that hangs past the
// program's end must find them there.
std::mutex& running_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<std::string, std::shared_ptr<Probe>>& running() {
    static auto* probes = new std::map<std::string, std::shared_ptr<Probe>>;
    return *probes;
}

std::shared_ptr<Probe> start_probe(const std::string& prefix) {
    std::lock_guard lock(running_mutex());
    auto& slot = running()[prefix];
    if (slot) return slot;  // still looking since an earlier build
    auto probe = std::make_shared<Probe>();
    slot = probe;
    std::thread([probe, prefix] {
        const bool readable = folder_readable(prefix);
        {
            std::lock_guard lock(running_mutex());
            auto found = running().find(prefix);
            if (found != running().end() && found->second == probe) running().erase(found);
        }
        std::lock_guard lock(probe->mutex);
        probe->readable = readable;
        probe->done = true;
        probe->answered.notify_all();
    }).detach();
    return probe;
}

}  // namespace

std::vector<FolderAnswer> probe_folders(const std::vector<std::string>& prefixes, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<std::shared_ptr<Probe>> probes;
    for (const auto& prefix : prefixes) probes.push_back(start_probe(prefix));
    std::vector<FolderAnswer> answers;
    for (const auto& probe : probes) {
        std::unique_lock lock(probe->mutex);
        if (!probe->answered.wait_until(lock, deadline, [&] { return probe->done; })) {
            answers.push_back(FolderAnswer::silent);
            continue;
        }
        answers.push_back(probe->readable ? FolderAnswer::readable : FolderAnswer::unreadable);
    }
    return answers;
}

}  // namespace pcfolders
