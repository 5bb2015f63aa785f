/*
 * Drives the LocalAdNetwork through simulated time and checks which notifications it gives, and in
 * what order. A test shows an ad, runs frames, closes the ad if a viewer is attached, runs a few
 * more frames and compares the recorded words. Run times sit just on either side of the limits, so
 * changing an ad's length or loading time means changing these numbers too. The last test leaves
 * ads aside and reads remote switches from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Time.h"
#include "game/services/LocalAdNetwork.h"

using namespace Tavrin;

namespace {

/// The network with a viewer attached, its notifications recorded as words.
struct Watched {
    // The callbacks capture this, so a Watched must stay where it was built: a copy's callbacks
    // would still write to the original's log.
    explicit Watched(AdAvailability availability = AdAvailability::Ready) : network(availability) {
        network.SetViewAttached(true);
        auto& l = network.listener;
        l.rewardedVideoGranted = [this] { log.push_back("granted"); };
        l.rewardedVideoClosed = [this] { log.push_back("video closed"); };
        l.rewardedVideoFailed = [this] { log.push_back("video failed"); };
        // The flag is ignored, so a change to unavailable would also be logged as "video loaded".
        // The exact logs below therefore also show that no such notification comes when a video
        // starts.
        l.rewardedVideoAvailabilityChanged = [this](bool) { log.push_back("video loaded"); };
        l.interstitialOpened = [this] { log.push_back("opened"); };
        l.interstitialClosed = [this] { log.push_back("closed"); };
        l.interstitialFailed = [this] { log.push_back("failed"); };
        l.bannerLoaded = [this] { log.push_back("banner"); };
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so 4.9 s gives 294 frames even if the float
        // product falls slightly below that. Plain truncation could lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.f + 0.5f); ++frame) {
            // Time moves first, so that Update sees the new frame's time.
            engine::Time::Advance(1.0 / 60.0);
            network.Update();
        }
    }
    LocalAdNetwork network;
    std::vector<std::string> log;
};

class LocalAds : public FreshStart {
  protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
};

}  // namespace

TEST_F(LocalAds, AVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        float watched;
        bool granted;
    };
    // The reward starts between 4.9 s and 5.1 s of watching. The 8 s row shows that staying past
    // the end still pays only once.
    for (const Case c : {Case{1.f, false}, Case{4.9f, false}, Case{5.1f, true}, Case{8.f, true}}) {
        Watched w;
        ASSERT_TRUE(w.network.isRewardedVideoReady());
        w.network.ShowRewardedVideo("RewardVideoGoldMultiplier");
        EXPECT_FALSE(w.network.isRewardedVideoReady()) << "one video at a time";
        w.Run(c.watched);
        // A video may be closed early, even after 1 s, at the price of the reward. An interstitial
        // refuses an early close instead.
        EXPECT_TRUE(w.network.canClose());
        w.network.Close();
        w.Run(0.1f);
        const std::vector<std::string> expected = c.granted
                                                      ? std::vector<std::string>{"granted", "video closed"}
                                                      : std::vector<std::string>{"video closed"};
        EXPECT_EQ(w.log, expected) << "watched " << c.watched << " s";
        EXPECT_EQ(w.network.shown().kind, ShownAd::Kind::None);
    }
}

TEST_F(LocalAds, AnInterstitialClosesOnlyAfterTwoSeconds) {
    Watched w;
    w.network.ShowInterstitial("Interstitial");
    w.Run(1.f);
    EXPECT_FALSE(w.network.canClose());
    w.network.Close();
    EXPECT_EQ(w.network.shown().kind, ShownAd::Kind::Interstitial) << "a close too early is ignored";
    // Brings the total to 2.1 s, just past the two seconds, so the same Close call now works.
    w.Run(1.1f);
    w.network.Close();
    w.Run(0.1f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(LocalAds, WithoutAViewAdsFinishOnTheirOwn) {
    Watched w;
    // With nobody to press close, the network has to end ads itself. The video is granted and
    // closed within 5.2 s and the interstitial closed within 2.2 s, with no call to Close.
    w.network.SetViewAttached(false);
    w.network.ShowRewardedVideo("RewardVideoCardPurchase");
    w.Run(5.2f);
    w.network.ShowInterstitial("Interstitial");
    w.Run(2.2f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"granted", "video closed", "opened", "closed"}));
}

TEST_F(LocalAds, TheAvailabilityModes) {
    Watched none(AdAvailability::None);
    none.network.LoadBanner();
    none.Run(1.f);
    EXPECT_FALSE(none.network.isRewardedVideoReady());
    EXPECT_FALSE(none.network.isInterstitialReady());
    EXPECT_TRUE(none.log.empty()) << "no banner either";

    Watched slow(AdAvailability::Slow);
    EXPECT_FALSE(slow.network.isRewardedVideoReady());
    slow.Run(LocalAdNetwork::kSlowLoadSeconds + 0.1f);
    EXPECT_TRUE(slow.network.isRewardedVideoReady());
    slow.network.ShowRewardedVideo("RewardVideoGemMultiplier");
    slow.Run(5.1f);
    slow.network.Close();
    slow.Run(0.1f);
    EXPECT_FALSE(slow.network.isRewardedVideoReady()) << "the next video loads again";
    // With the 0.1 s already run after the close, the second load gets the same kSlowLoadSeconds +
    // 0.1 s as the first.
    slow.Run(LocalAdNetwork::kSlowLoadSeconds);
    EXPECT_TRUE(slow.network.isRewardedVideoReady());
    EXPECT_EQ(slow.log,
              (std::vector<std::string>{"video loaded", "granted", "video closed", "video loaded"}));
}

TEST_F(LocalAds, RemoteSwitchesComeFromTheConfigFileAndBrokenOnesKeepTheirDefault) {
    const auto file =
        std::filesystem::temp_directory_path() / ("grumbo-remote-" + std::to_string(::getpid()) + ".json");
    struct Case {
        std::string text;
        bool expected;
    };
    // The default passed below is true, so only a false that was really read from the file can
    // give false. A value of the wrong type, broken JSON and a top-level array all fall back to
    // true.
    for (const Case& c : {Case{R"({"B_IS_ENABLED": false})", false}, Case{R"({"B_IS_ENABLED": "no"})", true},
                          Case{"{not json", true}, Case{"[false]", true}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next line reads it. Opening it also empties the file of the previous row's text.
        std::ofstream(file) << c.text;
        LocalAdNetwork network(AdAvailability::Ready, LocalAdNetwork::LoadRemoteConfig(file));
        EXPECT_EQ(network.RemoteBool("B_IS_ENABLED", true), c.expected) << c.text;
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(LocalAdNetwork::LoadRemoteConfig(file).empty()) << "no file, no switches";
}
