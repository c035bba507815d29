// The one X connection of our own in this process, shared by the window queries, the
// screen capture and the idle time. The process also runs GTK, which has its own
// connection and its own error handlers; ours are installed only while we talk to the
// server and forward whatever belongs to another connection.
#pragma once

#include <X11/Xlib.h>

#include <mutex>

namespace platform::x11 {

struct Atoms {
    Atom net_active_window;
    Atom net_wm_name;
    Atom net_wm_pid;
    Atom utf8_string;
};

// Held for as long as the connection is used, together with an XErrorScope.
std::mutex& x_mutex();

// Our error handlers for the length of one conversation with the server. A request of
// ours that fails (a window that closed between two requests gives BadWindow) simply
// fails; the failure is noted for request_failed().
class XErrorScope {
public:
    XErrorScope();
    ~XErrorScope();
    XErrorScope(const XErrorScope&) = delete;
    XErrorScope& operator=(const XErrorScope&) = delete;

    // Waits until the server has answered everything sent so far, then tells whether one
    // of our requests in this scope failed or the connection broke. A request error
    // arrives asynchronously; the round trip makes sure it has.
    bool request_failed();
};

// The connection, opened when there is none (or after the server went away); nullptr
// without a reachable display. Called with x_mutex() held and inside an XErrorScope.
Display* connection();

// True when the server went away during one of our calls; the next connection() opens
// a new connection.
bool connection_broken();

// The atoms interned when the connection was opened.
const Atoms& atoms();

// True when the server can name the process behind a client (X-Resource 1.2 or later,
// asked once when the connection was opened).
bool server_knows_client_pids();

}  // namespace platform::x11
