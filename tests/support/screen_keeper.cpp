// A stand-in for a film player or a call program on the virtual display: one window titled
// by its first argument, owned by this process, and with "--keep-display" the X screen
// saver suspended for as long as it runs, as players ask the server. Runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_keeper TITLE [--keep-display]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const bool keep = argc > 2 && std::strcmp(argv[2], "--keep-display") == 0;
    // Asked before the window is mapped: once the window shows, the suspension stands.
    if (keep) XScreenSaverSuspend(display, True);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 300, 200, 0, 0, 0xffffff);
    const std::string title = argv[1];
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), XInternAtom(display, "UTF8_STRING", False),
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XStoreName(display, window, title.c_str());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::strlen(host)));
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapRaised(display, window);
    XSync(display, False);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);  // ends with the connection when the server goes
    }
}
