// Which process owns a window: the X server's word (X-Resource) over what the client
// claims in _NET_WM_PID, and, where the server cannot say, nothing for a window of another
// machine. Run under
// tests/support/with-display; without DISPLAY the display tests skip.
#include "platform/platform.hpp"

#include "tests/platform/x11/display_skip.hpp"
#include "tests/platform/x11/test_display.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test_support::eventually;
using test_support::TestDisplay;

std::string this_host() {
    char buffer[256] = {};
    ::gethostname(buffer, sizeof buffer - 1);
    return buffer;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::uint32_t own_pid() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace

// Whatever a window claims, the process holding its connection is the one recorded: here
// the test itself, while _NET_WM_PID names a sleep beside it, a number no process has, or
// nothing.
TEST(WindowOwner, TheServerNamesTheProcessNotTheWindow) {
    SKIP_WITHOUT_DISPLAY();
    const std::string sleep = test_support::find_on_path("sleep");
    ASSERT_FALSE(sleep.empty());
    test_support::ChildProcess other({sleep, "60"});
    ASSERT_GT(other.pid(), 0);
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);
    const Window another_process = x.make_window();
    const Window no_such_process = x.make_window();
    const Window no_claim = x.make_window();
    x.set_cardinal(another_process, "_NET_WM_PID", static_cast<unsigned long>(other.pid()));
    x.set_cardinal(no_such_process, "_NET_WM_PID", 4194303);
    x.sync();
    for (const Window w : {another_process, no_such_process, no_claim}) {
        const std::uint32_t pid = platform::window_process_id(w);
        EXPECT_EQ(pid, own_pid()) << "window " << w;
        EXPECT_EQ(platform::process_executable_path(pid), platform::executable_path());
    }
    for (const Window w : {another_process, no_such_process, no_claim}) XDestroyWindow(x.get(), w);
    x.sync();
}

struct MachineCase {
    const char* what;
    std::optional<std::string> machine;  // WM_CLIENT_MACHINE; none: not set
    bool here;
};

// The host names a client may write in WM_CLIENT_MACHINE, and whether each is this machine.
std::vector<MachineCase> machine_cases() {
    const std::string host = this_host();
    const std::string short_host = host.substr(0, host.find('.'));
    return {
        {"another machine", std::string("elsewhere-") + host + ".example.net", false},
        {"a machine whose name begins like ours", host + "x", false},
        {"this host", host, true},
        {"this host in capitals", upper(host), true},
        {"this host's short name", short_host, true},
        {"this host with a domain", short_host + ".example.org", host.find('.') == std::string::npos},
        {"this host, NUL-terminated", host + std::string(1, '\0'), true},
        {"an empty name says nothing", std::string(), true},
        {"not set", std::nullopt, true},
    };
}

// A process the server names is a process of this machine: a client that wrote another
// host name (the machine was renamed after it started) still gets its process.
TEST(WindowOwner, AWindowWhoseProcessTheServerNamesIsLocalWhateverItsMachineSays) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_FALSE(this_host().empty());
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);
    const auto cases = machine_cases();
    std::vector<Window> windows;
    for (const auto& c : cases) {
        const Window w = x.make_window();
        x.set_cardinal(w, "_NET_WM_PID", 4194303);  // a claim the server's word overrides
        if (c.machine) x.set_text(w, "WM_CLIENT_MACHINE", "STRING", *c.machine);
        windows.push_back(w);
    }
    x.sync();
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(platform::window_process_id(windows[i]), own_pid()) << cases[i].what;
    for (const Window w : windows) XDestroyWindow(x.get(), w);
    x.sync();
}

// The sampler's path with a real client whose _NET_WM_PID lies: an xterm in front, its
// property rewritten to name a sleep. The xterm is recorded.
TEST(Sampler, ForegroundWindowWithAWrongPidGivesTheProgramOfItsConnection) {
    SKIP_WITHOUT_DISPLAY();
    const std::string xterm = test_support::find_on_path("xterm");
    const std::string xdotool = test_support::find_on_path("xdotool");
    const std::string sleep = test_support::find_on_path("sleep");
    ASSERT_FALSE(xterm.empty()) << "xterm is not installed (scripts/setup)";
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (scripts/setup)";
    test_support::ChildProcess other({sleep, "120"});
    test_support::ChildProcess client({xterm, "-T", "owner test", "-e", "sleep", "120"});
    ASSERT_GT(client.pid(), 0);
    ASSERT_GT(other.pid(), 0);
    std::string window_id;
    ASSERT_TRUE(eventually([&] {
        window_id = test_support::trimmed(
            test_support::run_capture({xdotool, "search", "--pid", std::to_string(client.pid())}, 30s));
        return !window_id.empty();
    })) << "xterm's window never appeared";
    window_id = window_id.substr(0, window_id.find('\n'));
    const Window window = std::stoul(window_id);
    TestDisplay x;
    ASSERT_NE(x.get(), nullptr);
    x.set_cardinal(window, "_NET_WM_PID", static_cast<unsigned long>(other.pid()));
    x.sync();
    test_support::run_capture({xdotool, "windowactivate", "--sync", window_id}, 30s);
    ASSERT_TRUE(eventually([&] { return platform::foreground_window() == window; }))
        << "xterm never became the active window";

    const std::uint32_t pid = platform::window_process_id(platform::foreground_window());
    EXPECT_EQ(pid, static_cast<std::uint32_t>(client.pid()));
    const std::string path = platform::process_executable_path(pid);
    EXPECT_EQ(path, fs::canonical(xterm).string());
    client.stop();
    ASSERT_TRUE(eventually([&] { return platform::foreground_window() != window; }));
}

// The machine renamed while a client's window is in front: the client wrote the old name
// into WM_CLIENT_MACHINE, the sampler's process has the new one. Renamed for real, in a
// UTS namespace of the probe's own (unshare as a plain user, where the system lets one).
TEST(Sampler, AHostNameChangedUnderARunningClientStillNamesItsProgram) {
    SKIP_WITHOUT_DISPLAY();
    const std::string unshare = test_support::find_on_path("unshare");
    const std::string xterm = test_support::find_on_path("xterm");
    const std::string xdotool = test_support::find_on_path("xdotool");
    if (unshare.empty()) GTEST_SKIP() << "unshare is not installed: no namespace to rename the machine in";
    ASSERT_FALSE(xterm.empty()) << "xterm is not installed (scripts/setup)";
    ASSERT_FALSE(xdotool.empty()) << "xdotool is not installed (scripts/setup)";
    const std::string renamed = "vexmora-renamed-" + std::to_string(::getpid());
    // Whether this machine lets a user have namespaces at all (containers and hardened
    // kernels refuse them).
    const std::string tried = test_support::run_capture({unshare, "-Ur", "-u", WINDOW_OWNER_PROBE, renamed}, 30s);
    if (tried.rfind(renamed + "\n", 0) != 0)
        GTEST_SKIP() << "this machine gives a user no UTS namespace to rename it in (unshare -Ur -u): " << tried;

    test_support::ChildProcess client({xterm, "-T", "renamed host test", "-e", "sleep", "120"});
    ASSERT_GT(client.pid(), 0);
    std::string window_id;
    ASSERT_TRUE(eventually([&] {
        window_id = test_support::trimmed(
            test_support::run_capture({xdotool, "search", "--pid", std::to_string(client.pid())}, 30s));
        return !window_id.empty();
    })) << "xterm's window never appeared";
    window_id = window_id.substr(0, window_id.find('\n'));
    const Window window = std::stoul(window_id);
    test_support::run_capture({xdotool, "windowactivate", "--sync", window_id}, 30s);
    ASSERT_TRUE(eventually([&] { return platform::foreground_window() == window; }))
        << "xterm never became the active window";

    const std::string said = test_support::run_capture({unshare, "-Ur", "-u", WINDOW_OWNER_PROBE, renamed}, 30s);
    EXPECT_EQ(said, renamed + "\n" + std::to_string(client.pid()) + "\n")
        << "the client wrote " << this_host() << " as its machine";
    EXPECT_EQ(platform::process_executable_path(static_cast<std::uint32_t>(client.pid())), fs::canonical(xterm).string());
    client.stop();
    ASSERT_TRUE(eventually([&] { return platform::foreground_window() != window; }));
}

namespace {

// Exits 0 when a server without X-Resource leaves the answer to _NET_WM_PID.
[[noreturn]] void ask_a_server_without_x_resource() {
    // A server of our own, since our connection is opened once per process.
    const std::string xvfb = test_support::find_on_path("Xvfb");
    const pid_t server = xvfb.empty() ? -1 : test_support::start_own_server(xvfb, {"-extension", "X-Resource"});
    if (server < 0) std::exit(3);
    bool ok = true;
    {
        TestDisplay x;
        if (!x.get()) std::exit(4);
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(x.get(), "X-Resource", &opcode, &event, &error)) std::exit(5);
        const Window with_pid = x.make_window();
        const Window without_pid = x.make_window();
        const Window wrong_type = x.make_window();
        x.set_cardinal(with_pid, "_NET_WM_PID", 4194303);
        x.set_text(wrong_type, "_NET_WM_PID", "STRING", "123");
        x.sync();
        ok &= platform::window_process_id(with_pid) == 4194303u;
        ok &= platform::window_process_id(without_pid) == 0u;
        ok &= platform::window_process_id(wrong_type) == 0u;
        // Only here does WM_CLIENT_MACHINE decide: a client of another machine (ssh -X)
        // names a process id of that machine, which names nothing here.
        for (const auto& c : machine_cases()) {
            const Window w = x.make_window();
            x.set_cardinal(w, "_NET_WM_PID", own_pid());
            if (c.machine) x.set_text(w, "WM_CLIENT_MACHINE", "STRING", *c.machine);
            x.sync();
            const bool right = platform::window_process_id(w) == (c.here ? own_pid() : 0u);
            if (!right) std::fprintf(stderr, "wrong for %s\n", c.what);
            ok &= right;
        }
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    std::_Exit(ok ? 0 : 1);
}

}  // namespace

// Where the server cannot say, the cardinal in _NET_WM_PID is all there is, unless
// WM_CLIENT_MACHINE names another machine.
TEST(WindowOwner, WithoutXResourceThePidIsTheCardinalOfNetWmPid) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ask_a_server_without_x_resource(), ::testing::ExitedWithCode(0), "");
}
