#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/NetworkTime.h"

namespace engine {

/// Asks a time server once over UDP (a 48-byte client request, version 3, stamped with a random transmit
/// time that a real answer echoes) and reads its transmit time stamp.
class NtpClient : public NetworkTime {
  public:
    static constexpr uint16_t kPort = 123;
    static constexpr int kTimeoutMs = 1000;
    static constexpr size_t kPacketSize = 48;
    /// The answers we take lie from 2024-01-01 up to 2036-01-01 (UTC, seconds since 1900): earlier is a
    /// server with no idea of the date, later leaves the 32-bit seconds of the network time and of the game.
    static constexpr uint32_t kEarliestSeconds = 3913056000u;
    static constexpr uint32_t kLatestSeconds = 4291747200u;

    /// defaultPort and timeoutMs are parameters so that tests can answer from a server of their own.
    explicit NtpClient(uint16_t defaultPort = kPort, int timeoutMs = kTimeoutMs)
        : defaultPort_(defaultPort), timeoutMs_(timeoutMs) {}

    /// Blocks for the look-up and the answer, together at most timeoutMs; a failure is logged as "Could not
    /// get NTP time" with the reason and gives 0.
    double NtpMilliseconds(const std::string& server) override;
    std::function<NtpAnswer()> Question(const std::string& server) const override;

    /// One question to "HOST", "HOST:PORT" or "[IPv6]:PORT"; the look-up counts against the time-out.
    static NtpAnswer Ask(const std::string& server, uint16_t defaultPort, int timeoutMs);
    /// Splits "HOST[:PORT]"; false when the host is empty or the port is not 1-65535. A bare IPv6 address
    /// keeps the default port.
    static bool SplitServer(const std::string& server, uint16_t defaultPort, std::string& host,
                            uint16_t& port);
    /// Why an answer to a request stamped `originate` cannot be taken (a client or broadcast packet, an
    /// unknown version, a kiss-of-death, an unsynchronised server, someone else's answer, a time out of
    /// range); empty when it can.
    static std::string CheckAnswer(const uint8_t* answer, uint64_t originate);
    /// The milliseconds of a 48-byte answer's transmit time stamp (bytes 40-47, big-endian), in 64 bits.
    static double TransmitMilliseconds(const uint8_t* answer);

  private:
    uint16_t defaultPort_;
    int timeoutMs_;
};

}  // namespace engine
