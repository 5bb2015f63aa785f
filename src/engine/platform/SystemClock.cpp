#include "engine/platform/SystemClock.h"

#include <time.h>

namespace engine {

int64_t SystemClock::UtcSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

int64_t SystemClock::SteadySeconds() const {
    timespec now{};
#ifdef CLOCK_BOOTTIME
    // Unlike CLOCK_MONOTONIC it goes on while the device sleeps, which is when a phone's game is away; where
    // it is declared but not served (a browser) the monotonic clock stands in.
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) return static_cast<int64_t>(now.tv_sec);
#endif
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec);
}

int SystemClock::OffsetSecondsAt(int64_t utcSeconds) const {
    // tzset is cheap when nothing changed and picks up a new TZ, as a phone's zone can change while running.
    tzset();
    const time_t instant = static_cast<time_t>(utcSeconds);
    tm local{};
    if (!localtime_r(&instant, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace engine
