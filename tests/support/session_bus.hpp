// A session bus of our own: dbus-daemon on a socket in a folder of its own, named to this
// process (and so to every child it starts) through DBUS_SESSION_BUS_ADDRESS while it
// lives; the variable is put back as it was at the end. Stand-ins of the desktop's idle
// inhibition (idle_inhibitor) join it.
#pragma once

#include "tests/support/process.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (before) before_ = before;
        // A short folder: a socket's path must fit in 108 bytes.
        char pattern[] = "/tmp/vexmora-bus.XXXXXX";
        if (::mkdtemp(pattern)) dir_ = pattern;
        address_ = "unix:path=" + (dir_ / "bus").string();
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        start();
    }
    ~PrivateSessionBus() {
        inhibitors_.clear();
        stop();
        if (before_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", before_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Whether the bus answers (dbus-send gets its id).
    bool up() const {
        return run_capture({"dbus-send", "--bus=" + address_, "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"},
                           std::chrono::seconds(10))
                   .find("string") != std::string::npos;
    }

    // Starts the daemon on the same address (again, after stop) and waits until it answers.
    bool start() {
        if (dir_.empty()) return false;
        std::error_code ec;
        std::filesystem::remove(dir_ / "bus", ec);
        daemon_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "dbus-daemon", "--session", "--nofork", "--nopidfile", "--nosyslog", "--address=" + address_});
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(dir_ / "bus") && up()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Ends the daemon, which drops every connection to it.
    void stop() { daemon_.reset(); }

    // Starts the stand-in with `args` (idle_inhibitor's options) and waits until it owns its
    // names; false when it did not within a generous limit.
    bool inhibitor(const std::string& program, const std::vector<std::string>& args) {
        const auto ready = dir_ / ("ready-" + std::to_string(++started_inhibitors_));
        std::vector<std::string> argv{program};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--ready", ready.string()});
        inhibitors_.push_back(std::make_unique<ChildProcess>(argv));
        for (int i = 0; i < 400; ++i) {
            if (std::filesystem::exists(ready)) return true;
            if (wait_exit(inhibitors_.back()->pid(), std::chrono::milliseconds(0))) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    // Ends every stand-in started so far.
    void end_inhibitors() { inhibitors_.clear(); }

    const std::string& address() const { return address_; }
    pid_t daemon_pid() const { return daemon_ ? daemon_->pid() : -1; }

private:
    std::optional<std::string> before_;
    std::filesystem::path dir_;
    std::string address_;
    std::unique_ptr<ChildProcess> daemon_;
    std::vector<std::unique_ptr<ChildProcess>> inhibitors_;
    int started_inhibitors_ = 0;
};

}  // namespace test_support
