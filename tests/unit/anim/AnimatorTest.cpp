/*
 * Checks how animation states and clips advance, loop, raise events and write their values out.
 * Each fixture builds a small scene with a Recorder that collects the event names. Most tests pass
 * exact amounts of time to Advance, so the expected values follow by arithmetic from the lengths
 * given here; one goes through the scene's frame loop instead. AnimatorFixture covers named states
 * shown by a renderer, PlayerFixture covers clips that write scale and alpha to a target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/anim/AnimatedTarget.h"
#include "engine/anim/AnimationEventListener.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Sits on the object that should receive the events. A test can set onEvent to act from inside the
// delivery.
struct Recorder : engine::Component, engine::AnimationEventListener {
    std::vector<std::string> events;
    std::function<void(const std::string&)> onEvent;
    void AnimationEvent(const std::string& type) override {
        // Stored before the callback runs, so the event is on record even when the callback
        // changes the animation.
        events.push_back(type);
        if (onEvent) onEvent(type);
    }
};

// A creature's states, as a game would give them: the motion numbers are rows of its motion table.
constexpr int kRunMotion = 3;

std::shared_ptr<const engine::AnimatorController> CreatureStates() {
    auto c = std::make_shared<engine::AnimatorController>();
    // Each row gives name, motion number, length in seconds, whether it loops, and events. Event
    // times are fractions of the length: 1.0 in "Attack" means 0.5 s.
    c->states = {
        {"Idle", 1, 1.6f, true, {}},
        {"Run", kRunMotion, 0.45f, true, {}},
        {"Attack", 4, 0.5f, false, {{1.0f, "DidCompleteAttack"}}},
    };
    return c;
}

struct AnimatorFixture : FreshStart {
    engine::Scene scene;
    engine::GameObject& root = scene.CreateObject("Character");
    Recorder& recorder = root.AddComponent<Recorder>();
    // The inner call makes "Body" under the root first and "Model" is then made under it, which
    // puts the animator two levels below the recorder.
    engine::GameObject& model =
        scene.CreateObject("Model", &scene.CreateObject("Body", &root.transform()).transform());
    engine::MeshRenderer& renderer = model.AddComponent<engine::MeshRenderer>();
    engine::Animator& animator = model.AddComponent<engine::Animator>(CreatureStates());
};

// "Attack" lasts half a second and ends with "DidCompleteAttack", delivered to the character two levels up.
TEST_F(AnimatorFixture, AttackCompletesAfterHalfASecond) {
    ASSERT_TRUE(animator.Play("Attack"));
    // 0.49 s stops just short of the 0.5 s length, and the next 0.02 s crosses it at 0.51 s.
    // Stepping to either side avoids depending on how 0.5 itself rounds.
    animator.Advance(0.49f);
    EXPECT_TRUE(recorder.events.empty());
    animator.Advance(0.02f);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"DidCompleteAttack"});
    animator.Advance(1.0f);  // a finished one-shot holds its end and raises nothing more
    EXPECT_EQ(recorder.events.size(), 1u);
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 1.0);
}

// The expected value is start + seconds / length. For example, "Attack" from 0.5 for 0.1 s gives
// 0.5 + 0.1 / 0.5 = 0.7. The looping "Idle" reaches 1.0 and reports 1.0, not 0, while a one-shot
// is held at 1.0 however long it runs on.
TEST_F(AnimatorFixture, StatesRunAtTheirLengthFromTheStartTime) {
    struct Case {
        const char* state;
        float start;
        float seconds;
        double expected;
    };
    const Case cases[] = {
        {"Run", 0.0f, 0.225f, 0.5},   // a run cycle is 0.45 s
        {"Idle", 0.5f, 0.8f, 1.0},    // from half way, half of 1.6 s more
        {"Attack", 0.5f, 0.1f, 0.7},  // one-shots start part way too
        {"Attack", 0.0f, 3.0f, 1.0},  // and stop at their end
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(animator.Play(c.state, c.start));
        animator.Advance(c.seconds);
        EXPECT_NEAR(animator.normalizedTime(), c.expected, 1e-5) << c.state;
    }
}

TEST_F(AnimatorFixture, MotionReachesTheModelsRenderer) {
    // Play alone already puts the motion number in x and the start time in y, before any Advance.
    animator.Play("Run", 0.25f);
    EXPECT_FLOAT_EQ(renderer.animation.x, static_cast<float>(kRunMotion));
    EXPECT_FLOAT_EQ(renderer.animation.y, 0.25f);
    // One and a half cycles from 0.25 make 1.75, of which the renderer gets the fraction 0.75.
    animator.Advance(0.45f * 1.5f);  // loops wrap the time shown
    EXPECT_NEAR(renderer.animation.y, 0.75f, 1e-5f);
    animator.Stop();
    EXPECT_FLOAT_EQ(renderer.animation.x, 0.0f);
    EXPECT_FALSE(animator.isPlaying());
}

TEST_F(AnimatorFixture, UnknownStateKeepsTheCurrentOne) {
    animator.Play("Idle");
    // A failed Play returns false and leaves the current state in place, so a misspelt name does
    // not stop the animation.
    EXPECT_FALSE(animator.Play("Fly"));
    ASSERT_NE(animator.currentState(), nullptr);
    EXPECT_EQ(animator.currentState()->name, "Idle");
}

// A listener that plays another state from the event (the character goes back to running) ends that step.
TEST_F(AnimatorFixture, ListenerMayPlayAnotherStateFromAnEvent) {
    recorder.onEvent = [&](const std::string&) { animator.Play("Run"); };
    animator.Play("Attack");
    // The step overshoots the end of "Attack" by 0.1 s. That remainder is dropped and not passed
    // on to "Run", which is why its time is exactly 0 below.
    animator.Advance(0.6f);
    ASSERT_EQ(animator.currentState()->name, "Run");
    EXPECT_DOUBLE_EQ(animator.normalizedTime(), 0.0);
}

TEST_F(AnimatorFixture, LoopingEventsFireOncePerCycleAndFromTheStart) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->states = {{"Step", kRunMotion, 1.0f, true, {{0.0f, "Foot"}, {0.5f, "Other"}}}};
    animator.controller = controller;
    animator.Play("Step");
    // The event at 0 fires at the start and again at each wrap (0, 1, 2), the one at 0.5 fires at
    // 0.5 and 1.5. The next would be at 2.5, past the 2.25 reached.
    animator.Advance(2.25f);  // 0, 0.5, 1, 1.5, 2
    EXPECT_EQ(recorder.events.size(), 5u);
}

TEST_F(AnimatorFixture, UpdateUsesTheFrameTime) {
    engine::Time::Reset();
    animator.Play("Attack");
    // 31 frames make about 0.517 s, one frame more than the 0.5 s length, so rounding in the sum
    // cannot leave the event just out of reach.
    for (int i = 0; i < 31; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"DidCompleteAttack"});
}

// The starting value -1 is one that no clip here produces, so a test can tell "never written" from
// a written 0 or 1.
struct Target : engine::AnimatedTarget {
    float scale = -1.0f, alpha = -1.0f;
    void SetAnimatedScale(float s) override { scale = s; }
    void SetAnimatedAlpha(float a) override { alpha = a; }
};

struct PlayerFixture : FreshStart {
    engine::Scene scene;
    engine::GameObject& panel = scene.CreateObject("Panel");
    Recorder& recorder = panel.AddComponent<Recorder>();
    engine::AnimationPlayer& player = panel.AddComponent<engine::AnimationPlayer>();
    Target target;
    void SetUp() override {
        player.clips = {engine::AnimationClip::FadeIn("FadeIn", 0.3f, "Shown"),
                        engine::AnimationClip::FadeOut("FadeOut", 0.3f, "Hidden"),
                        engine::AnimationClip::Pulse("Pulse", 0.8f, 0.1f),
                        engine::AnimationClip::Bounce("Bounce")};
        player.target = &target;
    }
};

TEST_F(PlayerFixture, FadesRaiseTheirEventsAtTheEnd) {
    struct Case {
        const char* clip;
        float alphaAtStart, alphaAtEnd;
        const char* event;
    };
    for (const Case& c : {Case{"FadeIn", 0.0f, 1.0f, "Shown"}, Case{"FadeOut", 1.0f, 0.0f, "Hidden"}}) {
        // Both clips run on the same player and recorder, so the first clip's event has to go
        // before the second is checked.
        recorder.events.clear();
        ASSERT_TRUE(player.Play(c.clip));
        // Play writes the clip's first value at once, so a panel does not show its old alpha until
        // the next step.
        EXPECT_FLOAT_EQ(target.alpha, c.alphaAtStart);
        player.Advance(0.29f);
        EXPECT_TRUE(recorder.events.empty()) << c.clip;
        player.Advance(0.02f);
        EXPECT_FLOAT_EQ(target.alpha, c.alphaAtEnd);
        EXPECT_EQ(recorder.events, std::vector<std::string>{c.event});
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST_F(PlayerFixture, PulseLoopsAndStopRewinds) {
    player.Play("Pulse");
    player.Advance(0.4f);
    // Half of the 0.8 s cycle is the peak: 1 + 0.1 = 1.1.
    EXPECT_NEAR(target.scale, 1.1f, 1e-5f);
    // Three whole cycles end at the same peak, with a wider tolerance for the summed time.
    player.Advance(0.8f * 3.0f);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.scale(), 1.1f, 1e-4f);
    // Stop writes the resting scale 1 to the target, so a pulse cut off at its peak does not leave
    // the panel enlarged.
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FLOAT_EQ(target.scale, 1.0f);
}

TEST_F(PlayerFixture, StoppingANeverPlayedPlayerIsHarmless) {
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    // No clip has this name. Neither this refused Play nor the Stop before it may touch the
    // target.
    EXPECT_FALSE(player.Play("Spin"));
    EXPECT_FLOAT_EQ(target.scale, -1.0f);  // nothing was written
}

}  // namespace
