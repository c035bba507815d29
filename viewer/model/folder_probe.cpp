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

// The looks still running, by folder. Never destroyed: a helper thread that hangs past the
// program's end must find them there.
std::mutex& running_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::map<std::string, std::shared_ptr<Probe>>& running() {
    static auto* probes = new std::map<std::string, std::shared_ptr<Probe>>;
    return *probes;
}

// `place` is the folder as it is opened, so a relative prefix under two roots is two looks.
std::shared_ptr<Probe> start_probe(const DataRoot& root, const std::string& place) {
    std::lock_guard lock(running_mutex());
    auto& slot = running()[place];
    if (slot) return slot;  // still looking since an earlier build
    auto probe = std::make_shared<Probe>();
    slot = probe;
    std::thread([probe, root, place] {
        const bool readable = folder_readable(root, place);
        {
            std::lock_guard lock(running_mutex());
            auto found = running().find(place);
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

std::vector<FolderAnswer> probe_folders(const DataRoot& root, const std::vector<std::string>& prefixes,
                                        std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<std::shared_ptr<Probe>> probes;
    for (const auto& prefix : prefixes) probes.push_back(start_probe(root, root.at(prefix)));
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
