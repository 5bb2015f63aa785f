#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/NetworkTime.h"

namespace engine {

/// Asks a time server once over UDP (a 48-byte client request, version 3) and reads its transmit time stamp.
class NtpClient : public NetworkTime {
  public:
    static constexpr uint16_t kPort = 123;
    static constexpr int kTimeoutMs = 1000;

    /// port and timeoutMs are parameters so that tests can answer from a server of their own.
    explicit NtpClient(uint16_t port = kPort, int timeoutMs = kTimeoutMs)
        : port_(port), timeoutMs_(timeoutMs) {}

    /// Looks up host, takes its first address and waits at most timeoutMs for the answer; any failure is
    /// logged as "Could not get NTP time" with the reason and gives 0.
    double NtpMilliseconds(const std::string& host) override;

    /// The milliseconds of a 48-byte answer's transmit time stamp (bytes 40-47, big-endian).
    static double TransmitMilliseconds(const uint8_t* answer);

  private:
    uint16_t port_;
    int timeoutMs_;
};

}  // namespace engine
