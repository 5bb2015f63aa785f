#pragma once

#include "engine/platform/Clock.h"

namespace engine {

/// A clock that stands still until told: for tests and scripted runs. One fixed time-zone offset.
class ManualClock : public Clock {
  public:
    explicit ManualClock(int64_t utcSeconds = 0, int offsetSeconds = 0)
        : utcSeconds_(utcSeconds), offsetSeconds_(offsetSeconds) {}

    int64_t UtcSeconds() const override { return utcSeconds_; }
    int OffsetSecondsAt(int64_t) const override { return offsetSeconds_; }

    void SetUtcSeconds(int64_t utcSeconds) { utcSeconds_ = utcSeconds; }
    /// Sets the clock so that the local wall clock reads localSeconds.
    void SetLocalSeconds(int64_t localSeconds) { utcSeconds_ = localSeconds - offsetSeconds_; }
    void SetOffsetSeconds(int offsetSeconds) { offsetSeconds_ = offsetSeconds; }
    void Advance(int64_t seconds) { utcSeconds_ += seconds; }

  private:
    int64_t utcSeconds_;
    int offsetSeconds_;
};

}  // namespace engine
