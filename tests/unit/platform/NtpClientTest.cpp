/*
 * Tests the network time client from raw packets up to the asynchronous query. Pure functions such
 * as TransmitMilliseconds, CheckAnswer and SplitServer are fed tables of input, while whole
 * exchanges run against a LocalTimeServer, whose handler turns a request into an answer or, when
 * null, stays silent. A request carries a stamp in its transmit field, and an answer counts only
 * if it echoes that stamp. Failure surfaces as 0.0 milliseconds from NtpMilliseconds and as an
 * error text from Ask.
 */
#include "engine/platform/NtpClient.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "FreshStart.h"
#include "LocalTimeServer.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTimeQuery.h"

namespace {

using ntptest::Answer;
using ntptest::LocalTimeServer;
using ntptest::Packet;
using ntptest::Put32;

// Uses the steady clock, so a change of the system time cannot distort a measured wait.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using NtpClientTest = FreshStart;

TEST_F(NtpClientTest, TakesTheTransmitTimeOfAnAnswerThatEchoesItsRequest) {
    // The fraction counts in units of 1/2^32 second, so 0x80000000 is half a second and adds 500
    // ms.
    LocalTimeServer server([](const Packet& request) { return Answer(request, 3975000000u, 0x80000000u); });
    // The port comes with the host; the client's own default would be wrong.
    EXPECT_EQ(engine::NtpClient(9).NtpMilliseconds(server.server()), 3975000000500.0);
    // An assertion, because the checks below read the bytes of that request.
    ASSERT_EQ(server.requestBytes(), 48);
    const Packet& request = server.request();
    // 0x1B is 00 011 011 in bits: no leap warning, version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_NE(std::memcmp(request.data() + 40, Packet{}.data(), 8), 0) << "the request carries a stamp";
}

// The seconds are at byte 40 and the fraction at byte 44. The fraction times 1000 is shifted down
// by 32 bits: 0x00418938 is 4294968, and 4294968000 just exceeds 2^32, giving 1 ms. The results
// stay far below 2^53, so doubles hold them exactly and EXPECT_EQ is fitting.
TEST_F(NtpClientTest, TransmitMillisecondsCutTheFractionInSixtyFourBits) {
    const struct {
        uint32_t seconds, fraction;
        double milliseconds;
    } cases[] = {
        {3975000000u, 0x80000000u, 3975000000500.0},
        {3975000000u, 0xFFFFFFFFu, 3975000000999.0},  // cut, never rounded up
        {0xFFFFFFFFu, 0x00418938u, 4294967295001.0},  // no 32-bit wrap
    };
    for (const auto& c : cases) {
        Packet answer{};
        Put32(answer.data() + 40, c.seconds);
        Put32(answer.data() + 44, c.fraction);
        EXPECT_EQ(engine::NtpClient::TransmitMilliseconds(answer.data()), c.milliseconds) << c.seconds;
    }
}

TEST_F(NtpClientTest, OnlyAServerAnswerToOurRequestWithAPlausibleTimeIsTaken) {
    Packet request{};
    request[40] = 0x12;
    request[47] = 0x35;
    // Bytes 40 to 47 read with the highest byte first. Setting the first and the last byte makes a
    // wrong byte order or a cut stamp show up.
    const uint64_t stamp = 0x1200000000000035ull;
    // Each row changes one thing in a sound answer, so the reason can come only from that change.
    // The first byte packs leap, version and mode: 0xE4 is 11 100 100, alarm, version 4, server.
    // Byte 31 is the last of the echoed stamp, and flipping a single bit there must be enough to
    // refuse the answer.
    const struct {
        const char* what;
        std::function<void(Packet&)> edit;
        const char* reason;  // empty: taken
    } cases[] = {
        {"sound", [](Packet&) {}, ""},
        {"version 3", [](Packet& p) { p[0] = 0x1C; }, ""},
        {"client mode", [](Packet& p) { p[0] = 0x23; }, "not a server answer (mode 3)"},
        {"broadcast", [](Packet& p) { p[0] = 0x25; }, "not a server answer (mode 5)"},
        {"version 1", [](Packet& p) { p[0] = 0x0C; }, "unknown version 1"},
        {"version 7", [](Packet& p) { p[0] = 0x3C; }, "unknown version 7"},
        {"kiss-of-death",
         [](Packet& p) {
             // Stratum 0 marks a kiss-of-death, whose four-letter code sits in bytes 12 to 15
             // without a terminating zero.
             p[1] = 0;
             std::memcpy(p.data() + 12, "RATE", 4);
         },
         "kiss-of-death \"RATE\""},
        {"stratum 16", [](Packet& p) { p[1] = 16; }, "unsynchronised server (stratum 16)"},
        {"alarm", [](Packet& p) { p[0] = 0xE4; }, "unsynchronised server (alarm)"},
        {"another request", [](Packet& p) { p[31] ^= 1; }, "an answer to another request"},
        {"all ones", [](Packet& p) { Put32(p.data() + 40, 0xFFFFFFFFu); },
         "implausible time (4294967295 s since 1900)"},
        {"1900", [](Packet& p) { Put32(p.data() + 40, 100); }, "implausible time (100 s since 1900)"},
        {"2023", [](Packet& p) { Put32(p.data() + 40, 3912000000u); },
         "implausible time (3912000000 s since 1900)"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so that edits do not add up.
        Packet answer = Answer(request, 3975000000u);
        c.edit(answer);
        EXPECT_EQ(engine::NtpClient::CheckAnswer(answer.data(), stamp), c.reason) << c.what;
    }
    // The fixed seed gives the same bytes on each run. To be taken, a packet would have to match
    // the 64-bit stamp, besides passing the other checks.
    std::mt19937 noise(7);
    int taken = 0;
    for (int i = 0; i < 2000; ++i) {
        Packet answer{};
        for (uint8_t& byte : answer) byte = static_cast<uint8_t>(noise());
        taken += engine::NtpClient::CheckAnswer(answer.data(), stamp).empty();
    }
    EXPECT_EQ(taken, 0) << "random bytes are no answer";
}

TEST_F(NtpClientTest, ServersAreHostWithAnOptionalPort) {
    const struct {
        const char* server;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"pool.ntp.org", true, "pool.ntp.org", 123},
        {"127.0.0.1:5000", true, "127.0.0.1", 5000},
        {"[::1]:65535", true, "::1", 65535},
        {"::1", true, "::1", 123},
        {"[::1]", true, "::1", 123},
        {"host:", false, "", 0},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12a", false, "", 0},
        {":123", false, "", 0},
        {"[::1", false, "", 0},
        {"fe80::1%eth0", true, "fe80::1%eth0", 123},
        {"127.0.0.1:9:9", false, "", 0},
        {"[127.0.0.1]:9", false, "", 0},
        {"[]", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        uint16_t port = 0;
        ASSERT_EQ(engine::NtpClient::SplitServer(c.server, 123, host, port), c.ok) << c.server;
        // After a refusal, host and port are left unchecked.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.server;
        EXPECT_EQ(port, c.port) << c.server;
    }
}

TEST_F(NtpClientTest, ShortSilentOrUnknownGivesZeroWithinTheTimeOut) {
    {
        // The server sends 47 bytes, one fewer than a full packet.
        LocalTimeServer server([](const Packet& request) { return Answer(request, 3975000000u); }, 47);
        EXPECT_EQ(engine::NtpClient::Ask(server.server(), 123, 1000).error, "short answer of 47 bytes");
    }
    {
        LocalTimeServer server(nullptr);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(engine::NtpClient().NtpMilliseconds(server.server()), 0.0);
        const double waited = SecondsSince(start);
        // The lower bound shows that the client really waited for its one-second limit instead of
        // giving up early.
        EXPECT_GE(waited, 0.95);
        EXPECT_LE(waited, 1.1);
    }
    // One limit covers both calls: names under .invalid never resolve, and the empty server text
    // is turned down by its form.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::NtpClient().NtpMilliseconds("no-such-host.invalid"), 0.0);
    EXPECT_EQ(engine::NtpClient::Ask("", 123, 1000).error, "\"\" is not HOST[:PORT]");
    EXPECT_LE(SecondsSince(start), 1.1);
}

using NetworkTimeQueryTest = FreshStart;

TEST_F(NetworkTimeQueryTest, AsksARealServerOnAWorkerAndATestServiceAtOnce) {
    LocalTimeServer silent(nullptr);
    engine::NtpClient client;
    engine::NetworkTimeQuery query;
    const auto start = std::chrono::steady_clock::now();
    // An empty result means that the answer comes later through TakeAnswer. The refused second
    // question below also returns empty, so the result alone does not tell a started question from
    // a refused one.
    EXPECT_FALSE(query.Ask(client, silent.server()));
    EXPECT_LT(SecondsSince(start), 0.05) << "the caller does not wait";
    EXPECT_TRUE(query.asking());
    EXPECT_FALSE(query.Ask(client, silent.server())) << "one question at a time";
    std::optional<engine::NtpAnswer> answer;
    // The cap of 3 s lies well above the client's limit of 1 s, so a lost answer fails the test
    // instead of hanging it.
    while (!(answer = query.TakeAnswer()) && SecondsSince(start) < 3.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->milliseconds, 0.0);
    EXPECT_EQ(answer->error, "no answer within 1000 ms");
    EXPECT_FALSE(query.asking());

    engine::ManualNetworkTime manual(3975000000500.0);
    // A test service answers within the call, so the result is returned directly and the query is
    // free again.
    const std::optional<engine::NtpAnswer> atOnce = query.Ask(manual, "h");
    ASSERT_TRUE(atOnce);
    EXPECT_EQ(atOnce->milliseconds, 3975000000500.0);
    EXPECT_FALSE(query.asking());
}

using ManualNetworkTimeTest = FreshStart;

TEST_F(ManualNetworkTimeTest, AnswersAsSetOrWithTheCurrentClock) {
    engine::ManualNetworkTime time(0.0);
    EXPECT_EQ(time.NtpMilliseconds("pool.ntp.org"), 0.0);
    EXPECT_EQ(time.lastHost(), "pool.ntp.org");
    // 2208988800 seconds lie between the NTP epoch of 1900 and the Unix epoch of 1970.
    EXPECT_EQ(engine::ManualNetworkTime::FromUtcSeconds(0), 2208988800000.0);
    engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>(1766448000, 3600));
    time.FollowClock();
    // Only the clock's first argument enters the result; the 3600 leaves it unchanged.
    EXPECT_EQ(time.NtpMilliseconds("h"), (1766448000.0 + 2208988800.0) * 1000.0);
    EXPECT_EQ(time.calls(), 2);
    // The current clock is shared by the process, so the manual one is taken out again before
    // other tests run.
    engine::Clock::SetCurrent(nullptr);
}

}  // namespace
