/*
 * Gives NTP client tests a real UDP peer on loopback, run by one worker thread. The constructor
 * binds port 0, so the system picks a free one, and starts the worker, which stores a request,
 * builds the reply through the callback and sends it. The request accessors join that worker
 * first, so a test must let the client send its requests before calling them, or they block.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace ntptest {

using Packet = std::array<uint8_t, 48>;

inline void Put32(uint8_t* at, uint32_t value) {
    const uint32_t big = htonl(value);
    std::memcpy(at, &big, 4);
}

/// A sound answer to `request`: version 4, server mode, stratum 2, our stamp echoed, the time given.
inline Packet Answer(const Packet& request, uint32_t seconds, uint32_t fraction = 0) {
    Packet answer{};
    // 0x24 is binary 00 100 100: no leap warning, version 4, mode 4.
    answer[0] = 0x24;
    answer[1] = 2;
    // The client's transmit stamp (bytes 40 to 47) goes back as the originate stamp (bytes 24 to
    // 31), which ties the answer to its request.
    std::memcpy(answer.data() + 24, request.data() + 40, 8);
    Put32(answer.data() + 40, seconds);
    Put32(answer.data() + 44, fraction);
    return answer;
}

/// A time server on 127.0.0.1: answers the first `answers` requests with what `answer` makes of each, or
/// stays silent without one.
class LocalTimeServer {
  public:
    explicit LocalTimeServer(std::function<Packet(const Packet&)> answer, size_t answerBytes = 48,
                             int answers = 1) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started in the body, once the members it writes are initialised; the arguments are
        // captured by copy because they end with the constructor call.
        thread_ = std::thread([=, this] {
            for (int i = 0; i < answers; ++i) {
                sockaddr_in client{};
                socklen_t clientLength = sizeof client;
                requestBytes_ = recvfrom(fd_, request_.data(), request_.size(), 0,
                                         reinterpret_cast<sockaddr*>(&client), &clientLength);
                if (!answer || requestBytes_ <= 0) return;
                const Packet packet = answer(request_);
                sendto(fd_, packet.data(), answerBytes, 0, reinterpret_cast<sockaddr*>(&client),
                       clientLength);
            }
        });
    }
    ~LocalTimeServer() {
        // On Linux this wakes a worker still blocked in recvfrom, so the join below can return;
        // the descriptor is closed after that, when the worker no longer uses it.
        shutdown(fd_, SHUT_RDWR);
        Wait();
        close(fd_);
    }
    uint16_t port() const { return port_; }
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
    /// The last request the server got (after it has answered all it would).
    const Packet& request() {
        Wait();
        return request_;
    }
    ssize_t requestBytes() {
        Wait();
        return requestBytes_;
    }

  private:
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    Packet request_{};
    ssize_t requestBytes_ = -1;
};

}  // namespace ntptest
