// Whether a program keeps the display on, against the shared virtual display: a client of
// our own suspends the screen saver, or switches it off, as players do. The server's own
// saver time is set short for the test and put back after. The desktop's session bus is
// kept out of the saver's cases; the last case brings in a bus of its own.
#include "platform/platform.hpp"

#include "tests/platform/x11/display_skip.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/env.hpp"
#include "tests/support/process.hpp"
#include "tests/support/session_bus.hpp"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A client connection with the server's screen-saver settings as they were, put back
// (and the saver reset) at the end.
class SaverClient {
public:
    SaverClient() : display_(XOpenDisplay(nullptr)) {
        if (display_) XGetScreenSaver(display_, &timeout_, &interval_, &blanking_, &exposures_);
    }
    ~SaverClient() {
        if (!display_) return;
        XScreenSaverSuspend(display_, False);
        XSetScreenSaver(display_, timeout_, interval_, blanking_, exposures_);
        XForceScreenSaver(display_, ScreenSaverReset);
        XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }
    void set_timeout(int seconds) {
        XSetScreenSaver(display_, seconds, interval_, blanking_, exposures_);
        XSync(display_, False);
    }
    void suspend(bool on) {
        XScreenSaverSuspend(display_, on ? True : False);
        XSync(display_, False);
    }
    void force(int mode) {
        XForceScreenSaver(display_, mode);
        XSync(display_, False);
    }

private:
    Display* display_;
    int timeout_ = 0, interval_ = 0, blanking_ = 0, exposures_ = 0;
};

// The answer once it is `expected`, or the last one after `bound`.
std::optional<bool> kept_within(bool expected, std::chrono::milliseconds bound) {
    const auto give_up = std::chrono::steady_clock::now() + bound;
    auto answer = platform::display_kept();
    while (answer != expected && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(50ms);
        answer = platform::display_kept();
    }
    return answer;
}

}  // namespace

TEST(X11DisplayKeep, ASuspendedSaverPastItsTimeKeepsTheDisplayAndOneThatStartedDoesNot) {
    SKIP_WITHOUT_DISPLAY();
    test_support::unset_env("DBUS_SESSION_BUS_ADDRESS");
    SaverClient client;
    ASSERT_TRUE(client.ok());
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
    client.set_timeout(2);
    EXPECT_EQ(platform::display_kept(), std::optional<bool>(false)) << "right after input nothing is due";

    client.suspend(true);
    EXPECT_EQ(kept_within(true, 20s), std::optional<bool>(true)) << "past the saver's time, suspended";
    const auto idle = platform::input_idle();
    ASSERT_TRUE(idle.has_value());
    EXPECT_FALSE(idle->locked) << "a suspended saver does not start";

    // Released: the server counts that as activity, and then starts the saver on time.
    client.suspend(false);
    ASSERT_TRUE(test_support::eventually([] { const auto i = platform::input_idle(); return i && i->locked; }, 20s))
        << "the saver starts once released";
    EXPECT_EQ(platform::display_kept(), std::optional<bool>(false)) << "a saver that runs keeps nothing on";
}

// Desktops that blank the screen themselves switch the server's saver off for good; that
// is no program's request, or every idle minute there would count as present.
TEST(X11DisplayKeep, ASaverSwitchedOffIsNoRequest) {
    SKIP_WITHOUT_DISPLAY();
    test_support::unset_env("DBUS_SESSION_BUS_ADDRESS");
    SaverClient client;
    ASSERT_TRUE(client.ok());
    client.set_timeout(0);
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
    EXPECT_EQ(platform::display_kept(), std::optional<bool>(false));
    client.set_timeout(600);
    test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
    EXPECT_EQ(platform::display_kept(), std::optional<bool>(false)) << "the saver on its own time, not yet due";
}

// With the saver far from due (input just now) it answers "not kept"; an idle inhibition on
// the session bus then decides, and a peer that never answers leaves the saver's word.
TEST(X11DisplayKeep, AnIdleInhibitionOnTheSessionBusKeepsTheDisplayWhileTheSaverDoesNot) {
    SKIP_WITHOUT_DISPLAY();
    SaverClient client;
    ASSERT_TRUE(client.ok());
    client.set_timeout(600);
    struct Case {
        const char* what;
        std::vector<std::string> inhibitor;  // empty: no name on the bus
        bool expected;
    };
    const Case cases[] = {
        {"nothing on the bus", {}, false},
        {"the session manager holds no inhibitor", {"--session", "none"}, false},
        {"it holds an idle inhibitor", {"--session", "idle"}, true},
        {"the power management has one", {"--power", "idle"}, true},
        {"the session manager never answers", {"--session", "never"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::PrivateSessionBus bus;
        ASSERT_TRUE(bus.up()) << "dbus-daemon did not start (run scripts/setup)";
        if (!c.inhibitor.empty()) {
            ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, c.inhibitor));
        }
        test_support::run_capture({"xdotool", "mousemove_relative", "--", "3", "3"}, 10s);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::display_kept(), std::optional<bool>(c.expected));
        EXPECT_LT(std::chrono::steady_clock::now() - before, 5s) << "a limit for a broken bound, not a timing";
    }
}
