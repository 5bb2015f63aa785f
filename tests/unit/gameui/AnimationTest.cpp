/*
 * Plays and stops clips by name through one controller that spreads them over several players, and
 * follows a clip's event from its player through a sender to a handler. The fixture gives the
 * controller two players before a frame has run. The controller is also reached through a static
 * Instance, which a second one must not take over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/anim/AnimationEventHandler.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/ui/kit/AnimationController.h"
#include "game/ui/kit/AnimationEventSender.h"

using namespace Tavrin;

namespace {

// Keeps the events in the order they arrive, so a repeated or unexpected one shows in the
// comparison.
struct Handler : engine::AnimationEventHandler {
    std::vector<std::string> events;
    void AnimationEvent(const std::string& type) override { events.push_back(type); }
};

class AnimationTest : public FreshStart {
  protected:
    void SetUp() override {
        // Time is static, so without this a test would start at the time the one before it
        // reached.
        engine::Time::Reset();
        engine::Scene::Batch batch(scene);
        controller = &scene.CreateObject("Animations").AddComponent<AnimationController>();
        auto& a = scene.CreateObject("PurchaseBtn").AddComponent<engine::AnimationPlayer>();
        a.clips = {engine::AnimationClip::Pulse("PurchaseBtn"), engine::AnimationClip::Pulse("EarningsGold")};
        auto& b = scene.CreateObject("Gems").AddComponent<engine::AnimationPlayer>();
        b.clips = {engine::AnimationClip::Bounce("EarningsGemsAvailable")};
        // The tests rely on this order: index 0 holds PurchaseBtn and EarningsGold, index 1 holds
        // EarningsGemsAvailable.
        players = {&a, &b};
        controller->animations = players;
    }
    engine::Scene scene;
    AnimationController* controller = nullptr;
    std::vector<engine::ObjectRef<engine::AnimationPlayer>> players;
};

}  // namespace

TEST_F(AnimationTest, ClipsPlayAndStopOnThePlayerThatHoldsThem) {
    EXPECT_EQ(AnimationController::Instance, controller);
    // Asked before the first frame: the library is built on demand.
    controller->PlayAnimations({"EarningsGold", "EarningsGemsAvailable", "NoSuchClip"});
    // Each name went to the player that holds it, and the name nobody holds did not keep the
    // others from starting.
    EXPECT_TRUE(players[0]->isPlaying());
    EXPECT_EQ(players[0]->currentClip()->name, "EarningsGold");
    EXPECT_TRUE(players[1]->isPlaying());
    // Moves the clips off their start; without it the rewind checked below could not be told from
    // a clip that never moved.
    scene.Tick(0.1);
    controller->StopAnimation("EarningsGold");
    EXPECT_FALSE(players[0]->isPlaying());
    EXPECT_FLOAT_EQ(players[0]->scale(), engine::AnimationClip::Sample(players[0]->currentClip()->scale, 0.f))
        << "rewound to its start";
    controller->StopAnimations({"PurchaseBtn", "NoSuchClip"});  // never played: stops without fault
    EXPECT_FALSE(players[0]->isPlaying());
    // Two clips from the first player and one from the second; asking for NoSuchClip added no
    // entry.
    EXPECT_EQ(controller->library.size(), 3u);
}

TEST_F(AnimationTest, ASecondControllerStandsAside) {
    AnimationController& second = scene.CreateObject("Again").AddComponent<AnimationController>();
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_EQ(AnimationController::Instance, controller);
    // Given the same players as the first controller, so the request has clips to find and only
    // being a duplicate keeps it from playing.
    second.animations = players;
    second.PlayAnimation("PurchaseBtn");
    EXPECT_FALSE(players[0]->isPlaying());
}

TEST_F(AnimationTest, SenderForwardsTheEventsOfItsObjectsAnimations) {
    engine::GameObject& fader = scene.CreateObject("Fader");
    auto& player = fader.AddComponent<engine::AnimationPlayer>();
    player.clips = {engine::AnimationClip::FadeIn("FadeIn", 0.3f, "DidFadeIn")};
    Handler& handler = scene.CreateObject("PopUp").AddComponent<Handler>();
    // The sender sits on the player's object and the handler on another, so the event can reach
    // the handler only through this pointer.
    fader.AddComponent<AnimationEventSender>().handler = &handler;
    player.Play("FadeIn");
    // 30 frames of 1/60 s make 0.5 s, well past the end of the 0.3 s clip, so an event sent twice
    // would show as well.
    for (int i = 0; i < 30; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(handler.events, std::vector<std::string>{"DidFadeIn"});
    AnimationEventSender unbound;
    unbound.EventHandler("DidFadeOut");  // no handler: nothing happens
}
