#include "engine/platform/NtpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kPacketSize = 48;

uint32_t BigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
}

// Closes the socket whichever way the query ends.
class SocketGuard {
  public:
    explicit SocketGuard(int fd) : fd_(fd) {}
    ~SocketGuard() {
        if (fd_ >= 0) close(fd_);
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;

  private:
    int fd_;
};

double Failed(const std::string& reason) {
    Log::Warning("Could not get NTP time: ", reason);
    return 0.0;
}
}  // namespace

double NtpClient::TransmitMilliseconds(const uint8_t* answer) {
    const uint64_t seconds = BigEndian32(answer + 40);
    const uint64_t fraction = BigEndian32(answer + 44);
    return static_cast<double>(seconds * 1000 + ((fraction * 1000) >> 32));
}

double NtpClient::NtpMilliseconds(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port_);
    if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0 || !found)
        return Failed("cannot look up \"" + host + "\": " + gai_strerror(error));
    const addrinfo first = *found;
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);

    const int fd = socket(first.ai_family, first.ai_socktype | SOCK_CLOEXEC, first.ai_protocol);
    if (fd < 0) return Failed(std::string("socket: ") + std::strerror(errno));
    SocketGuard guard(fd);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), first.ai_addrlen) != 0)
        return Failed(std::string("connect: ") + std::strerror(errno));

    std::array<uint8_t, kPacketSize> packet{};
    packet[0] = 0x1B;  // no leap warning, version 3, client mode
    if (send(fd, packet.data(), packet.size(), 0) != static_cast<ssize_t>(packet.size()))
        return Failed(std::string("send: ") + std::strerror(errno));

    // poll with a deadline is the receive time-out; a signal does not cut it short.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&waiting, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Failed(std::string("poll: ") + std::strerror(errno));
        if (ready == 0) return Failed("no answer within " + std::to_string(timeoutMs_) + " ms");
        break;
    }
    const ssize_t received = recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
    if (received < 0) return Failed(std::string("receive: ") + std::strerror(errno));
    if (static_cast<size_t>(received) < kPacketSize)
        return Failed("short answer of " + std::to_string(received) + " bytes");
    return TransmitMilliseconds(packet.data());
}

}  // namespace engine
