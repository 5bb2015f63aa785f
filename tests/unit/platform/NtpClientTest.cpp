#include "engine/platform/NtpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"

namespace {

// A one-shot time server on 127.0.0.1: answers the first request with `answerBytes` bytes (0: stays silent).
class LocalTimeServer {
  public:
    LocalTimeServer(size_t answerBytes, uint32_t seconds, uint32_t fraction) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([=, this] {
            std::array<uint8_t, 64> packet{};
            sockaddr_in client{};
            socklen_t clientLength = sizeof client;
            requestBytes_ = recvfrom(fd_, packet.data(), packet.size(), 0,
                                     reinterpret_cast<sockaddr*>(&client), &clientLength);
            requestFirstByte_ = packet[0];
            if (answerBytes == 0) return;
            packet.fill(0);
            packet[0] = 0x1C;  // version 3, server mode
            const uint32_t bigSeconds = htonl(seconds), bigFraction = htonl(fraction);
            std::memcpy(packet.data() + 40, &bigSeconds, 4);
            std::memcpy(packet.data() + 44, &bigFraction, 4);
            sendto(fd_, packet.data(), answerBytes, 0, reinterpret_cast<sockaddr*>(&client), clientLength);
        });
    }
    ~LocalTimeServer() {
        shutdown(fd_, SHUT_RDWR);
        Wait();
        close(fd_);
    }
    uint16_t port() const { return port_; }
    /// The size of the request the server got (after it has answered).
    ssize_t requestBytes() {
        Wait();
        return requestBytes_;
    }
    int requestFirstByte() {
        Wait();
        return requestFirstByte_;
    }

  private:
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    ssize_t requestBytes_ = -1;
    int requestFirstByte_ = -1;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(NtpClient, ReadsTheTransmitTimeStampOfTheAnswer) {
    struct Case {
        uint32_t seconds;
        uint32_t fraction;
        double milliseconds;
    };
    const Case cases[] = {
        {3975000000u, 0x80000000u, 3975000000500.0},  // half a second
        {3975000000u, 0xFFFFFFFFu, 3975000000999.0},  // the fraction is cut, never rounded up
        {0xFFFFFFFFu, 0x00418938u, 4294967295000.0 + 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        LocalTimeServer server(48, c.seconds, c.fraction);
        engine::NtpClient client(server.port());
        EXPECT_EQ(client.NtpMilliseconds("127.0.0.1"), c.milliseconds);
        EXPECT_EQ(server.requestBytes(), 48);
        EXPECT_EQ(server.requestFirstByte(), 0x1B);
    }
}

TEST(NtpClient, ShortSilentOrUnknownGivesZero) {
    {
        LocalTimeServer server(47, 3975000000u, 0);
        EXPECT_EQ(engine::NtpClient(server.port()).NtpMilliseconds("127.0.0.1"), 0.0);
        EXPECT_EQ(server.requestBytes(), 48);  // it was the answer that fell short
    }
    {
        LocalTimeServer server(0, 0, 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(engine::NtpClient(server.port()).NtpMilliseconds("127.0.0.1"), 0.0);
        const double waited = SecondsSince(start);
        EXPECT_GE(waited, 0.95);
        EXPECT_LE(waited, 1.1);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::NtpClient().NtpMilliseconds("no-such-host.invalid"), 0.0);
    EXPECT_EQ(engine::NtpClient().NtpMilliseconds(""), 0.0);
    EXPECT_LE(SecondsSince(start), 1.1);
}

TEST(ManualNetworkTime, AnswersAsSetOrWithTheCurrentClock) {
    engine::ManualNetworkTime time(0.0);
    EXPECT_EQ(time.NtpMilliseconds("pool.ntp.org"), 0.0);
    EXPECT_EQ(time.lastHost(), "pool.ntp.org");
    EXPECT_EQ(engine::ManualNetworkTime::FromUtcSeconds(0), 2208988800000.0);
    engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>(1766448000, 3600));
    time.FollowClock();
    EXPECT_EQ(time.NtpMilliseconds("h"), (1766448000.0 + 2208988800.0) * 1000.0);
    EXPECT_EQ(time.calls(), 2);
    engine::Clock::SetCurrent(nullptr);
}

}  // namespace
