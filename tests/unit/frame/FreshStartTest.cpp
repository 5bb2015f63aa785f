/*
 * Guards the reset that lets many tests share one process. It resets once to record a baseline,
 * changes static state across the engine and the game, resets again and checks each change is
 * gone. New class-level state needs both a change before the second reset and a check after it, or
 * a missed reset goes unnoticed.
 */
#include <memory>

#include "FreshStart.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/platform/ManualClock.h"
#include "game/arena/ArenaView.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/services/AdNetwork.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/state/Gamification.h"

namespace {

using namespace Tavrin;

using FreshStartTest = FreshStart;

TEST_F(FreshStartTest, EveryPieceOfClassLevelStateIsAsANewProcessHasIt) {
    ResetClassState();
    // Drawn straight after a reset, so the same draw after the second reset shows that the seed of
    // 99 and the generator's position are both gone.
    const uint32_t firstDraw = engine::Random::NextUInt();
    // The one value that must not return to its baseline: a mask cached under the old version
    // would otherwise look current after the matrix was reset.
    const uint32_t matrix = engine::Layers::matrixVersion();

    engine::Random::Seed(99);
    engine::Time::Advance(3.0);
    engine::Time::fixedDeltaTime = 0.5f;
    engine::Layers::SetName(12, "Planted");
    engine::Layers::IgnoreLayerCollision(2, 3);
    engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>());
    Config::isPointerDown = true;
    Config::applicationVersion = "9.9.9";
    Config::interstitialSwitch = [] { return false; };
    int heard = 0;
    EventManager::gameEvent->AddListener(&heard, [&](GameEventType) { ++heard; });
    Gamification state;
    // Points at a local object, so the reset has to clear it before state goes out of scope.
    Gamification::Instance = &state;
    ArenaView::decorate = [](engine::GameObject&, const std::string&, int) {};
    AdNetwork::SetCurrent(std::make_unique<RecordingAdNetwork>());

    ResetClassState();
    EXPECT_EQ(engine::Random::NextUInt(), firstDraw);
    EXPECT_EQ(engine::Time::time, 0.f);
    EXPECT_EQ(engine::Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(engine::Layers::LayerToName(12), "");
    EXPECT_TRUE(engine::Layers::Collide(2, 3));
    EXPECT_NE(engine::Layers::matrixVersion(), matrix) << "cached masks must see the matrix change";
    // The cast yields null when the current clock is of another type, which shows that the planted
    // one was replaced. The ad network is checked the same way below.
    EXPECT_EQ(dynamic_cast<engine::ManualClock*>(&engine::Clock::Current()), nullptr);
    EXPECT_FALSE(Config::isPointerDown);
    EXPECT_EQ(Config::applicationVersion, Config::kApplicationVersion);
    EXPECT_EQ(Config::interstitialSwitch, nullptr);
    // gameEvent is read anew here, so this sends on the channel made by the reset, where the
    // earlier listener is not registered.
    EventManager::gameEvent->Invoke(GameEventType::ShallStartMatch);
    EXPECT_EQ(heard, 0) << "the channels are new";
    EXPECT_EQ(Gamification::Instance, nullptr);
    EXPECT_FALSE(ArenaView::decorate);
    EXPECT_EQ(dynamic_cast<RecordingAdNetwork*>(&AdNetwork::Current()), nullptr);
}

}  // namespace
