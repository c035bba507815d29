// The local clock follows a change of time zone from its next reading on, as a logger
// that runs for weeks must: travel, or the user changing the zone, needs no restart.
#include "common/clock.hpp"

#include "tests/support/env.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

int minute_of_day(const LocalTime& t) { return t.hour * 60 + t.minute; }

// Restores TZ as the test found it, and the runtime's zone with it.
class ZoneGuard {
public:
    ZoneGuard() {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    ~ZoneGuard() {
        if (saved_) test_support::set_env("TZ", *saved_);
        else test_support::unset_env("TZ");
        system_local_time();
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace

TEST(SystemLocalTime, FollowsAChangeOfTimeZoneAtTheNextReading) {
    ZoneGuard guard;
    // Zones in the form both C runtimes read: a name and the hours west of UTC.
    test_support::set_env("TZ", "UTC0");
    const LocalTime utc = system_local_time();
    test_support::set_env("TZ", "JST-9");
    const LocalTime tokyo = system_local_time();
    test_support::set_env("TZ", "EST5");
    const LocalTime new_york = system_local_time();
    // Nine hours ahead, then five behind UTC; a minute may turn between two readings.
    const int ahead = (minute_of_day(tokyo) - minute_of_day(utc) + 1440) % 1440;
    EXPECT_GE(ahead, 9 * 60);
    EXPECT_LE(ahead, 9 * 60 + 1);
    const int behind = (minute_of_day(utc) - minute_of_day(new_york) + 1440) % 1440;
    EXPECT_GE(behind, 5 * 60 - 1);
    EXPECT_LE(behind, 5 * 60);
}
