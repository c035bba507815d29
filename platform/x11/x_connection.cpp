// The shared X connection: opened on first use and kept, since the logger asks once a
// minute.

#include "platform/x11/x_connection.hpp"

#include <X11/extensions/XRes.h>

namespace platform::x11 {

namespace {

std::mutex connection_mutex;
Display* x_display = nullptr;
bool x_broken = false;  // the server went away during one of our calls
bool x_request_failed = false;
Atoms x_atoms{};
bool x_client_pids = false;

XErrorHandler previous_error_handler = nullptr;
XIOErrorHandler previous_io_error_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* event) {
    if (display == x_display) {
        x_request_failed = true;
        return 0;
    }
    return previous_error_handler ? previous_error_handler(display, event) : 0;
}

int on_x_io_error(Display* display) {
    if (display == x_display) {
        x_broken = true;
        return 0;
    }
    return previous_io_error_handler ? previous_io_error_handler(display) : 0;
}

// Xlib would otherwise end the process once the I/O error handler returns.
void stay_alive_on_io_error(Display*, void*) {}

}  // namespace

std::mutex& x_mutex() { return connection_mutex; }

XErrorScope::XErrorScope() {
    x_request_failed = false;
    previous_error_handler = XSetErrorHandler(on_x_error);
    previous_io_error_handler = XSetIOErrorHandler(on_x_io_error);
}

XErrorScope::~XErrorScope() {
    // Errors of our requests must reach our handler, not the one we restore.
    if (x_display && !x_broken) XSync(x_display, False);
    XSetErrorHandler(previous_error_handler);
    XSetIOErrorHandler(previous_io_error_handler);
}

bool XErrorScope::request_failed() {
    if (x_display && !x_broken) XSync(x_display, False);
    return x_request_failed || x_broken;
}

Display* connection() {
    if (x_display && x_broken) {
        XCloseDisplay(x_display);
        x_display = nullptr;
        x_broken = false;
    }
    if (x_display) return x_display;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    XSetIOErrorExitHandler(display, stay_alive_on_io_error, nullptr);
    char names[][20] = {"_NET_ACTIVE_WINDOW", "_NET_WM_NAME", "_NET_WM_PID", "UTF8_STRING"};
    char* name_list[] = {names[0], names[1], names[2], names[3]};
    Atom found[4] = {};
    x_display = display;
    if (!XInternAtoms(display, name_list, 4, False, found) || x_broken) {
        XCloseDisplay(display);
        x_display = nullptr;
        x_broken = false;
        return nullptr;
    }
    x_atoms = {found[0], found[1], found[2], found[3]};
    // Client ids came with version 1.2 of the extension.
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    x_client_pids = XResQueryExtension(display, &event_base, &error_base) &&
                    XResQueryVersion(display, &major, &minor) && !x_broken &&
                    (major > 1 || (major == 1 && minor >= 2));
    return display;
}

bool connection_broken() { return x_broken; }

const Atoms& atoms() { return x_atoms; }

bool server_knows_client_pids() { return x_client_pids; }

}  // namespace platform::x11
