// The XDG autostart desktop file that stands for a start-up entry on Linux: writing its
// text and reading the program and working folder back out of it.
#pragma once

#include "platform/platform.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace platform::x11 {

// The whole file for an entry that starts `target` in `working_directory`, shown under
// `display_name`. Nothing when a value cannot be put into a desktop file (not UTF-8, or
// a control character the format has no escape for).
std::optional<std::string> desktop_entry_text(const std::string& display_name,
                                              const std::string& target,
                                              const std::string& working_directory);

// The program of Exec= and the folder of Path= from the [Desktop Entry] group. False when
// the text is not a desktop file or has no usable Exec=.
bool parse_desktop_entry(std::string_view text, StartupEntry& entry);

}  // namespace platform::x11
