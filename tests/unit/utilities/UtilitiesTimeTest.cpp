/*
 * Checks how Utilities computes days, local time and network time in whole seconds. The fixture
 * installs a clock and a network time source that tests set by hand, so most results don't depend
 * on the machine; the last test swaps in the real client to check that a failed lookup doesn't
 * block. Utilities keeps network time state between calls, so it is reset both before and after a
 * test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "FreshStart.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "game/frame/Utilities.h"

namespace {

using Tavrin::Utilities;

class UtilitiesTime : public FreshStart {
  protected:
    void SetUp() override {
        auto clock = std::make_unique<engine::ManualClock>();
        // Ownership moves to the engine on the next line; this pointer stays behind so that tests
        // can set the time and the offset.
        clock_ = clock.get();
        engine::Clock::SetCurrent(std::move(clock));
        auto network = std::make_unique<engine::ManualNetworkTime>();
        network_ = network.get();
        engine::NetworkTime::SetCurrent(std::move(network));
        Utilities::ResetNetworkTime();
    }
    void TearDown() override {
        engine::Clock::SetCurrent(nullptr);
        engine::NetworkTime::SetCurrent(nullptr);
        Utilities::ResetNetworkTime();
    }

    engine::ManualClock* clock_ = nullptr;
    engine::ManualNetworkTime* network_ = nullptr;
};

using UtilitiesDays = FreshStart;

TEST_F(UtilitiesDays, MidnightIsTheLastMultipleOfADay) {
    struct Case {
        int seconds;
        int midnight;
    };
    // The rows with negative seconds need rounding down: -1 belongs to the day starting at -86400,
    // while plain integer division would cut toward zero and give 0. The last row is the largest
    // int, 24855 whole days and a remainder.
    const Case cases[] = {
        {0, 0},
        {86399, 0},
        {86400, 86400},
        {86401, 86400},
        {-1, -86400},
        {-86400, -86400},
        {1766448000, 1766448000},
        {1766534399, 1766448000},
        {2147483647, 2147472000},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::SecondsToMidnight(c.seconds), c.midnight) << c.seconds;
    EXPECT_EQ(Utilities::SecondsToDate(1766534399), "2025-12-23 23:59:59");
    EXPECT_EQ(Utilities::SecondsToDate(0), "1970-01-01 00:00:00");
}

TEST_F(UtilitiesTime, LocalTimeAndSecondsOfDayFollowTheTimeZone) {
    struct Case {
        int offset;
        int local;
        int secondsOfDay;
        int midnight;
    };
    // 2025-12-23 02:30:00 UTC seen from five zones: behind UTC it is still the 22nd.
    const int utc = 1766448000 + 2 * 3600 + 1800;
    // UTC is 9000 s into its day. Five hours behind gives 9000 - 18000 = -9000, which wraps to
    // 77400 and moves midnight back a day; fourteen hours ahead gives 59400, still the same day.
    const Case cases[] = {
        {0, utc, 9000, 1766448000},
        {8 * 3600, utc + 28800, 9000 + 28800, 1766448000},
        {-5 * 3600, utc - 18000, 9000 - 18000 + 86400, 1766448000 - 86400},
        {14 * 3600, utc + 50400, 9000 + 50400, 1766448000},
        {-3 * 3600 - 1800, utc - 12600, 9000 - 12600 + 86400, 1766448000 - 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        clock_->SetUtcSeconds(utc);
        clock_->SetOffsetSeconds(c.offset);
        EXPECT_EQ(Utilities::localTime(), c.local);
        EXPECT_EQ(Utilities::TimeInSeconds(), c.secondsOfDay);
        EXPECT_EQ(Utilities::SecondsToMidnight(Utilities::localTime()), c.midnight);
    }
}

TEST_F(UtilitiesTime, LiveTimeGoesThroughSinglePrecisionAndTheTimeZone) {
    Utilities::ntpHost = "time.example";
    network_->SetMilliseconds(3975000000500.0);  // 2025-12-21 10:00:00.5 UTC
    clock_->SetOffsetSeconds(0);
    // As a float the milliseconds become 3975000096768, and the seconds then round to 3975000064.
    // Taking off the 2208988800 s between 1900 and 1970 leaves 1766011264.
    EXPECT_EQ(Utilities::liveTime(), 1766011264);  // 64 s late: the nearest multiple of 256 s
    EXPECT_EQ(network_->lastHost(), "time.example");
    clock_->SetOffsetSeconds(-11 * 3600);
    // 39600 is no multiple of the float step, so this exact difference shows that the offset is
    // applied after the rounding.
    EXPECT_EQ(Utilities::liveTime(), 1766011264 - 39600);
    clock_->SetOffsetSeconds(0);
    // Floats of this size lie 262144 ms apart, so this reading lands on the same value as the
    // first and gives the same second.
    network_->SetMilliseconds(3975000200000.0);  // 200 s later: the float milliseconds round down first
    EXPECT_EQ(Utilities::liveTime(), 1766011264);

    network_->SetMilliseconds(0.0);  // no network
    EXPECT_EQ(Utilities::liveTime(), 0);
    network_->SetMilliseconds(400.0);  // rounds to 0 s
    // A reading that rounds to 0 s can't be told from no network, as both return 0.
    EXPECT_EQ(Utilities::liveTime(), 0);
    // TearDown doesn't touch ntpHost, so the test puts it back itself.
    Utilities::ntpHost = "pool.ntp.org";
}

TEST_F(UtilitiesTime, AnUnreachableServerGivesZeroWithoutWaiting) {
    engine::NetworkTime::SetCurrent(nullptr);  // the real client
    // The .invalid domain is reserved and never resolves, so the lookup is bound to fail.
    Utilities::ntpHost = "no-such-host.invalid";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Utilities::liveTime(), 0);
    EXPECT_EQ(Utilities::NtpTime(), 0.0);
    // The limit covers both calls above: they have to return 0 at once instead of waiting for the
    // lookup.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    // The answer arrives later and is picked up by polling; the three-second limit keeps a lost
    // answer from hanging the test.
    while (!Utilities::DeliverNetworkTime() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(Utilities::isAskingNetworkTime());
    EXPECT_EQ(Utilities::liveTime(), 0);
    EXPECT_FALSE(Utilities::isAskingNetworkTime()) << "a failed question is not asked again at once";
    Utilities::ntpHost = "pool.ntp.org";
}

}  // namespace
