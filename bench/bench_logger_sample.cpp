// One sample's look at the foreground window, as the logger takes it once a minute: the
// title, the process (the X server asked through X-Resource, the window's machine read
// first) and that process's program file. Target: a sample's window queries stay far
// below a millisecond; the server's answer about the process must not add more than that.
// With the away option on, an idle minute also reads the list of programs counted as
// present and asks the server whether the display is kept on: together far below a
// millisecond as well. When the server's saver keeps nothing on, the session bus is asked
// too (the GNOME session manager and the freedesktop power management, both at once):
// measured on a bus of our own (dbus-daemon) with the stand-in peer the tests use, never
// the desktop's; target: a look under a millisecond, its bound (300 ms) only ever
// reached by a bus or a peer that does not answer.
// Needs an X display (run under tests/support/with-display); without one it says so.
#include "common/dat_func.hpp"
#include "common/presentset.hpp"
#include "logger/away.hpp"
#include "platform/platform.hpp"
#include "platform/x11/session_bus.hpp"

#include "tests/support/session_bus.hpp"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A window of our own connection, titled and claiming a process, as a client sets them.
class OwnWindow {
public:
    OwnWindow() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        const std::string title = "設計書_v12.docx - Word";
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        XChangeProperty(display_, window_, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host), static_cast<int>(std::string(host).size()));
        const unsigned long pid = static_cast<unsigned long>(::getpid());
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        XSync(display_, False);
    }
    ~OwnWindow() {
        if (display_) XCloseDisplay(display_);
    }
    platform::WindowHandle get() const { return window_; }

private:
    Display* display_;
    Window window_ = 0;
};

bool have_display(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no DISPLAY: run under tests/support/with-display");
    return false;
}

// The whole look: title, process, program file.
void BM_SampleWindow(benchmark::State& state) {
    if (!have_display(state)) return;
    OwnWindow window;
    for (auto _ : state) {
        std::string title = platform::window_title(window.get());
        const std::uint32_t pid = platform::window_process_id(window.get());
        std::string path = platform::process_executable_path(pid);
        benchmark::DoNotOptimize(title);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_SampleWindow)->Unit(benchmark::kMicrosecond);

// The process alone: the machine's name, then the server's word on the client.
void BM_WindowProcess(benchmark::State& state) {
    if (!have_display(state)) return;
    OwnWindow window;
    for (auto _ : state) benchmark::DoNotOptimize(platform::window_process_id(window.get()));
}
BENCHMARK(BM_WindowProcess)->Unit(benchmark::kMicrosecond);

// The program file of a process, read from /proc.
void BM_ProcessPath(benchmark::State& state) {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    for (auto _ : state) benchmark::DoNotOptimize(platform::process_executable_path(pid));
}
BENCHMARK(BM_ProcessPath)->Unit(benchmark::kMicrosecond);

// The away option's extra look at an idle minute: the list file (a full one, 64 names of
// 260 bytes, in a scratch folder), the match against the program in front, and the keep
// setting.
void BM_PresentList(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vexmora-bench-present-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string names_path = (dir / "presentset.dat").string();
    const std::string keep_path = (dir / "keepset.dat").string();
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back(std::to_string(i) + std::string(250, 'x') + ".exe");
    dat_func::dat_write_bin(names_path, Value(names));
    dat_func::dat_write_bin(keep_path, Value(true));
    for (auto _ : state) {
        const auto read = presentset::read_names(names_path);
        benchmark::DoNotOptimize(is_listed(read, "Zoom.exe"));
        benchmark::DoNotOptimize(presentset::read_keep(keep_path));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PresentList)->Unit(benchmark::kMicrosecond);

// A bus of our own for one run, with the stand-in started with `inhibitor` (none when
// empty); the connection is made before the timing starts.
bool private_bus(benchmark::State& state, test_support::PrivateSessionBus& bus,
                 const std::vector<std::string>& inhibitor) {
    if (!bus.up()) {
        state.SkipWithError("dbus-daemon did not start (run scripts/setup)");
        return false;
    }
    if (!inhibitor.empty() && !bus.inhibitor(IDLE_INHIBITOR, inhibitor)) {
        state.SkipWithError("the stand-in did not take its names");
        return false;
    }
    platform::x11::session_idle_inhibited();
    return true;
}

// The system's word on a program keeping the display on: the server's saver, which keeps
// nothing on here, then the session bus, where the session manager answers "no".
void BM_DisplayKept(benchmark::State& state) {
    if (!have_display(state)) return;
    test_support::PrivateSessionBus bus;
    if (!private_bus(state, bus, {"--session", "none"})) return;
    for (auto _ : state) benchmark::DoNotOptimize(platform::display_kept());
}
BENCHMARK(BM_DisplayKept)->Unit(benchmark::kMicrosecond);

// The session bus alone, by what it holds: nothing (no address), neither name owned (the
// bus answers both at once), the session manager answering, both answering.
void BM_SessionBusLook(benchmark::State& state, bool bus_there, std::vector<std::string> inhibitor) {
    std::optional<test_support::PrivateSessionBus> bus;
    if (!bus_there) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else if (!private_bus(state, bus.emplace(), inhibitor)) {
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(platform::x11::session_idle_inhibited());
}
BENCHMARK_CAPTURE(BM_SessionBusLook, no_bus, false, {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SessionBusLook, no_names, true, {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SessionBusLook, session_manager, true, {"--session", "none"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SessionBusLook, both, true, {"--session", "none", "--power", "none"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
