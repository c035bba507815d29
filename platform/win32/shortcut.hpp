// Windows shell links (.lnk), as the start-up entry is one.
#pragma once

#include <string>

namespace platform {

// Creates or overwrites the shell link at `shortcut_path` that starts `target` in
// `working_directory`, in a normal window, with no arguments, icon, hot key or
// description. All texts UTF-8. False on any failure; never throws.
bool win32_create_shortcut(const std::string& target, const std::string& working_directory,
                           const std::string& shortcut_path);

}  // namespace platform
