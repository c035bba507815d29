// A stand-in for the desktop's idle inhibition on the session bus (the bus that
// DBUS_SESSION_BUS_ADDRESS names): it owns the GNOME session manager's name, the freedesktop
// power management's, or both, and answers their questions as told:
//
//   idle_inhibitor [--session ANSWER] [--power ANSWER] --ready FILE
//
// ANSWER: "idle" (an inhibitor of the session's idle is held), "suspend" (only one of
// suspending, flag 4), "none", "never" (the call is taken and never answered), "string"
// (a reply of the wrong type), "error" (an error reply). For the power management "idle"
// and "suspend" both mean HasInhibit true. FILE is made once the names are owned. Runs
// until the bus goes or it is killed.
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr dbus_uint32_t kInhibitSuspend = 4;
constexpr dbus_uint32_t kInhibitIdle = 8;

struct Peer {
    const char* name;
    const char* path;
    const char* interface;
    const char* method;
    std::string answer;  // empty: this name is not owned
};

bool known(const std::string& answer) {
    for (const char* a : {"idle", "suspend", "none", "never", "string", "error"})
        if (answer == a) return true;
    return false;
}

void reply(DBusConnection* connection, DBusMessage* call, const Peer& peer) {
    if (peer.answer == "never") return;
    DBusMessage* out = nullptr;
    if (peer.answer == "error") {
        out = dbus_message_new_error(call, DBUS_ERROR_FAILED, "told to fail");
    } else if (peer.answer == "string") {
        out = dbus_message_new_method_return(call);
        const char* text = "true";
        dbus_message_append_args(out, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    } else {
        dbus_uint32_t held = peer.answer == "idle" ? kInhibitIdle : peer.answer == "suspend" ? kInhibitSuspend : 0;
        dbus_bool_t value = held != 0;
        dbus_uint32_t asked = 0;
        // The session manager answers for the flags asked only.
        if (dbus_message_get_args(call, nullptr, DBUS_TYPE_UINT32, &asked, DBUS_TYPE_INVALID))
            value = (held & asked) != 0;
        out = dbus_message_new_method_return(call);
        dbus_message_append_args(out, DBUS_TYPE_BOOLEAN, &value, DBUS_TYPE_INVALID);
    }
    dbus_connection_send(connection, out, nullptr);
    dbus_message_unref(out);
}

}  // namespace

int main(int argc, char** argv) {
    Peer peers[] = {
        {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "IsInhibited", {}},
        {"org.freedesktop.PowerManagement",
         "/org/freedesktop/PowerManagement/Inhibit",
         "org.freedesktop.PowerManagement.Inhibit",
         "HasInhibit",
         {}},
    };
    std::string ready;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--session")
            peers[0].answer = argv[i + 1];
        else if (option == "--power")
            peers[1].answer = argv[i + 1];
        else if (option == "--ready")
            ready = argv[i + 1];
    }
    if (ready.empty() || (argc % 2) == 0) {
        std::fprintf(stderr, "usage: idle_inhibitor [--session ANSWER] [--power ANSWER] --ready FILE\n");
        return 2;
    }
    for (const auto& peer : peers)
        if (!peer.answer.empty() && !known(peer.answer)) {
            std::fprintf(stderr, "idle_inhibitor: unknown answer %s\n", peer.answer.c_str());
            return 2;
        }

    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!connection) {
        std::fprintf(stderr, "idle_inhibitor: no session bus: %s\n", error.message);
        return 1;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    for (const auto& peer : peers) {
        if (peer.answer.empty()) continue;
        if (dbus_bus_request_name(connection, peer.name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            std::fprintf(stderr, "idle_inhibitor: %s is taken\n", peer.name);
            return 1;
        }
    }
    std::ofstream(ready) << "ready\n";

    while (dbus_connection_read_write(connection, -1)) {
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            for (const auto& peer : peers)
                if (!peer.answer.empty() && dbus_message_is_method_call(message, peer.interface, peer.method) &&
                    std::strcmp(dbus_message_get_path(message), peer.path) == 0)
                    reply(connection, message, peer);
            dbus_message_unref(message);
        }
    }
    return 0;
}
