#include "engine/platform/Clock.h"

#include "engine/platform/SystemClock.h"

namespace engine {
namespace {
std::unique_ptr<Clock>& CurrentClock() {
    static std::unique_ptr<Clock> clock;
    return clock;
}
}  // namespace

int Clock::SecondsOfDay() const {
    const int64_t local = LocalSeconds();
    // Floor modulo, so that instants before 1970 still land in 0..86399.
    return static_cast<int>(((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
}

Clock& Clock::Current() {
    if (!CurrentClock()) CurrentClock() = std::make_unique<SystemClock>();
    return *CurrentClock();
}

void Clock::SetCurrent(std::unique_ptr<Clock> clock) {
    CurrentClock() = std::move(clock);
}

}  // namespace engine
