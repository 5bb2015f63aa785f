/*
 * Runs the built game scene under test control and records what it sends. SetUp builds the app,
 * runs frames until the driver reports the build-up done and only then adds the listeners, so the
 * lists hold nothing from the build-up. Tests then advance time with Frames, Run or RunUntil and
 * read the lists through Count.
 */
#pragma once

#include <memory>
#include <vector>

#include "../script/ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"

/// The real game scene on a first launch, built up, with every game and sound event it sends recorded.
class EarningsTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        app_ = std::make_unique<engine::App>(
            [this](engine::Scene& scene) { parts_ = Tavrin::GameScene::Build(scene); });
        // Gives the build-up at most 120 frames, so a scene that never finishes fails the check
        // below instead of hanging.
        for (int i = 0; i < 120 && !parts_.driver->didBuildUp(); ++i) app_->RunFrame();
        ASSERT_TRUE(parts_.driver->didBuildUp());
        Tavrin::EventManager::gameEvent->AddListener(
            this, [this](Tavrin::GameEventType e) { events_.push_back(e); });
        Tavrin::EventManager::soundEvent->AddListener(
            this, [this](Tavrin::SoundEventType s) { sounds_.push_back(s); });
        Tavrin::EventManager::adEvent->AddListener(this,
                                                   [this](Tavrin::AdActionType a, Tavrin::RewardVideoType v) {
                                                       // Other ad actions are ignored; a request is kept
                                                       // with the engine time at which it came.
                                                       if (a == Tavrin::AdActionType::ShowRewardVideo)
                                                           videoRequests_.push_back({engine::Time::time, v});
                                                   });
    }
    void TearDown() override {
        // The scene goes first, while what the base class has set up still stands.
        app_.reset();
        ScriptTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->RunFrame();
    }
    /// Frames until `seconds` of engine time have passed.
    void Run(float seconds) {
        // The small margin in the loop keeps rounding in the summed frame times from costing an
        // extra frame.
        const float end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-4f) app_->RunFrame();
    }
    template <typename Done>
    bool RunUntil(Done&& done, float seconds) {
        // The limit counts frames at 60 a second, so 2 s are 120 frames. The condition is tested
        // before each frame and once more after the last.
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            app_->RunFrame();
        }
        return done();
    }
    int Count(Tavrin::GameEventType e) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), e));
    }
    int Count(Tavrin::SoundEventType s) const {
        return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), s));
    }
    Tavrin::Gamification& game() const { return *parts_.gamification; }

    struct VideoRequest {
        float time;
        Tavrin::RewardVideoType purpose;
    };
    std::unique_ptr<engine::App> app_;
    std::vector<Tavrin::GameEventType> events_;
    std::vector<Tavrin::SoundEventType> sounds_;
    std::vector<VideoRequest> videoRequests_;
};
