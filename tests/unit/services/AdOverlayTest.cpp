/*
 * Sends ad requests through the game's events and checks what the overlay shows, when a video pays
 * and when an ad can be closed. The waits are tuned to the 5 s video, the 2 s before an
 * interstitial's close button and the spacing between requests, so changing one of those times
 * means changing the waits too.
 */
#include <string>
#include <vector>

#include "ServiceScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdController.h"
#include "game/ui/popups/AdOverlay.h"

namespace {

using namespace Tavrin;
using AdOverlayTest = ServiceScene;

TEST_F(AdOverlayTest, AVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    AskVideo(RewardVideoType::GoldMultiplier);
    ASSERT_TRUE(Shown("AdScreen"));
    EXPECT_NE(Find("AdCountdownTxt")->GetComponent<engine::Text>()->text().find("5"), std::string::npos);
    // Closed after 2 of the 5 seconds, so the countdown cannot have paid.
    Run(2.f);
    TapClose();
    Run(0.5f);
    EXPECT_FALSE(Shown("AdScreen"));
    EXPECT_TRUE(granted_.empty());

    Run(3.f);  // past the front end's spacing of two requests
    AskVideo(RewardVideoType::GemMultiplier);
    // Just past the 5 s countdown. The exact list below also proves that the reward came once and
    // that the first video added nothing later.
    Run(5.1f);
    EXPECT_EQ(granted_, (std::vector<std::string>{"GemMultiplier"})) << "granted when the countdown ends";
    EXPECT_TRUE(Shown("AdScreen")) << "the user closes it";
    TapClose();
    EXPECT_FALSE(Shown("AdScreen"));
}

TEST_F(AdOverlayTest, AnInterstitialHoldsTheCountdownUntilItIsClosed) {
    EventManager::Instance->SendAdEvent(AdActionType::ShowInterstitial, RewardVideoType::None);
    app_->RunFrame();
    EXPECT_TRUE(Config::shallWaitForinterstitial);
    EXPECT_TRUE(Shown("AdScreen"));
    EXPECT_FALSE(Shown(AdOverlay::kCloseButton)) << "closable after 2 s only";
    Run(2.1f);
    // Being closable is not enough: the flag that holds the match countdown stays set until the ad
    // is really closed.
    EXPECT_TRUE(Config::shallWaitForinterstitial);
    TapClose();
    app_->RunFrame();
    EXPECT_FALSE(Config::shallWaitForinterstitial);
    EXPECT_FALSE(Shown("AdScreen"));
}

TEST_F(AdOverlayTest, TheBannerStripFollowsShowAndHide) {
    EXPECT_FALSE(Shown("AdBanner")) << "a banner loaded at launch stays hidden";
    EventManager::Instance->SendAdEvent(AdActionType::ShowBanner, RewardVideoType::None);
    app_->RunFrame();
    EXPECT_TRUE(Shown("AdBanner"));
    EventManager::Instance->SendAdEvent(AdActionType::HideBanner, RewardVideoType::None);
    app_->RunFrame();
    EXPECT_FALSE(Shown("AdBanner"));
}

// A rewarded video shows what it pays; an interstitial or an unknown purpose the game's coin.
TEST_F(AdOverlayTest, AVideoShowsTheIconOfItsOwnReward) {
    const struct {
        const char* placement;
        const char* icon;
    } cases[] = {
        {"RewardVideoGoldMultiplier", "gold"},   {"RewardVideoGemMultiplier", "gem"},
        {"RewardVideoCardPurchase", "card"},     {"RewardVideoRubyMultiplier", "ruby"},
        {"RewardVideoDailyRewardClaim", "gift"}, {"Interstitial", "gold"},
        {"RewardVideoSomethingElse", "gold"},
    };
    for (const auto& c : cases) EXPECT_STREQ(AdOverlay::RewardIcon(c.placement), c.icon) << c.placement;
    AskVideo(RewardVideoType::GemMultiplier);
    // The same image is read again for the later videos, so only its sprite may change between
    // them.
    const auto* icon = Find("AdClipIcon")->GetComponent<engine::Image>();
    ASSERT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite()->name, "gem") << "the clip on screen shows it";
    Run(5.1f);
    TapClose();

    // A screen that knows the award names its picture for that one video.
    Run(3.f);
    ASSERT_NE(AdController::Instance, nullptr);
    // Must be set before the request, as it applies to the next video only.
    AdController::Instance->nextRewardIcon = "Icon_Card";
    AskVideo(RewardVideoType::AchievementClaim);
    Run(0.1f);
    EXPECT_EQ(icon->sprite()->name, "Icon_Card");
    Run(5.1f);
    TapClose();
    // Waits out the request spacing again before the third video.
    Run(3.f);
    // Same purpose as before but no picture named, so a leftover Icon_Card would show up here.
    AskVideo(RewardVideoType::AchievementClaim);
    Run(0.1f);
    EXPECT_EQ(icon->sprite()->name, "gift") << "the next video without a named picture shows its purpose's";
}

}  // namespace
