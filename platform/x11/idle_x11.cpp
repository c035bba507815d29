// The user's idle time on Linux: the X server's own count since the last input event and
// its screen-saver state, through the MIT-SCREEN-SAVER extension.
//
// A connection of its own, opened on first use and kept: the logger asks once a minute.
// Like the window queries, it installs its error handlers only while it talks to the
// server and forwards whatever belongs to another connection.

#include "platform/platform.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <mutex>

namespace platform {

namespace {

std::mutex idle_mutex;
Display* idle_display = nullptr;
XScreenSaverInfo* idle_info = nullptr;
bool idle_broken = false;  // the server went away during one of our calls

XErrorHandler previous_error_handler = nullptr;
XIOErrorHandler previous_io_error_handler = nullptr;
bool request_failed = false;

int on_x_error(Display* display, XErrorEvent* event) {
    if (display == idle_display) {
        request_failed = true;
        return 0;
    }
    return previous_error_handler ? previous_error_handler(display, event) : 0;
}

int on_x_io_error(Display* display) {
    if (display == idle_display) {
        idle_broken = true;
        return 0;
    }
    return previous_io_error_handler ? previous_io_error_handler(display) : 0;
}

// Xlib would otherwise end the process once the I/O error handler returns.
void stay_alive_on_io_error(Display*, void*) {}

class ErrorScope {
public:
    ErrorScope() {
        request_failed = false;
        previous_error_handler = XSetErrorHandler(on_x_error);
        previous_io_error_handler = XSetIOErrorHandler(on_x_io_error);
    }
    ~ErrorScope() {
        XSetErrorHandler(previous_error_handler);
        XSetIOErrorHandler(previous_io_error_handler);
    }
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;
};

void close_connection() {
    if (idle_info) XFree(idle_info);
    idle_info = nullptr;
    if (idle_display) XCloseDisplay(idle_display);
    idle_display = nullptr;
    idle_broken = false;
}

// The connection with the extension present, opened when there is none; nullptr without
// a reachable display or without the extension. Called with idle_mutex held, inside an
// ErrorScope.
Display* connection() {
    if (idle_display && idle_broken) close_connection();
    if (idle_display) return idle_display;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    XSetIOErrorExitHandler(display, stay_alive_on_io_error, nullptr);
    idle_display = display;
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(display, &event_base, &error_base) || idle_broken) {
        close_connection();
        return nullptr;
    }
    idle_info = XScreenSaverAllocInfo();
    if (!idle_info) {
        close_connection();
        return nullptr;
    }
    return display;
}

}  // namespace

std::optional<InputIdle> input_idle() {
    std::lock_guard<std::mutex> lock(idle_mutex);
    ErrorScope scope;
    Display* display = connection();
    if (!display) return std::nullopt;
    const Status status = XScreenSaverQueryInfo(display, DefaultRootWindow(display), idle_info);
    // A request error arrives asynchronously; the round trip makes sure it has.
    if (!idle_broken) XSync(display, False);
    if (!status || request_failed || idle_broken) return std::nullopt;
    InputIdle idle;
    idle.idle_ms = idle_info->idle;
    idle.locked = idle_info->state == ScreenSaverOn;
    return idle;
}

}  // namespace platform
