#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// The device's wall clock and time zone. All of the game's dates come from the current clock, which tests
/// replace with a ManualClock.
class Clock {
  public:
    static constexpr int kSecondsPerDay = 86400;

    virtual ~Clock() = default;
    /// Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcSeconds() const = 0;
    /// The device's offset from UTC at that instant (daylight saving included), in seconds.
    virtual int OffsetSecondsAt(int64_t utcSeconds) const = 0;
    /// Seconds on a clock that never runs back, whatever the wall clock or the time zone does (time asleep
    /// counts); only differences between two readings mean anything.
    virtual int64_t SteadySeconds() const = 0;

    /// The offset now.
    int OffsetSeconds() const { return OffsetSecondsAt(UtcSeconds()); }
    /// A UTC instant on the local wall clock: seconds since 1970-01-01 00:00 local time.
    int64_t ToLocalSeconds(int64_t utcSeconds) const { return utcSeconds + OffsetSecondsAt(utcSeconds); }
    /// Now on the local wall clock, from one reading of the clock.
    int64_t LocalSeconds() const { return ToLocalSeconds(UtcSeconds()); }
    /// Seconds since the last local midnight, 0 to 86399, from one reading of the clock.
    int SecondsOfDay() const;

    /// The clock the game reads; the system clock unless a test set another.
    static Clock& Current();
    /// Replaces the current clock; nullptr restores the system clock.
    static void SetCurrent(std::unique_ptr<Clock> clock);
};

}  // namespace engine
