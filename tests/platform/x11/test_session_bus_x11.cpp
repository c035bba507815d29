// Whether a program keeps the display on, as the session bus tells it: a bus of our own
// (dbus-daemon) with a stand-in of the desktop's idle inhibition (idle_inhibitor) that
// answers as told. No X display here, so the screen saver cannot tell and the bus's word
// is the whole answer. Waits are limits for a broken setup, never timings: a look is held
// only to finish far inside the limit while the bus's own bound is a fraction of a second.
#include "platform/platform.hpp"

#include "tests/support/env.hpp"
#include "tests/support/session_bus.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 5s;

class SessionBusKeep : public ::testing::Test {
protected:
    void SetUp() override { test_support::unset_env("DISPLAY"); }

    // display_kept() and how long it took.
    std::optional<bool> look(std::chrono::steady_clock::duration& took) {
        const auto before = std::chrono::steady_clock::now();
        const auto answer = platform::display_kept();
        took = std::chrono::steady_clock::now() - before;
        return answer;
    }
    std::optional<bool> look() {
        std::chrono::steady_clock::duration took{};
        const auto answer = look(took);
        EXPECT_LT(took, kLimit) << "a look waited past every bound";
        return answer;
    }
};

std::string shown(const std::optional<bool>& answer) {
    return answer ? (*answer ? "kept" : "not kept") : "cannot tell";
}

struct Case {
    const char* what;
    std::vector<std::string> inhibitor;  // idle_inhibitor's options; empty: none runs
    std::optional<bool> expected;
};

}  // namespace

TEST_F(SessionBusKeep, TheSessionManagerAndThePowerManagementAnswerAsTheStandInSays) {
    const Case cases[] = {
        {"a bus where neither name has an owner", {}, std::nullopt},
        {"the session manager holds an idle inhibitor", {"--session", "idle"}, true},
        {"it holds only one of suspending", {"--session", "suspend"}, false},
        {"it holds none", {"--session", "none"}, false},
        {"the power management has an inhibitor", {"--power", "idle"}, true},
        {"it has none", {"--power", "none"}, false},
        {"the session manager says no, the power management yes", {"--session", "none", "--power", "idle"}, true},
        {"the session manager never answers", {"--session", "never"}, std::nullopt},
        {"it never answers, the power management has an inhibitor", {"--session", "never", "--power", "idle"}, true},
        {"it never answers, the power management has none", {"--session", "never", "--power", "none"}, false},
        {"it answers with a text", {"--session", "string"}, std::nullopt},
        {"it answers with a text, the power management has none", {"--session", "string", "--power", "none"}, false},
        {"it answers with an error", {"--session", "error"}, std::nullopt},
        {"the power management answers with a text", {"--power", "string"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::PrivateSessionBus bus;
        ASSERT_TRUE(bus.up()) << "dbus-daemon did not start (run scripts/setup)";
        if (!c.inhibitor.empty()) {
            ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, c.inhibitor));
        }
        const auto first = look();
        EXPECT_EQ(shown(first), shown(c.expected));
        EXPECT_EQ(shown(look()), shown(c.expected)) << "asked again on the same connection";
    }
}

TEST_F(SessionBusKeep, WithoutASessionBusNothingCanTell) {
    test_support::unset_env("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "no address";
    test_support::set_env("DBUS_SESSION_BUS_ADDRESS", "");
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "an empty address";
    test_support::set_env("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vexmora/bus");
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "a socket that is not there";
    test_support::set_env("DBUS_SESSION_BUS_ADDRESS", "unix:path");
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "an address that does not parse";
    // A documentation-only network address: never connected to, so nothing waits on it.
    test_support::set_env("DBUS_SESSION_BUS_ADDRESS", "tcp:host=192.0.2.1,port=9");
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "a network address";
    test_support::unset_env("DBUS_SESSION_BUS_ADDRESS");
}

// The one connection survives what the bus does: a peer that never answered, a bus that
// went away and came back at the same address, a bus that stopped answering.
TEST_F(SessionBusKeep, TheConnectionIsMadeAgainAfterTheBusDroppedIt) {
    test_support::PrivateSessionBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start (run scripts/setup)";
    ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, {"--session", "never"}));
    EXPECT_EQ(shown(look()), shown(std::nullopt));
    bus.end_inhibitors();
    ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, {"--session", "idle"}));
    EXPECT_EQ(shown(look()), shown(true)) << "a call left unanswered spoils no later answer";

    bus.stop();
    bus.end_inhibitors();
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "the bus went away";
    ASSERT_TRUE(bus.start());
    ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, {"--session", "none"}));
    EXPECT_EQ(shown(look()), shown(false)) << "the bus back at its address";

    // Stopped, the bus takes calls and answers none of them.
    ASSERT_EQ(::kill(bus.daemon_pid(), SIGSTOP), 0);
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "a bus that answers nothing";
    ASSERT_EQ(::kill(bus.daemon_pid(), SIGCONT), 0);
    EXPECT_EQ(shown(look()), shown(false)) << "the same bus answering again";
}

TEST_F(SessionBusKeep, ABusThatNeverAnswersTheGreetingCannotTell) {
    test_support::PrivateSessionBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start (run scripts/setup)";
    ASSERT_TRUE(bus.inhibitor(IDLE_INHIBITOR, {"--session", "idle"}));
    ASSERT_EQ(::kill(bus.daemon_pid(), SIGSTOP), 0);
    EXPECT_EQ(shown(look()), shown(std::nullopt)) << "a new connection to a stopped bus";
    ASSERT_EQ(::kill(bus.daemon_pid(), SIGCONT), 0);
    EXPECT_EQ(shown(look()), shown(true));
}
