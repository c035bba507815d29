// The executable's file name in a path, the one way every part of the programs cuts it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The last component of an executable path: what follows its last "\" or "/" (the whole
// path when it has neither). Both separators count on every system, since the day files a
// viewer reads may come from Windows.
inline std::string exe_of(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

}  // namespace platform
