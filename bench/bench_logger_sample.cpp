// One sample's look at the foreground window, as the logger takes it once a minute: the
// title, the process (the X server asked through X-Resource, the window's machine read
// first) and that process's program file. Target: a sample's window queries stay far
// below a millisecond; the server's answer about the process must not add more than that.
// Needs an X display (run under tests/support/with-display); without one it says so.
#include "platform/platform.hpp"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

}  // namespace
