// The X11 tests' own view of the display: a connection of their own that makes windows and
// sets and reads their properties beside the code under test, and an X server of their own
// for the cases the shared display cannot show.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// What a command such as xdotool printed, without the line end and spaces after it.
inline std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The test's own connection, for making windows and reading what the server holds
// independently of the code under test; the windows it makes belong to this process.
class TestDisplay {
public:
    TestDisplay() : display_(XOpenDisplay(nullptr)) {}
    ~TestDisplay() {
        if (display_) XCloseDisplay(display_);
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    Display* get() const { return display_; }
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    // An unmapped top-level window: the window manager leaves it alone, so it never
    // becomes the active window under another test's feet.
    Window make_window() {
        return XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
    }
    void set_text(Window w, const char* property, const char* type, const std::string& bytes) {
        XChangeProperty(display_, w, atom(property), atom(type), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    }
    void set_cardinal(Window w, const char* property, unsigned long value) {
        XChangeProperty(display_, w, atom(property), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    std::string property_type(Window w, const char* property) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, atom(property), 0, 0, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) != Success) {
            return {};
        }
        if (data) XFree(data);
        if (type == None) return "(none)";
        char* name = XGetAtomName(display_, type);
        std::string out = name ? name : "";
        if (name) XFree(name);
        return out;
    }
    void sync() { XSync(display_, False); }

private:
    Display* display_;
};


// Starts an X server of the test's own (`xvfb` with `extra` arguments) and points DISPLAY
// at it once it accepts clients. Its pid, or -1 when it could not be started.
inline pid_t start_own_server(const std::string& xvfb, const std::vector<std::string>& extra = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::vector<std::string> args = {xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "320x200x24"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t server = 0;
    if (posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    if (number.empty()) return -1;
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return server;
}

}  // namespace test_support
