/*
 * Asks a time server for the time with a single UDP datagram and checks the reply before believing
 * it. Ask is the whole path: it splits the server text, looks the host up, sends a request
 * carrying a random stamp, waits, and passes the reply through CheckAnswer to
 * TransmitMilliseconds. One deadline is shared by the look-up and the wait. Failures travel back
 * as text in the answer rather than being logged, so that Ask can run on a worker thread through
 * Question; NtpMilliseconds is the blocking form, which does log.
 */
#include "engine/platform/NtpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>

#include "engine/core/Log.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

uint32_t BigEndian32(const uint8_t* bytes) {
    // Each byte is widened before its shift: a plain uint8_t would promote to signed int, and a
    // high first byte shifted by 24 would not fit.
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

uint64_t BigEndian64(const uint8_t* bytes) {
    return (uint64_t{BigEndian32(bytes)} << 32) | BigEndian32(bytes + 4);
}

void PutBigEndian64(uint8_t* bytes, uint64_t value) {
    for (int i = 7; i >= 0; --i, value >>= 8) bytes[i] = static_cast<uint8_t>(value & 0xFF);
}

// Rounds down to whole milliseconds and never goes negative, so 0 means the deadline is reached; a
// remainder under 1 ms already counts as that.
int MillisecondsLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Closes the socket whichever way the question ends.
class SocketGuard {
  public:
    explicit SocketGuard(int fd) : fd_(fd) {}
    ~SocketGuard() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice, perhaps after the number had been reused for
    // another file.
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;

  private:
    int fd_;
};

NtpAnswer Failed(const std::string& reason) {
    return {.milliseconds = 0.0, .error = reason};
}

// Takes over the result list and frees it on both paths, so the caller must not touch it again.
// Only the first address is used. An empty return means success; otherwise it is the reason, and
// the outputs are left as they were.
std::string TakeFirst(addrinfo* found, int error, const std::string& host, sockaddr_storage& address,
                      socklen_t& length, int& family) {
    if (error != 0 || !found) {
        if (found) freeaddrinfo(found);
        return std::string("cannot look up \"") + host + "\": " + gai_strerror(error);
    }
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    family = found->ai_family;
    freeaddrinfo(found);
    return {};
}

#ifdef __EMSCRIPTEN__
// A browser has no UDP and no resolver of its own: the plain look-up is enough to fail.
std::string LookUp(const std::string& host, uint16_t port, SteadyClock::time_point, sockaddr_storage& address,
                   socklen_t& length, int& family) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    return TakeFirst(found, error, host, address, length, family);
}
#else
// A name look-up that gives up at the deadline. A look-up the resolver cannot cancel any more still writes
// into its request when it ends, so that request is left to it rather than freed.
struct Lookup {
    // The request holds bare pointers to these strings and hints, so they share its allocation and
    // live exactly as long as it does.
    std::string host;
    std::string service;
    addrinfo hints{};
    gaicb request{};
};

std::string LookUp(const std::string& host, uint16_t port, SteadyClock::time_point deadline,
                   sockaddr_storage& address, socklen_t& length, int& family) {
    auto lookup = std::make_unique<Lookup>();
    lookup->host = host;
    lookup->service = std::to_string(port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_DGRAM;
    lookup->hints.ai_protocol = IPPROTO_UDP;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->service.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* list[] = {&lookup->request};
    if (const int error = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr); error != 0)
        return std::string("cannot look up \"") + host + "\": " + gai_strerror(error);
    // The wait can end early, on a signal for instance, so its result is ignored and both the
    // status and the time left are read afresh on each pass.
    while (gai_error(&lookup->request) == EAI_INPROGRESS) {
        const int left = MillisecondsLeft(deadline);
        if (left == 0) break;
        // 2500 ms left becomes 2 s and 500000000 ns; the nanosecond part has to stay below one
        // second.
        const timespec wait{.tv_sec = left / 1000, .tv_nsec = (left % 1000) * 1000000L};
        gai_suspend(list, 1, &wait);
    }
    // The look-up may finish between the two calls; EAI_ALLDONE then lets its result be used
    // although the deadline has passed.
    if (gai_error(&lookup->request) == EAI_INPROGRESS && gai_cancel(&lookup->request) != EAI_ALLDONE) {
        if (gai_error(&lookup->request) == EAI_INPROGRESS) lookup.release();  // still running: left to it
        return "the look-up of \"" + host + "\" took longer than the time-out";
    }
    return TakeFirst(lookup->request.ar_result, gai_error(&lookup->request), host, address, length, family);
}
#endif

}  // namespace

double NtpClient::TransmitMilliseconds(const uint8_t* answer) {
    const uint64_t seconds = BigEndian32(answer + 40);
    const uint64_t fraction = BigEndian32(answer + 44);
    // The fraction counts in units of 1/2^32 s: 0x80000000 * 1000 >> 32 gives 500 ms. Both
    // products need 64 bits, and the sum stays far below 2^53, so the double holds it exactly.
    return static_cast<double>(seconds * 1000 + ((fraction * 1000) >> 32));
}

// Returns an empty string for an acceptable answer, else the reason for refusing it. It reads as
// far as byte 47, so the caller must have checked the length first.
std::string NtpClient::CheckAnswer(const uint8_t* answer, uint64_t originate) {
    // The first byte packs three fields: 0x1C gives leap 0, version 3 and mode 4.
    const int leap = answer[0] >> 6;
    const int version = (answer[0] >> 3) & 7;
    const int mode = answer[0] & 7;
    const int stratum = answer[1];
    if (mode != 4) return "not a server answer (mode " + std::to_string(mode) + ")";
    if (version < 3 || version > 4) return "unknown version " + std::to_string(version);
    // Tested before the leap bits, so that a refusal which also sets the alarm is still reported
    // with its code.
    if (stratum == 0) {
        // A kiss-of-death names its reason in four letters where a reference id would be.
        std::string code;
        // Bytes outside printable ASCII are dropped, as the code ends up in a log message.
        for (int i = 12; i < 16; ++i)
            if (answer[i] >= 0x20 && answer[i] < 0x7F) code += static_cast<char>(answer[i]);
        return "kiss-of-death \"" + code + "\"";
    }
    if (stratum > 15) return "unsynchronised server (stratum " + std::to_string(stratum) + ")";
    if (leap == 3) return "unsynchronised server (alarm)";
    if (BigEndian64(answer + 24) != originate) return "an answer to another request";
    const uint32_t seconds = BigEndian32(answer + 40);
    if (seconds < kEarliestSeconds || seconds >= kLatestSeconds)
        return "implausible time (" + std::to_string(seconds) + " s since 1900)";
    return {};
}

// Accepts "HOST", "HOST:PORT", a bare IPv6 address and "[IPv6]:PORT". Exactly one colon outside
// brackets separates a port; with two or more, as in "::1", the whole text is the host. When it
// returns false, host and port may already have been changed.
bool NtpClient::SplitServer(const std::string& server, uint16_t defaultPort, std::string& host,
                            uint16_t& port) {
    std::string portText;
    const bool bracketed = !server.empty() && server.front() == '[';
    if (bracketed) {
        const size_t close = server.find(']');
        if (close == std::string::npos) return false;
        host = server.substr(1, close - 1);
        if (close + 1 < server.size()) {
            if (server[close + 1] != ':') return false;
            portText = server.substr(close + 2);
            if (portText.empty()) return false;
        }
    } else if (const size_t colon = server.find(':');
               colon != std::string::npos && server.find(':', colon + 1) == std::string::npos) {
        host = server.substr(0, colon);
        portText = server.substr(colon + 1);
        if (portText.empty()) return false;
    } else {
        host = server;  // a name, or a bare IPv6 address
    }
    // A host with colons is an IPv6 address ("127.0.0.1:9:9" is neither a name nor one), its zone aside.
    if (host.find(':') != std::string::npos || bracketed) {
        in6_addr address{};
        // inet_pton does not accept a zone, so "fe80::1%eth0" is checked as "fe80::1", while host
        // keeps the zone for the look-up.
        if (inet_pton(AF_INET6, host.substr(0, host.find('%')).c_str(), &address) != 1) return false;
    }
    port = defaultPort;
    if (!portText.empty()) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // The number must use up the whole text and fit a port: "123x", "0" and "65536" are all
        // refused.
        if (error != std::errc() || end != portText.data() + portText.size() || value < 1 || value > 65535)
            return false;
        port = static_cast<uint16_t>(value);
    }
    // Catches an empty server text and one like ":123", whose host part is empty.
    return !host.empty();
}

NtpAnswer NtpClient::Ask(const std::string& server, uint16_t defaultPort, int timeoutMs) {
    // One deadline for the look-up and the answer.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    std::string host;
    uint16_t port = 0;
    if (!SplitServer(server, defaultPort, host, port)) return Failed("\"" + server + "\" is not HOST[:PORT]");
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = 0;
    // Time spent here is taken from the wait below: with a 3000 ms time-out, a look-up of 1000 ms
    // leaves 2000 ms for the answer.
    if (std::string error = LookUp(host, port, deadline, address, length, family); !error.empty())
        return Failed(error);

    const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return Failed(std::string("socket: ") + std::strerror(errno));
    // From here on, each return closes the socket.
    SocketGuard guard(fd);
    // Connected: the kernel drops datagrams from any other address.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return Failed(std::string("connect: ") + std::strerror(errno));

    std::array<uint8_t, kPacketSize> packet{};
    packet[0] = 0x1B;  // no leap warning, version 3, client mode
    // A random transmit stamp: the server echoes it as the originate stamp of its answer.
    std::random_device entropy;
    // The low bit is forced on so the stamp is never zero; an answer that leaves its originate
    // field blank therefore cannot match.
    const uint64_t stamp = (uint64_t{entropy()} << 32) | entropy() | 1;
    PutBigEndian64(packet.data() + 40, stamp);
    if (send(fd, packet.data(), packet.size(), 0) != static_cast<ssize_t>(packet.size()))
        return Failed(std::string("send: ") + std::strerror(errno));

    // poll with a deadline is the receive time-out; a signal does not cut it short.
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        // Worked out again after each interruption, so repeated signals cannot stretch the wait.
        // With no time left poll is skipped, and the question ends as a time-out.
        const int left = MillisecondsLeft(deadline);
        const int ready = left > 0 ? poll(&waiting, 1, left) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Failed(std::string("poll: ") + std::strerror(errno));
        if (ready == 0) return Failed("no answer within " + std::to_string(timeoutMs) + " ms");
        break;
    }
    std::array<uint8_t, 128> answer{};
    // poll can report a datagram that the kernel then discards, for a bad checksum for example; a
    // blocking read would then wait past the deadline, while this one returns an error.
    const ssize_t received = recv(fd, answer.data(), answer.size(), MSG_DONTWAIT);
    if (received < 0) return Failed(std::string("receive: ") + std::strerror(errno));
    if (static_cast<size_t>(received) < kPacketSize)
        return Failed("short answer of " + std::to_string(received) + " bytes");
    // One rejected answer ends the question; there is no further wait for a better one.
    if (std::string rejected = CheckAnswer(answer.data(), stamp); !rejected.empty())
        return Failed("answer rejected: " + rejected);
    return {.milliseconds = TransmitMilliseconds(answer.data()), .error = {}};
}

std::function<NtpAnswer()> NtpClient::Question(const std::string& server) const {
    // Captures copies and not this, so the function stays valid after the client is destroyed.
    return [server, port = defaultPort_, timeout = timeoutMs_] { return Ask(server, port, timeout); };
}

double NtpClient::NtpMilliseconds(const std::string& server) {
    const NtpAnswer answer = Ask(server, defaultPort_, timeoutMs_);
    if (!answer.error.empty()) Log::Warning("Could not get NTP time: ", answer.error);
    return answer.milliseconds;
}

}  // namespace engine
