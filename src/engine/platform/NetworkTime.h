#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Network time: the time of a time server, read over the network. Blocks its caller until the answer or the
/// time-out.
class NetworkTime {
  public:
    /// Seconds between 1900-01-01 (the network time epoch) and 1970-01-01, both UTC.
    static constexpr int64_t kEpochOffsetSeconds = 2208988800;

    virtual ~NetworkTime() = default;
    /// Milliseconds since 1900-01-01 00:00 UTC from the host's time server, or 0 when it cannot be had.
    virtual double NtpMilliseconds(const std::string& host) = 0;

    /// The service the game asks; a real NtpClient on port 123 unless a test set another.
    static NetworkTime& Current();
    /// Replaces the current service; nullptr restores the real client.
    static void SetCurrent(std::unique_ptr<NetworkTime> service);
};

}  // namespace engine
