// What the programs ask of the process list, the same on every system.
#include "platform/platform.hpp"

namespace platform {

std::vector<int> running_processcheck(const std::vector<std::string>& names) {
    std::vector<int> counts(names.size(), 0);
    for (const auto& running : running_process_names())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (running == names[i]) ++counts[i];
    return counts;
}

std::vector<std::string> names_in_session(const std::vector<SessionProcess>& processes,
                                          std::optional<std::uint32_t> own_session) {
    std::vector<std::string> names;
    for (const auto& process : processes)
        if (!own_session || process.session == own_session) names.push_back(process.name);
    return names;
}

}  // namespace platform
