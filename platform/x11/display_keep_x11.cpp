// Whether a program keeps the display on, on Linux. Two places may say so: the X server's
// MIT-SCREEN-SAVER extension, and the session bus where the desktop offers idle inhibition
// (players and call programs ask there on GNOME and on desktops with the freedesktop power
// management). The server does not report a client's suspension as such (its state stays
// "off"), but a suspended saver is one whose time has come (nothing left to wait) and that
// did not start. A saver switched off altogether (the server reports it disabled) is no
// request: desktops that blank the screen themselves switch it off for good.
#include "platform/platform.hpp"

#include "platform/x11/session_bus.hpp"
#include "platform/x11/x_connection.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <mutex>

namespace platform {
namespace {

std::optional<bool> saver_suspended() {
    std::lock_guard lock(x11::x_mutex());
    x11::XErrorScope scope;
    Display* display = x11::connection();
    if (!display) return std::nullopt;
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base) || x11::connection_broken()) {
        return std::nullopt;
    }
    static XScreenSaverInfo* info = nullptr;
    if (!info) info = XScreenSaverAllocInfo();
    if (!info) return std::nullopt;
    const Status status = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info);
    if (!status || scope.request_failed()) return std::nullopt;
    // Right at the saver's time the server may not have started it yet; a moment later
    // an unsuspended saver is on.
    return info->state == ScreenSaverOff && info->til_or_since == 0 && info->idle > 1'000;
}

}  // namespace

std::optional<bool> display_kept() {
    const auto saver = saver_suspended();
    if (saver == true) return true;  // the bus need not be asked
    const auto bus = x11::session_idle_inhibited();
    if (bus == true) return true;
    if (saver || bus) return false;
    return std::nullopt;
}

}  // namespace platform
