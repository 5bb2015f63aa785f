/*
 * Checks the arithmetic of a hand-set clock, the time zone lookup of the system clock, and the
 * switch between them through Clock::Current. Times are whole seconds since 1970, and local time
 * is UTC plus an offset in seconds. The system clock test changes the process-wide TZ variable and
 * puts it back before it ends.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "FreshStart.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/SystemClock.h"

namespace {

using ManualClockTest = FreshStart;

TEST_F(ManualClockTest, LocalTimeAndSecondsOfDayFollowTheOffset) {
    struct Case {
        int64_t utc;
        int offset;
        int64_t local;
        int secondsOfDay;
    };
    // In the fourth row 01:00 UTC less 5 hours falls on day 9 at 20:00. For -1 a plain remainder
    // would give -1, whereas the second of the day must stay within 0 to 86399.
    const Case cases[] = {
        {0, 0, 0, 0},
        {86399, 0, 86399, 86399},
        {86400 * 10 + 3600, 8 * 3600, 86400 * 10 + 9 * 3600, 9 * 3600},
        {86400 * 10 + 3600, -5 * 3600, 86400 * 9 + 20 * 3600, 20 * 3600},  // the previous local day
        {1766448000, 3 * 3600 + 1800, 1766448000 + 12600, 12600},
        {-1, 0, -1, 86399},  // before 1970 still counts from the last midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utc);
        const engine::ManualClock clock(c.utc, c.offset);
        EXPECT_EQ(clock.OffsetSeconds(), c.offset);
        EXPECT_EQ(clock.LocalSeconds(), c.local);
        EXPECT_EQ(clock.SecondsOfDay(), c.secondsOfDay);
    }
    engine::ManualClock clock(0, 7200);
    // Setting local time keeps the offset and moves UTC: 86400 - 7200 = 79200. Advancing by 60
    // then shows up in local time as well.
    clock.SetLocalSeconds(86400);
    EXPECT_EQ(clock.UtcSeconds(), 86400 - 7200);
    clock.Advance(60);
    EXPECT_EQ(clock.LocalSeconds(), 86460);
}

using SystemClockTest = FreshStart;

TEST_F(SystemClockTest, ReadsTheZoneRulesAtTheGivenInstant) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // One clock object serves both zones below, so it has to follow a TZ that changes after its
    // construction.
    const engine::SystemClock clock;
    EXPECT_EQ(clock.OffsetSecondsAt(1767225600), 3600);  // 2026-01-01: winter time
    EXPECT_EQ(clock.OffsetSecondsAt(1782864000), 7200);  // 2026-07-01: summer time
    setenv("TZ", "UTC+5", 1);                            // POSIX signs: five hours behind
    EXPECT_EQ(clock.OffsetSecondsAt(1767225600), -5 * 3600);
    // A variable that was not set is removed again rather than left empty, and tzset makes the C
    // library read the restored value.
    old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
    tzset();

    const int64_t before = static_cast<int64_t>(time(nullptr));
    const int64_t now = clock.UtcSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);
}

using ClockTest = FreshStart;

TEST_F(ClockTest, CurrentIsReplaceableAndRestoresTheSystemClock) {
    engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>(1000, 60));
    EXPECT_EQ(engine::Clock::Current().LocalSeconds(), 1060);
    // Passing null brings back the system clock, which also keeps the manual one from leaking into
    // later tests.
    engine::Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&engine::Clock::Current()), nullptr);
}

}  // namespace
