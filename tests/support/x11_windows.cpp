/*
 * Reads the window manager's list of windows from a property on the X root window, and polls that
 * list for a title until a deadline. Each reading opens and closes its own display connection, so
 * no state is kept between calls.
 */
#include "tests/support/x11_windows.hpp"

#include "platform/platform.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace test_support {

std::vector<std::uintptr_t> client_windows() {
    std::vector<std::uintptr_t> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return windows;
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands back format 32 items as an array of unsigned long, 8 bytes each on 64-bit
        // Linux, so they can't be read as 32-bit integers.
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return windows;
}

std::uintptr_t wait_for_window_titled(const std::string& title, int timeout_ms, std::uintptr_t except) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The list is read at least once, even with a timeout of 0.
    do {
        for (auto window : client_windows())
            if (window != except && platform::window_title(window) == title) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return 0;
}

}  // namespace test_support
