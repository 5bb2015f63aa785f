#include <memory>
#include <string>
#include <vector>

#include "../frame/FrameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/Engine.h"
#include "game/scene/GameScene.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/AdOverlay.h"

namespace {

using namespace Tavrin;

/// The real game scene on the desktop ad network, with its overlay.
class AdOverlayTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto network = std::make_unique<LocalAdNetwork>();
        network_ = network.get();
        AdNetwork::SetCurrent(std::move(network));
        SettingsLibrary::LoadCurrent(SettingsLibrary::DefaultFolder());
        app_ =
            std::make_unique<engine::App>([this](engine::Scene& scene) { parts_ = GameScene::Build(scene); });
        for (int i = 0; i < 120 && !parts_.driver->didBuildUp(); ++i) app_->RunFrame();
        ASSERT_TRUE(parts_.driver->didBuildUp());
        engine::Time::Advance(10.0);
        EventManager::adEvent->AddListener(this, [this](AdActionType a, RewardVideoType v) {
            if (a == AdActionType::AwardRewardVideo) granted_.push_back(RewardVideoTypeName(v));
        });
    }
    void TearDown() override {
        app_.reset();
        FrameTest::TearDown();
    }
    void Run(float seconds) {
        const float end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-4f) app_->RunFrame();
    }
    engine::GameObject* Find(const std::string& name) { return app_->scene().Find(name); }
    bool Shown(const std::string& name) {
        engine::GameObject* object = Find(name);
        return object && object->activeInHierarchy();
    }
    void TapClose() {
        ASSERT_TRUE(Shown(AdOverlay::kCloseButton));
        Find(AdOverlay::kCloseButton)->GetComponent<engine::Button>()->Click();
        app_->RunFrame();
    }
    void AskVideo(RewardVideoType type) {
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, type);
        app_->RunFrame();
    }

    std::unique_ptr<engine::App> app_;
    GameSceneParts parts_;
    LocalAdNetwork* network_ = nullptr;
    std::vector<std::string> granted_;
};

TEST_F(AdOverlayTest, AVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    AskVideo(RewardVideoType::GoldMultiplier);
    ASSERT_TRUE(Shown("AdScreen"));
    EXPECT_NE(Find("AdCountdownTxt")->GetComponent<engine::Text>()->text().find("5"), std::string::npos);
    Run(2.f);
    TapClose();
    Run(0.5f);
    EXPECT_FALSE(Shown("AdScreen"));
    EXPECT_TRUE(granted_.empty());

    Run(3.f);  // past the front end's spacing of two requests
    AskVideo(RewardVideoType::GemMultiplier);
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

}  // namespace
