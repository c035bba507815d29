// The idle source against real X servers: the shared virtual display with its
// MIT-SCREEN-SAVER extension, driven with xdotool and the screen saver, and a private
// server started without the extension. Run under tests/support/with-display.
#include "platform/platform.hpp"

#include "tests/platform/x11/display_skip.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Puts the shared display's screen saver on for the life of the object, and off again
// afterwards so no later test sees a blanked screen.
class ScreenSaverOn {
public:
    ScreenSaverOn() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        XForceScreenSaver(display_, ScreenSaverActive);
        XSync(display_, False);
    }
    ~ScreenSaverOn() {
        if (!display_) return;
        XForceScreenSaver(display_, ScreenSaverReset);
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

private:
    Display* display_;
};

}  // namespace

TEST(X11Idle, CountsFromTheLastInputAndInputStartsItOver) {
    SKIP_WITHOUT_DISPLAY();
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
    const auto fresh = platform::input_idle();
    ASSERT_TRUE(fresh.has_value()) << "the virtual display has the MIT-SCREEN-SAVER extension";
    EXPECT_LT(fresh->idle_ms, 1000u) << "right after input";
    EXPECT_FALSE(fresh->locked);

    std::this_thread::sleep_for(1500ms);
    const auto later = platform::input_idle();
    ASSERT_TRUE(later.has_value());
    EXPECT_GE(later->idle_ms, 1400u) << "no input for 1.5 s";
    EXPECT_LT(later->idle_ms, 60'000u);

    test_support::run_capture({"xdotool", "key", "shift"}, 10s);
    const auto after_key = platform::input_idle();
    ASSERT_TRUE(after_key.has_value());
    EXPECT_LT(after_key->idle_ms, later->idle_ms) << "a key press starts the count over";
    EXPECT_LT(after_key->idle_ms, 1000u);
}

TEST(X11Idle, TheScreenSaverCountsAsLocked) {
    SKIP_WITHOUT_DISPLAY();
    {
        ScreenSaverOn saver;
        ASSERT_TRUE(saver.ok());
        const auto idle = platform::input_idle();
        ASSERT_TRUE(idle.has_value());
        EXPECT_TRUE(idle->locked);
    }
    const auto idle = platform::input_idle();
    ASSERT_TRUE(idle.has_value());
    EXPECT_FALSE(idle->locked) << "off again once the saver is reset";
}

TEST(X11Idle, WithoutTheExtensionOrWithoutADisplayItCannotTell) {
    SKIP_WITHOUT_DISPLAY();
    // The probe is a fresh process, so the source opens its connection there.
    const auto probe = [](const std::string& display) {
        const pid_t pid = test_support::spawn({IDLE_PROBE}, {}, {"DISPLAY=" + display});
        return test_support::wait_exit(pid, 30s).value_or(-1);
    };
    EXPECT_EQ(probe(std::getenv("DISPLAY")), 1) << "the shared display answers";
    EXPECT_EQ(probe(""), 0) << "no display at all";
    EXPECT_EQ(probe(":399.7"), 0) << "a display nobody serves";

    // A server of our own without the extension, on a number nobody holds.
    int number = 0;
    for (int n = 300; n < 399 && !number; ++n)
        if (!fs::exists("/tmp/.X" + std::to_string(n) + "-lock") && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            number = n;
    ASSERT_NE(number, 0);
    const std::string name = ":" + std::to_string(number);
    test_support::ChildProcess server({"Xvfb", name, "-extension", "MIT-SCREEN-SAVER", "-nolisten", "tcp"});
    // The server must be up and without the extension, or this would repeat a case above.
    Display* display = nullptr;
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (!(display = XOpenDisplay(name.c_str())) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(50ms);
    ASSERT_NE(display, nullptr) << "the private server did not come up";
    int opcode = 0, event_base = 0, error_base = 0;
    const bool has_extension = XQueryExtension(display, "MIT-SCREEN-SAVER", &opcode, &event_base, &error_base);
    XCloseDisplay(display);
    ASSERT_FALSE(has_extension);
    EXPECT_EQ(probe(name), 0) << "no extension: the source cannot tell, and asking again does not help";
}
