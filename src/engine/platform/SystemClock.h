#pragma once

#include "engine/platform/Clock.h"

namespace engine {

/// The operating system's real-time clock and its time-zone rules (TZ or /etc/localtime).
class SystemClock : public Clock {
  public:
    int64_t UtcSeconds() const override;
    int OffsetSecondsAt(int64_t utcSeconds) const override;
    int64_t SteadySeconds() const override;
};

}  // namespace engine
