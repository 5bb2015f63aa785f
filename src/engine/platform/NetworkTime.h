#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What a time server said: milliseconds since 1900-01-01 00:00 UTC, or 0 with the reason.
struct NtpAnswer {
    double milliseconds = 0.0;
    std::string error;
};

/// Network time: the time of a time server, read over the network.
class NetworkTime {
  public:
    /// Seconds between 1900-01-01 (the network time epoch) and 1970-01-01, both UTC.
    static constexpr int64_t kEpochOffsetSeconds = 2208988800;

    virtual ~NetworkTime() = default;
    /// Milliseconds since 1900-01-01 00:00 UTC from the server ("HOST" or "HOST:PORT"), or 0 when it cannot
    /// be had. Blocks its caller until the answer or the time-out.
    virtual double NtpMilliseconds(const std::string& server) = 0;
    /// The same question, to be asked on a worker thread: it keeps copies of what it needs, so it may outlive
    /// the service, and it logs nothing (the answer carries the reason of a failure). Empty for a service
    /// that answers at once, which is asked on its caller's thread.
    virtual std::function<NtpAnswer()> Question(const std::string&) const { return {}; }

    /// The service the game asks; a real NtpClient on port 123 unless a test set another.
    static NetworkTime& Current();
    /// Replaces the current service; nullptr restores the real client.
    static void SetCurrent(std::unique_ptr<NetworkTime> service);
};

}  // namespace engine
