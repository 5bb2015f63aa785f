#pragma once

#include <string>

#include "engine/platform/NetworkTime.h"

namespace engine {

/// Network time for tests and offline runs: a set answer (0 means unavailable), or the current clock's time.
class ManualNetworkTime : public NetworkTime {
  public:
    explicit ManualNetworkTime(double milliseconds = 0.0) : milliseconds_(milliseconds) {}

    double NtpMilliseconds(const std::string& host) override;

    void SetMilliseconds(double milliseconds) {
        milliseconds_ = milliseconds;
        followsClock_ = false;
    }
    /// Answers with Clock::Current() from now on, as a reachable server would.
    void FollowClock() { followsClock_ = true; }
    /// The answer for a UTC instant in seconds since 1970.
    static double FromUtcSeconds(int64_t utcSeconds) {
        return static_cast<double>(utcSeconds + kEpochOffsetSeconds) * 1000.0;
    }

    int calls() const { return calls_; }
    const std::string& lastHost() const { return lastHost_; }

  private:
    double milliseconds_;
    bool followsClock_ = false;
    int calls_ = 0;
    std::string lastHost_;
};

}  // namespace engine
