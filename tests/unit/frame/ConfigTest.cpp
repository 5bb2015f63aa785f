/*
 * Checks what a launch reads from and writes to the store: version numbers, the install date,
 * switches and one-time markers, and the rules for interstitials and the notification request
 * built on them. A new launch is played on the same store by clearing the static state, setting
 * the version and running Init. The clock and the network time are set by the tests, except where
 * a real time client talks to a local server. Because this state is static, each change to it has
 * to be undone before the next test.
 */
#include <climits>
#include <string>
#include <vector>

#include <chrono>
#include <thread>

#include "../platform/LocalTimeServer.h"
#include "FrameFixture.h"
#include "FreshStart.h"
#include "engine/platform/NtpClient.h"
#include "game/frame/Utilities.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"

namespace {

using namespace Tavrin;

constexpr int kDay = 86400;
// 2026-12-23 10:00:00 on the local wall clock (UTC+8).
constexpr int64_t kLocalNow = 1798020000;
// Local seconds already contain this offset, so the UTC second is the local one minus 28800.
constexpr int kOffset = 8 * 3600;

class ConfigTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        clock_->SetOffsetSeconds(kOffset);
        clock_->SetLocalSeconds(kLocalNow);
        // The version and the switch pointer are static, so TearDown restores the one and clears
        // the other; otherwise they would carry over into the next test.
        savedVersion_ = Config::applicationVersion;
        Config::interstitialSwitch = &AdController::isInterstitialEnabled;
    }
    void TearDown() override {
        Config::applicationVersion = savedVersion_;
        Config::interstitialSwitch = nullptr;
        FrameTest::TearDown();
    }
    /// A later launch of the game: the run-time state is gone, the store stays.
    void Relaunch(const std::string& version) {
        // The order matters: the version has to be in place before Init, which stores it as the
        // first version when the store has none.
        Config::Reset();
        Config::applicationVersion = version;
        Config::Init();
    }

    std::string savedVersion_;
};

using ConfigVersion = FreshStart;

TEST_F(ConfigVersion, VersionNumbers) {
    struct Case {
        const char* version;
        int number;
    };
    const Case cases[] = {
        {"1.0.8", 1008},
        {"1.1.0", 1100},
        {"1.0.10", 1010},
        {"2", 2000},
        {"1.0.4", 1004},
        {"1.2.3.4", 1207},
        {"", 0},
        {"x.1", 100},
        // Beyond int the number is held at its end, never wrapped.
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483647.2147483647.2147483647", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Config::VersionNumber(c.version), c.number) << c.version;
}

TEST_F(ConfigTest, FirstRunStoresEverySettingWithItsDefault) {
    Relaunch("1.1.0");
    EXPECT_EQ(store().GetString("InitialVersion"), "1.1.0");
    EXPECT_EQ(store().GetInt("HapticFeedback"), 1);
    EXPECT_EQ(store().GetInt("SoundOn"), 1);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store().GetInt("MergeTutorial", -1), 0);
    EXPECT_TRUE(Config::isInited);
    EXPECT_TRUE(Utilities::isInited);
    EXPECT_TRUE(Config::achievementsEnabled());
    EXPECT_FALSE(Config::didShowRatingView());
    // This marker counts by presence, so storing even a default of 0 would already mean yes.
    EXPECT_FALSE(store().HasKey("DidShowRatingView"));
}

// Features go by the version of the first run, not the running one. 1.0.7 gets no install date
// while 1.0.8 in the next test does, and updating to 1.1.0 changes nothing for the older install.
TEST_F(ConfigTest, AnOldFirstVersionKeepsFeaturesOffAcrossUpdates) {
    Relaunch("1.0.7");
    EXPECT_EQ(store().GetString("InitialVersion"), "1.0.7");
    EXPECT_FALSE(Config::achievementsEnabled());
    EXPECT_FALSE(Config::dailyRewardsEnabled());
    EXPECT_FALSE(store().HasKey("InstallTime"));
    EXPECT_FALSE(store().HasKey("InstallDay"));
    // With no install date to record, the network is not asked for the time.
    EXPECT_EQ(network_->calls(), 0);

    Relaunch("1.1.0");
    EXPECT_EQ(Config::initialVersion(), "1.0.7");
    EXPECT_EQ(store().GetString("InitialVersion"), "1.0.7");
    EXPECT_FALSE(store().HasKey("InstallTime"));
}

TEST_F(ConfigTest, InstallDateComesFromTheDeviceWithoutNetworkAndIsKept) {
    Relaunch("1.0.8");
    EXPECT_EQ(store().GetInt("InstallTime"), kLocalNow);
    // 10:00 local time less ten hours is the local midnight that begins the install day.
    EXPECT_EQ(store().GetInt("InstallDay"), kLocalNow - 10 * 3600);
    // Zero stands for a today that the network has not told, and the days since the install then
    // count as 0.
    EXPECT_EQ(Config::liveToday, 0);
    EXPECT_EQ(Config::daysSinceInstall(), 0);

    // Two days later, with network time: the install date stays, today comes from the network.
    clock_->Advance(2 * kDay);
    network_->FollowClock();
    Relaunch("1.1.0");
    EXPECT_EQ(Config::installTime(), kLocalNow);
    EXPECT_EQ(store().GetInt("InstallTime"), kLocalNow);
    // Today is the midnight of the network time, two days after the stored install day, which
    // gives the 2 below.
    EXPECT_EQ(Config::liveToday, Utilities::SecondsToMidnight(Utilities::liveTime()));
    EXPECT_EQ(Config::daysSinceInstall(), 2);
}

TEST_F(ConfigTest, InstallDateFromTheNetworkOnTheFirstRun) {
    network_->FollowClock();
    Relaunch("1.1.0");
    // Expected values start from liveTime instead of the clock, because network time passes
    // through single precision and may come back rounded.
    const int live = Utilities::liveTime();
    ASSERT_GT(live, 0);
    EXPECT_EQ(Config::installTime(), live);
    EXPECT_EQ(Config::installDay(), Utilities::SecondsToMidnight(live));
    EXPECT_EQ(Config::liveToday, Config::installDay());
}

TEST_F(ConfigTest, TheFirstRunStartsOnTheDeviceClockAndALateAnswerSetsTheInstallDate) {
    // The server is three days ahead of the device.
    const int64_t serverUtc = kLocalNow - kOffset + 3 * kDay;
    ntptest::LocalTimeServer server([serverUtc](const ntptest::Packet& request) {
        // NTP counts seconds from 1900 and Unix time from 1970, hence the added difference. The
        // sum, about 4.0 billion, still fits in 32 unsigned bits.
        return ntptest::Answer(request, static_cast<uint32_t>(serverUtc + 2208988800));
    });
    engine::NetworkTime::SetCurrent(std::make_unique<engine::NtpClient>());
    Utilities::ntpHost = server.server();
    const auto start = std::chrono::steady_clock::now();
    Relaunch("1.1.0");
    // The launch must not wait for the server: it takes the device clock for the install date and
    // leaves today unknown until the answer comes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(Utilities::isAskingNetworkTime());
    EXPECT_EQ(store().GetInt("InstallTime"), kLocalNow);
    EXPECT_EQ(Config::liveToday, 0);

    // Polls for the answer and gives up three seconds after the start, so a lost packet fails the
    // checks below instead of hanging the test.
    while (!Utilities::DeliverNetworkTime() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The answer has been delivered, and this call now replaces the install date taken from the
    // device clock.
    Config::OnNetworkTime();
    const int live = Utilities::liveTime();
    // Near 1.8 billion single precision moves in steps of 128, so the tolerance is two steps.
    EXPECT_NEAR(live, kLocalNow + 3 * kDay, 256);  // single precision on the way
    EXPECT_EQ(store().GetInt("InstallTime"), live);
    EXPECT_EQ(store().GetInt("InstallDay"), Utilities::SecondsToMidnight(live));
    EXPECT_EQ(Config::liveToday, Config::installDay());
    EXPECT_EQ(Config::daysSinceInstall(), 0);

    // A later launch keeps the stored date, whatever the network says.
    Utilities::ntpHost = "pool.ntp.org";
    // The real client is replaced before the relaunch, so no packet goes out to the public host
    // set above.
    engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>());
    Relaunch("1.1.0");
    Config::OnNetworkTime();
    EXPECT_EQ(store().GetInt("InstallTime"), live);
}

TEST_F(ConfigTest, StoredSwitchesReadOnOnlyWhenOne) {
    struct Case {
        const char* stored;  // nullptr: key absent
        bool on;
    };
    // An absent key means on, and otherwise only a stored 1 does. The launch then writes the
    // result back, so 2 and yes end up as 0.
    const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}, {"yes", false}};
    for (const Case& c : cases) {
        // The launch of the case before has written both keys, so they must be deleted for the
        // absent case to be absent.
        store().DeleteKey("SoundOn");
        store().DeleteKey("HapticFeedback");
        if (c.stored) {
            store().SetString("SoundOn", c.stored);
            store().SetString("HapticFeedback", c.stored);
        }
        Relaunch("1.1.0");
        EXPECT_EQ(Config::isSoundOn(), c.on) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(Config::isHapticFeedbackEnabled(), c.on) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(store().GetInt("SoundOn"), c.on ? 1 : 0);
    }
    Config::SetSoundOn(false);
    Relaunch("1.1.0");
    EXPECT_FALSE(Config::isSoundOn());
}

TEST_F(ConfigTest, MarkersCountByPresence) {
    Relaunch("1.1.0");
    // Passing false still writes the key, and the key being there is what counts.
    Config::SetDidRequestNotification(false);
    EXPECT_TRUE(Config::didRequestNotification());
    EXPECT_EQ(store().GetInt("DidRequestNotification"), 1);
    store().SetInt("DidShowRatingView", 0);
    EXPECT_TRUE(Config::didShowRatingView());
}

TEST_F(ConfigTest, InitRunsOncePerLaunch) {
    Relaunch("1.1.0");
    // Changed behind the running game: the second Init leaves without reading the store, so the 0
    // stays until Relaunch clears the state and reads the 3.
    store().SetInt("MergeTutorial", 3);
    Config::Init();
    EXPECT_EQ(Config::mergeTutorial(), 0);
    Relaunch("1.1.0");
    EXPECT_EQ(Config::mergeTutorial(), 3);
}

TEST_F(ConfigTest, DaysSinceInstall) {
    struct Case {
        int liveToday;
        int days;
    };
    const int installDay = 1797984000;
    // An unknown today and a day before the install both give 0, so a clock set back does not make
    // the count negative.
    const Case cases[] = {
        {0, 0}, {installDay - kDay, 0}, {installDay, 0}, {installDay + kDay, 1}, {installDay + 10 * kDay, 10},
    };
    Relaunch("1.1.0");
    Config::SetInstallDay(installDay);
    for (const Case& c : cases) {
        Config::liveToday = c.liveToday;
        EXPECT_EQ(Config::daysSinceInstall(), c.days) << c.liveToday;
    }
    // The widest gap two ints hold does not wrap.
    Config::SetInstallDay(INT_MIN);
    Config::liveToday = INT_MAX;
    // The gap is 2147483647 + 2147483648 = 4294967295 seconds, too much for an int; divided by
    // 86400 and rounded down it makes 49710 days.
    EXPECT_EQ(Config::daysSinceInstall(), 49710);
}

// A new install's authored pacing, Battle by Battle for players of several paces (seconds from one Battle's
// countdown to the next, the first 8 s after launch): the countdown shows an interstitial when it may, as the
// ad front end does, and the wait starts again from then.
TEST_F(ConfigTest, ANewPlayerMeetsTheFirstInterstitialAtTheThirdBattleAtTheEarliestThenTwoMinutesApart) {
    Relaunch("1.1.0");
    Gamification state;
    // Takes the settings the game itself uses, so a change to the authored pacing shows up in this
    // test.
    state.gameSettingsLib = SettingsLibrary::Current().gameSettingsLib;
    Gamification::Instance = &state;
    // Two conditions must hold: 120 s since the last one and two matches behind the player. At 30
    // s a Battle the fifth starts at 8 + 4 * 30 = 128 s and the ninth at 248 s. At 140 s the
    // second starts at 148 s, late enough by the clock, but only one match has been played.
    const struct {
        double pace;
        std::vector<int> shownAt;  // the Battles, counted from 1, whose countdown shows one
    } cases[] = {
        {15.0, {9}},  // out at the edge again and again
        {30.0, {5, 9}},
        {100.0, {3, 5, 7, 9, 11}},
        {140.0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // the bot's median match with the screens between
        {200.0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // a long win
    };
    for (const auto& c : cases) {
        // Each pace starts as a new session, with the wait counted from second 0.
        Config::lastInterstitialTime = 0.f;
        std::vector<int> shown;
        double last = -1.0;
        for (int battle = 1; battle <= 12; ++battle) {
            const double at = 8.0 + c.pace * (battle - 1);
            engine::Time::Reset();
            engine::Time::Advance(at);
            // Battle n begins with n - 1 matches played, so the third is the first with two behind
            // it.
            state.SetMatchCount(battle - 1);
            if (!Config::shallShowInterstitial()) continue;
            shown.push_back(battle);
            if (last >= 0.0) {
                EXPECT_GE(at - last, 120.0) << c.pace << " s a Battle, Battle " << battle;
            }
            last = at;
            Config::ResetInterstitial();
        }
        EXPECT_EQ(shown, c.shownAt) << c.pace << " s a Battle";
    }
    Gamification::Instance = nullptr;
}

TEST_F(ConfigTest, MatchFlagsFollowTheGameState) {
    Relaunch("1.1.0");
    Gamification state;
    // Each entry gets the same interval, so the result does not depend on which one applies to the
    // match count.
    for (GameSettings& settings : state.gameSettingsLib) settings.interstitialFreq = 30.f;
    // Without a game state both questions are answered with no instead of reading through the null
    // pointer.
    EXPECT_FALSE(Config::isMatchActive());
    EXPECT_FALSE(Config::shallShowInterstitial());
    Gamification::Instance = &state;

    state.matchStartTime = 12.f;
    EXPECT_TRUE(Config::isMatchActive());
    state.matchStartTime = 0.f;
    EXPECT_FALSE(Config::isMatchActive());

    struct Interstitial {
        double now;
        bool remoteOn;
        bool shows;
    };
    // The limit is inclusive: 30.0 s is enough and 29.9 s is not. The remote switch holds an
    // interstitial back even at 45 s.
    const Interstitial cases[] = {
        {29.9, true, false}, {30.0, true, true}, {45.0, false, false}, {45.0, true, true}};
    for (const Interstitial& c : cases) {
        engine::Time::Reset();
        engine::Time::Advance(c.now);
        ads_->remoteValues["B_IS_ENABLED"] = c.remoteOn;
        EXPECT_EQ(Config::shallShowInterstitial(), c.shows) << c.now << " " << c.remoteOn;
    }
    Config::ResetInterstitial();
    EXPECT_FALSE(Config::shallShowInterstitial());

    struct Notification {
        int matchCount;
        bool requested;
        bool shall;
    };
    // The request is made while fewer than ten matches are played and not repeated: 9 still asks,
    // 10 does not, and at 3 an earlier request stops it.
    const Notification notifications[] = {
        {0, false, true}, {9, false, true}, {10, false, false}, {3, true, false}};
    for (const Notification& c : notifications) {
        // The marker counts by presence, so it has to be deleted between cases; setting it to 0
        // would still read as requested.
        store().DeleteKey("DidRequestNotification");
        if (c.requested) Config::SetDidRequestNotification(true);
        state.SetMatchCount(c.matchCount);
        EXPECT_EQ(Config::shallRequestNotification(), c.shall) << c.matchCount << " " << c.requested;
    }
    // state ends with this test, so the global pointer must not outlive it.
    Gamification::Instance = nullptr;
}

}  // namespace
