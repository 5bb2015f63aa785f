/*
 * Drives the ad controller on a recording ad network and checks which calls reach the network and
 * which events, analytics and alerts come out, in order. Requests go in through the controller's
 * methods, the network's answers are played by calling its listener callbacks, and the fixture
 * gathers what the controller sends in one log. Timed tests set the clock to a fixed second first,
 * since the gap between videos and the interstitial interval are both measured on it.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"

namespace {

using namespace Tavrin;

using Log = std::vector<std::string>;

/// A bus and the ad controller on the recording network; everything the controller sends is logged.
class Ads : public FrameTest {
  protected:
    // The event manager is created first because its static events must exist before the listeners
    // are added to them. The closing tick runs one frame over both objects before the test body
    // starts.
    void SetUp() override {
        FrameTest::SetUp();
        scene_.CreateObject("EventManager").AddComponent<EventManager>();
        ads = &scene_.CreateObject("AdController").AddComponent<AdController>();
        EventManager::adEvent->AddListener(this, [this](AdActionType a, RewardVideoType v) {
            log.push_back(std::string(AdActionTypeName(a)) + " " + RewardVideoTypeName(v));
        });
        EventManager::analyticsEvent->AddListener(
            this, [this](AnalyticsType, const std::string& action, const std::string&, int) {
                log.push_back(action);
            });
        EventManager::alertEvent->AddListener(this, [this](const std::string& m) { log.push_back(m); });
        scene_.Tick(1.0 / 60.0);
    }
    // Sets an absolute time: because of the reset, At(100) followed by At(102) means second 102,
    // not 202.
    void At(double seconds) {
        engine::Time::Reset();
        engine::Time::Advance(seconds);
    }
    // Plays the network's report of a watched video. It carries no purpose, so the controller has
    // to remember which one it was shown for.
    void Grant() { ads_->listener.rewardedVideoGranted(); }

    engine::Scene scene_;
    AdController* ads = nullptr;
    Log log;
};

TEST_F(Ads, RequestsCloserThanThreeSecondsAreDroppedAndTheGrantKeepsTheShownPurpose) {
    struct Case {
        double gap;
        bool secondPassed;
    };
    // The gap must be longer than three seconds: exactly 3.0 is still dropped.
    const Case cases[] = {{2.0, false}, {3.0, false}, {3.5, true}};
    for (const Case& c : cases) {
        // With the last call at 0 and the clock at 100, the first request of each case goes
        // through.
        ads->lastCallTime = 0.f;
        ads_->calls.clear();
        log.clear();
        At(100.0);
        EXPECT_TRUE(ads->ShowRewardedVideo(RewardVideoType::GoldMultiplier)) << c.gap;
        At(100.0 + c.gap);
        EXPECT_EQ(ads->ShowRewardedVideo(RewardVideoType::GemMultiplier), c.secondPassed) << c.gap;
        Grant();
        const size_t videos = c.secondPassed ? 2 : 1;
        EXPECT_EQ(ads_->calls.size(), videos) << c.gap;
        // The grant pays the video on screen: the dropped request does not rename it.
        const std::string paid = c.secondPassed ? "GemMultiplier" : "GoldMultiplier";
        // A request is logged in analytics even when it is dropped; only the two award entries
        // depend on which video was shown.
        EXPECT_EQ(log, (Log{"RequestRVGoldMultiplier", "RequestRVGemMultiplier", "AwardRewardVideo " + paid,
                            "AwardRV" + paid}))
            << c.gap;
    }
}

TEST_F(Ads, NoVideoReadyShowsTheAlertAndAsksNothing) {
    At(100.0);
    ads_->rewardedVideoReady = false;
    EXPECT_FALSE(ads->ShowRewardedVideo(RewardVideoType::CardPurchase));
    EXPECT_EQ(log, (Log{"RequestRVCardPurchase", AdController::kNoVideoAlert}));
    EXPECT_EQ(ads->rewardVideoType, RewardVideoType::None);
    // The banner load from the start is the one call recorded: no video was asked for.
    EXPECT_EQ(ads_->calls, (Log{"load banner"}));
}

TEST_F(Ads, AGrantedAchievementVideoIsAwardedWithoutItsOwnAnalytics) {
    At(100.0);
    ads->ShowRewardedVideo(RewardVideoType::AchievementClaim);
    log.clear();
    Config::lastInterstitialTime = 0.f;
    Grant();
    EXPECT_EQ(log, (Log{"AwardRewardVideo AchievementClaim"}));
    // A rewarded video restarts the interstitial interval too, so an interstitial does not follow
    // right behind it.
    EXPECT_EQ(Config::lastInterstitialTime, 100.f);
}

TEST_F(Ads, InterstitialsAreGatedAndTheCountdownWaitsForThem) {
    Gamification state;
    for (GameSettings& settings : state.gameSettingsLib) settings.interstitialFreq = 60.f;
    // The state lives on this test's stack, so the global pointer has to be cleared again at the
    // end.
    Gamification::Instance = &state;
    // One second past the 60 s interval, so the remote switch alone decides the next two checks.
    At(61.0);
    ads_->remoteValues[AdController::kInterstitialSwitch] = false;
    EXPECT_FALSE(Config::shallShowInterstitial());
    ads_->remoteValues[AdController::kInterstitialSwitch] = true;
    EXPECT_TRUE(Config::shallShowInterstitial());

    ads->ShowInsterstitial();
    EXPECT_TRUE(Config::shallWaitForinterstitial);
    EXPECT_FALSE(Config::shallShowInterstitial()) << "the interval starts again";
    // Opening writes a log entry; closing ends the wait without one.
    ads_->listener.interstitialOpened();
    ads_->listener.interstitialClosed();
    EXPECT_FALSE(Config::shallWaitForinterstitial);
    EXPECT_EQ(log, (Log{"RequestInsterstitial", "OpenInsterstitial"}));

    ads->ShowInsterstitial();
    ads_->listener.interstitialFailed();
    EXPECT_FALSE(Config::shallWaitForinterstitial);

    // With nothing loaded no closing callback would follow, so the wait flag must stay off or the
    // countdown would be held up.
    ads_->interstitialReady = false;
    ads_->calls.clear();
    ads->ShowInsterstitial();
    EXPECT_TRUE(ads_->calls.empty());
    EXPECT_FALSE(Config::shallWaitForinterstitial);
    Gamification::Instance = nullptr;
}

TEST_F(Ads, ABannerLoadedWhileHiddenWaitsForTheNextShow) {
    ads->HideBanner();
    ads_->calls.clear();
    // A banner that finishes loading must not appear on a screen that has hidden it.
    ads_->listener.bannerLoaded();
    EXPECT_TRUE(ads_->calls.empty());
    ads->ShowBanner();
    ads_->listener.bannerLoaded();
    EXPECT_EQ(ads_->calls, (Log{"show banner", "show banner"}));
}

TEST_F(Ads, OnlyTheLiveControllerAwardsVideos) {
    AdController& second = scene_.CreateObject("Second").AddComponent<AdController>();
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_EQ(AdController::Instance, ads);
    // The duplicate does not take over when the live controller goes, and the network's callback
    // is emptied so that it cannot call into a destroyed object.
    scene_.Destroy(ads->gameObject());
    EXPECT_EQ(AdController::Instance, nullptr);
    EXPECT_FALSE(ads_->listener.rewardedVideoGranted);
}

}  // namespace
