#pragma once

#include "engine/platform/Clock.h"

namespace engine {

/// A clock that stands still until told: for tests and scripted runs. One fixed time-zone offset. Its steady
/// reading follows the wall clock forward only, as a device's does when its clock is set back.
class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t utcSeconds = 0, int offsetSeconds = 0)
        : utcSeconds_(utcSeconds), offsetSeconds_(offsetSeconds) {}

    int64_t UtcSeconds() const override { return utcSeconds_; }
    int OffsetSecondsAt(int64_t) const override { return offsetSeconds_; }
    int64_t SteadySeconds() const override { return steadySeconds_; }

    void SetUtcSeconds(int64_t utcSeconds) { Move(utcSeconds - utcSeconds_); }
    /// Sets the clock so that the local wall clock reads localSeconds.
    void SetLocalSeconds(int64_t localSeconds) { SetUtcSeconds(localSeconds - offsetSeconds_); }
    void SetOffsetSeconds(int offsetSeconds) { offsetSeconds_ = offsetSeconds; }
    void Advance(int64_t seconds) { Move(seconds); }

  private:
    void Move(int64_t seconds) {
        utcSeconds_ += seconds;
        if (seconds > 0) steadySeconds_ += seconds;
    }

    int64_t utcSeconds_;
    int offsetSeconds_;
    int64_t steadySeconds_ = 0;
};

}  // namespace engine
