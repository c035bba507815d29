// Opening a folder or an address with a named program on Linux. open_folder and
// open_url are these with the desktop's opener, xdg-open; a caller that must start
// another program (a file manager of its own) names it here.
#pragma once

#include <string>

namespace platform::x11 {

// As open_folder, started with `program` (looked up in PATH) instead of xdg-open.
bool open_folder_with(const std::string& program, const std::string& folder);

// As open_url, started with `program` (looked up in PATH) instead of xdg-open.
bool open_url_with(const std::string& program, const std::string& url);

}  // namespace platform::x11
