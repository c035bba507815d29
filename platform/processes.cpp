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

}  // namespace platform
