// Finding the top-level windows a program under test has shown, by their titles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The managed top-level windows (_NET_CLIENT_LIST of the window manager).
std::vector<std::uintptr_t> client_windows();

// The first managed window other than `except` whose title is exactly `title`; 0 when none
// shows it within `timeout_ms`. `except` tells a new box from one that is still closing.
std::uintptr_t wait_for_window_titled(const std::string& title, int timeout_ms, std::uintptr_t except = 0);

}  // namespace test_support
