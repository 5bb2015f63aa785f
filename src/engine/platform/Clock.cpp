#include "engine/platform/Clock.h"

#include "engine/core/ServiceSlot.h"
#include "engine/platform/SystemClock.h"

namespace engine {
int Clock::SecondsOfDay() const {
    const int64_t local = LocalSeconds();
    // Floor modulo, so that instants before 1970 still land in 0..86399.
    return static_cast<int>(((local % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
}

Clock& Clock::Current() {
    return ServiceSlot<Clock, SystemClock>::Get();
}

void Clock::SetCurrent(std::unique_ptr<Clock> clock) {
    ServiceSlot<Clock, SystemClock>::Set(std::move(clock));
}

}  // namespace engine
