// The user's idle time on Linux: the X server's own count since the last input event and
// its screen-saver state, through the MIT-SCREEN-SAVER extension, on the connection the
// window queries use.

#include "platform/platform.hpp"

#include "platform/x11/x_connection.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <mutex>

namespace platform {

std::optional<InputIdle> input_idle() {
    std::lock_guard lock(x11::x_mutex());
    x11::XErrorScope scope;
    Display* display = x11::connection();
    if (!display) return std::nullopt;
    // Xlib keeps the answer per connection, so only a new connection asks the server.
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base) || x11::connection_broken()) {
        return std::nullopt;
    }
    // A plain block of memory, not tied to the connection: allocated once and kept.
    static XScreenSaverInfo* info = nullptr;
    if (!info) info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    const Status status = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    if (!status || scope.request_failed()) return std::nullopt;
    InputIdle idle;
    idle.idle_ms = info->idle;
    idle.locked = info->state == ScreenSaverOn;
    return idle;
}

}  // namespace platform
