/*
 * Builds the game scene for tests of ads, notifications and the review prompt, and gives them
 * helpers to run time, look up objects and press buttons. SetUp installs the services before the
 * scene is built, then runs frames until the build-up is done. The services are owned by their
 * global slots, and the fixture keeps plain pointers to look into them. TearDown goes the other
 * way round, scene first.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../frame/FrameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "game/scene/Engine.h"
#include "game/scene/GameScene.h"
#include "game/services/InGameReviewService.h"
#include "game/services/LocalAdNetwork.h"
#include "game/services/LocalNotificationService.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/popups/AdOverlay.h"
#include "game/ui/popups/NotificationToast.h"

namespace Tavrin {

/// The real game scene on the desktop ad network and notifications, with their views.
class ServiceScene : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        auto network = std::make_unique<LocalAdNetwork>();
        // The pointer is taken before the move, which leaves the unique_ptr empty. It is valid as
        // long as this network stays the current one.
        localAds_ = network.get();
        ads_ = nullptr;
        AdNetwork::SetCurrent(std::move(network));
        auto notifications =
            std::make_unique<LocalNotificationService>(folder_ / LocalNotificationService::kFileName);
        notifications_ = notifications.get();
        NotificationService::SetCurrent(std::move(notifications));
        auto review = std::make_unique<InGameReviewService>();
        review_ = review.get();
        engine::ReviewService::SetCurrent(std::move(review));
        SettingsLibrary::LoadCurrent(SettingsLibrary::DefaultFolder());
        app_ =
            std::make_unique<engine::App>([this](engine::Scene& scene) { parts_ = GameScene::Build(scene); });
        // The build-up is spread over frames. The limit of 120 turns a scene that does not finish
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 120 && !parts_.driver->didBuildUp(); ++i) app_->RunFrame();
        ASSERT_TRUE(parts_.driver->didBuildUp());
        engine::Time::Advance(10.0);
        EventManager::adEvent->AddListener(this, [this](AdActionType a, RewardVideoType v) {
            if (a == AdActionType::AwardRewardVideo) granted_.push_back(RewardVideoTypeName(v));
        });
    }
    void TearDown() override {
        // The scene goes first, so its objects are destroyed while the services are still
        // installed.
        app_.reset();
        NotificationService::SetCurrent(nullptr);
        engine::ReviewService::SetCurrent(nullptr);
        FrameTest::TearDown();
    }
    void Run(float seconds) {
        // The 1e-4 in the loop absorbs float rounding, which could otherwise cost one frame more
        // than asked for.
        const float end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-4f) app_->RunFrame();
    }
    engine::GameObject* Find(const std::string& name) { return app_->scene().Find(name); }
    bool Shown(const std::string& name) {
        engine::GameObject* object = Find(name);
        return object && object->activeInHierarchy();
    }
    void Tap(const std::string& name) {
        // A failed ASSERT leaves this helper but not the test that called it; here it keeps a
        // missing button from being dereferenced.
        ASSERT_TRUE(Shown(name)) << name;
        Find(name)->GetComponent<engine::Button>()->Click();
        app_->RunFrame();
    }
    void TapClose() { Tap(AdOverlay::kCloseButton); }
    void AskVideo(RewardVideoType type) {
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, type);
        app_->RunFrame();
    }

    std::unique_ptr<engine::App> app_;
    GameSceneParts parts_;
    LocalAdNetwork* localAds_ = nullptr;
    LocalNotificationService* notifications_ = nullptr;
    InGameReviewService* review_ = nullptr;
    std::vector<std::string> granted_;
};

}  // namespace Tavrin
