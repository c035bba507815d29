// The session bus through libdbus, without its shared connection (which a toolkit in the
// same process may hold, and which ends the process when the bus goes) and without its
// helpers that wait up to 25 seconds: every call here carries our own bound.

#include "platform/x11/session_bus.hpp"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace platform::x11 {
namespace {

// IsInhibited's flag for "the session may not be marked idle".
constexpr dbus_uint32_t kInhibitIdle = 8;

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

struct PendingUnref {
    void operator()(DBusPendingCall* pending) const { dbus_pending_call_unref(pending); }
};
using Pending = std::unique_ptr<DBusPendingCall, PendingUnref>;

// A call that starts no program: a name nobody owns is answered at once by the bus.
Message method_call(const char* name, const char* path, const char* interface, const char* method) {
    Message call(dbus_message_new_method_call(name, path, interface, method));
    if (call) dbus_message_set_auto_start(call.get(), FALSE);
    return call;
}

// The one boolean of a reply; nothing for an error or a reply of any other shape.
std::optional<bool> boolean_of(DBusMessage* reply) {
    if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return std::nullopt;
    const char* signature = dbus_message_get_signature(reply);
    if (!signature || std::strcmp(signature, "b") != 0) return std::nullopt;
    DBusMessageIter iter;
    if (!dbus_message_iter_init(reply, &iter)) return std::nullopt;
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(&iter, &value);
    return value != FALSE;
}

// The local sockets of a bus address. Anything else is left out: a TCP address could make
// the connect wait on the network, and "autolaunch:" would start a bus of its own.
std::string local_socket_address(const char* address) {
    if (!address || !*address) return {};
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    DBusError error;
    dbus_error_init(&error);
    if (!dbus_parse_address(address, &entries, &count, &error)) {
        dbus_error_free(&error);
        return {};
    }
    std::string kept;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(dbus_address_entry_get_method(entries[i]), "unix") != 0) continue;
        for (const char* key : {"path", "abstract"}) {
            const char* value = dbus_address_entry_get_value(entries[i], key);
            if (!value) continue;
            char* escaped = dbus_address_escape_value(value);
            if (!escaped) break;
            if (!kept.empty()) kept += ';';
            kept += std::string("unix:") + key + "=" + escaped;
            dbus_free(escaped);
            break;
        }
    }
    dbus_address_entries_free(entries);
    return kept;
}

// Sent now; taken in by wait_for_replies. None when the connection has gone.
Pending send(DBusConnection* connection, DBusMessage* call) {
    DBusPendingCall* pending = nullptr;
    if (!call || !dbus_connection_send_with_reply(connection, call, &pending, DBUS_TIMEOUT_INFINITE)) return Pending();
    return Pending(pending);
}

bool done(const Pending* pending) { return !*pending || dbus_pending_call_get_completed(pending->get()); }

// Reads and writes until every call is answered or the bound is spent: one bound for all,
// so one peer that never answers costs no more than that. libdbus's own blocking calls are
// not used: they first wait without a limit until everything is written, which a bus that
// takes the connection and never finishes the greeting would make forever.
void wait_for_replies(DBusConnection* connection, std::initializer_list<const Pending*> calls) {
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + kBusAnswerBound;
    while (!std::all_of(calls.begin(), calls.end(), done)) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(give_up - Clock::now()).count();
        if (left <= 0 || !dbus_connection_read_write(connection, static_cast<int>(left))) break;
        // A reply completes its call when dispatched; the rest (the bus's signals) is dropped.
        while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {}
    }
}

// The reply, or nothing; a call still open is cancelled, so that the connection does not
// keep waiting for a reply that never comes.
Message reply_to(const Pending& pending) {
    if (!pending) return Message();
    if (!dbus_pending_call_get_completed(pending.get())) {
        dbus_pending_call_cancel(pending.get());
        return Message();
    }
    return Message(dbus_pending_call_steal_reply(pending.get()));
}

class SessionBus {
public:
    ~SessionBus() { drop(); }

    // The connection, registered with the bus, or nullptr when there is none to have.
    DBusConnection* connection() {
        const std::string address = local_socket_address(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
        if (connection_ && (address != address_ || !alive())) drop();
        if (!connection_ && !address.empty()) open(address);
        return connection_;
    }

    void drop() {
        if (!connection_) return;
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
        connection_ = nullptr;
        address_.clear();
    }

private:
    // Takes in what came meanwhile (a late reply, the bus's signals to us) so that nothing
    // piles up, and sees a bus that went away.
    bool alive() {
        dbus_connection_read_write(connection_, 0);
        while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {}
        return dbus_connection_get_is_connected(connection_);
    }

    void open(const std::string& address) {
        // Sends on our socket never raise SIGPIPE; the rest of the process keeps its own.
        dbus_connection_set_change_sigpipe(FALSE);
        DBusError error;
        dbus_error_init(&error);
        DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
        dbus_error_free(&error);
        if (!connection) return;
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        // The bus takes no other call before Hello.
        const Message hello = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
        const Pending greeting = send(connection, hello.get());
        wait_for_replies(connection, {&greeting});
        const Message reply = reply_to(greeting);
        const char* name = nullptr;
        if (!reply || !dbus_message_get_args(reply.get(), &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
            !dbus_bus_set_unique_name(connection, name)) {
            dbus_error_free(&error);
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
            return;
        }
        connection_ = connection;
        address_ = address;
    }

    DBusConnection* connection_ = nullptr;
    std::string address_;
};

}  // namespace

std::optional<bool> session_idle_inhibited() {
    static std::mutex mutex;
    static SessionBus bus;
    std::lock_guard lock(mutex);
    DBusConnection* connection = bus.connection();
    if (!connection) return std::nullopt;

    Message session =
        method_call("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "IsInhibited");
    if (session && !dbus_message_append_args(session.get(), DBUS_TYPE_UINT32, &kInhibitIdle, DBUS_TYPE_INVALID))
        session.reset();
    const Message power = method_call("org.freedesktop.PowerManagement", "/org/freedesktop/PowerManagement/Inhibit",
                                      "org.freedesktop.PowerManagement.Inhibit", "HasInhibit");
    const Pending asked_session = send(connection, session.get());
    const Pending asked_power = send(connection, power.get());
    wait_for_replies(connection, {&asked_session, &asked_power});

    std::optional<bool> inhibited;
    for (const Pending* pending : {&asked_session, &asked_power}) {
        const auto said = boolean_of(reply_to(*pending).get());
        if (said) inhibited = inhibited.value_or(false) || *said;
    }
    // A bus that did not even take our calls is left: what it never reads would pile up.
    if (!dbus_connection_get_is_connected(connection) || dbus_connection_has_messages_to_send(connection)) bus.drop();
    return inhibited;
}

}  // namespace platform::x11
