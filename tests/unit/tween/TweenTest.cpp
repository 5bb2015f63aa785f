/*
 * Steps a Scene in fixed frames and checks the values, callbacks and lifetimes of the tweens that
 * run in it, along with the easing curves they can use. A test starts a tween on the shared
 * Tweener, chains its options on the returned object, and then lets RunFor tick the scene. Options
 * are set before the first tick, and values change only through ticks, so the frame counts decide
 * each expected number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweener.h"

using namespace engine;

namespace {

// At this step 0.1 s is 6 frames, 0.25 s is 15 and 1 s is 60, so the durations used here end on
// whole frames.
constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public FreshStart {
  protected:
    void SetUp() override {
        // Time is reset without going through an object, so each test starts its clock afresh
        // before its scene first ticks.
        Time::Reset();
        Scene::Batch batch(scene);
        tweener = &scene.CreateObject("Tweener").AddComponent<Tweener>();
        target = &scene.CreateObject("Target");
    }
    // Rounds to the nearest frame, since plain truncation could turn a quotient just under 6 into
    // 5. Each call rounds by itself: 0.15 s less one frame gives 8 frames.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) scene.Tick(kFrame);
    }
    Scene scene;
    // Both pointers refer to things the scene created; the fixture does not delete them.
    Tweener* tweener = nullptr;
    GameObject* target = nullptr;
};

}  // namespace

using EasingTest = FreshStart;

TEST_F(EasingTest, NamedCurvesHitTheirKnownValues) {
    struct Case {
        const char* name;
        float t;
        float expected;
    };
    // The in-out cubic is 4t³ in its first half, so 0.25 gives 0.0625; the second half mirrors it,
    // so 0.75 gives 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {"linear", 0.3f, 0.3f},
        {"easeInQuad", 0.5f, 0.25f},
        {"easeOutQuad", 0.5f, 0.75f},
        {"easeInCubic", 0.5f, 0.125f},
        {"easeInOutCubic", 0.25f, 0.0625f},
        {"easeInOutCubic", 0.5f, 0.5f},
        {"easeInOutCubic", 0.75f, 0.9375f},
        {"easeOutCubic", 0.5f, 0.875f},
        {"easeInSine", 1.f, 1.f},
        {"easeOutBounce", 1.f, 1.f},
        {"easeInOutQuart", 0.f, 0.f},
    };
    for (const Case& c : cases) {
        EaseFunction f = Easing::Find(c.name);
        // An unknown name yields a null function, so the loop must stop here before calling it.
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_NEAR(f(c.t), c.expected, 1e-5f) << c.name << " at " << c.t;
    }
    EXPECT_EQ(Easing::Find("easeSideways"), nullptr);
    EXPECT_GT(Easing::Find("easeOutBack")(0.7f), 1.f) << "back overshoots";
}

TEST_F(TweenTest, MoveStartsTheFrameAfterItWasMadeAndEndsExactlyOnTarget) {
    target->transform().SetPosition({1.f, 0.f, 0.f});
    bool started = false, completed = false;
    tweener->Move(target->transform(), {3.f, 2.f, 0.f}, 0.25f)
        .OnStart([&] { started = true; })
        .OnComplete([&] { completed = true; });
    // Six of 15 frames are 0.4 of the way from 1 to 3: 1 + 0.4 * 2 = 1.8. The first tick after the
    // call therefore already counts in full.
    RunFor(0.1);
    EXPECT_TRUE(started);
    EXPECT_NEAR(target->transform().position().x, 1.8f, 1e-4f) << "0.1 s of 0.25 s, linear";
    // Eight more frames make 14 of 15, the last moment at which the tween must still be running.
    RunFor(0.15 - kFrame);
    EXPECT_FALSE(completed) << "one frame short of 0.25 s";
    RunFor(kFrame);
    EXPECT_TRUE(completed);
    // Compared without a tolerance: the final frame has to land on the end value itself, with no
    // rounding left from the steps.
    EXPECT_EQ(target->transform().position(), glm::vec3(3.f, 2.f, 0.f));
    EXPECT_EQ(tweener->runningCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    tweener->MoveLocalX(target->transform(), 10.f, 1.f).SetDelay(0.5f);
    RunFor(0.25);
    // Moved by someone else during the delay.
    target->transform().SetLocalPosition(target->transform().localPosition() * glm::vec3(0.f, 1.f, 1.f) +
                                         glm::vec3(5.f, 0.f, 0.f));
    // Completes the half second of delay. The tween must not have written anything yet, so the 5
    // set from outside still stands.
    RunFor(0.25);
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, 5.f);
    // Half of the way from 5 to 10 is 7.5. A start value stored when the tween was made would
    // ignore the move to 5.
    RunFor(0.5);
    EXPECT_NEAR(target->transform().localPosition().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    target->transform().SetLocalPosition(target->transform().localPosition() * glm::vec3(0.f, 1.f, 1.f) +
                                         glm::vec3(-345.f, 0.f, 0.f));
    bool done = false;
    // The duration passed is 0 and the speed takes its place, using the whole distance from -345
    // to 345. That comes to 69 frames: 60 in the first run and 9 in the second.
    tweener->MoveLocalX(target->transform(), 345.f, 0.f).SetSpeed(600.f).OnComplete([&] { done = true; });
    RunFor(1.0);
    EXPECT_FALSE(done) << "690 units at 600 a second take 1.15 s";
    RunFor(0.15);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PingPongGoesBackAndForthWithTheEasingOnEachLeg) {
    std::vector<float> seen;
    tweener->Value(nullptr, 0.f, 1.f, 1.f).SetEase("easeInOutCubic").SetPingPong().OnUpdate([&](float v) {
        seen.push_back(v);
    });
    RunFor(0.25);
    EXPECT_NEAR(seen.back(), 0.0625f, 1e-3f);
    // The leg back is eased too: a quarter into it the value is 0.9375, where a linear return
    // would show 0.75.
    RunFor(1.0);  // 1.25 s: a quarter into the way back
    EXPECT_NEAR(seen.back(), 0.9375f, 1e-3f);
    RunFor(1.0);  // 2.25 s: forward again
    EXPECT_NEAR(seen.back(), 0.0625f, 1e-3f);
    // Without a count the ping-pong has no last leg, so the tween still runs after 2.25 s.
    EXPECT_EQ(tweener->runningCount(), 1) << "endless";
}

TEST_F(TweenTest, CountedLoopsEndWhereTheyShould) {
    struct Case {
        const char* what;
        bool pingPong;
        int count;
        double runFor;
        float end;
    };
    // A ping-pong cycle is two legs of 1 s, so two cycles take 4 s and finish at 0. A repeat is a
    // single leg, so three take 3 s and finish at 10.
    const Case cases[] = {
        {"two ping-pong cycles end at the start", true, 2, 4.0, 0.f},
        {"three repeats end at the target", false, 3, 3.0, 10.f},
    };
    for (const Case& c : cases) {
        // The callbacks hold references to these locals of one pass, so the tween has to finish
        // before the pass ends. The -1 lies outside the tween's range and would show that no
        // update came.
        float last = -1.f;
        int completions = 0;
        Tween& t =
            tweener->Value(nullptr, 0.f, 10.f, 1.f).OnUpdate([&](float v) { last = v; }).OnComplete([&] {
                ++completions;
            });
        if (c.pingPong)
            t.SetPingPong(c.count);
        else
            t.SetRepeat(c.count);
        // Stops 0.1 s before the expected end and then runs 0.1 s past it, so both an early and a
        // repeated completion would be caught.
        RunFor(c.runFor - 0.1);
        EXPECT_EQ(completions, 0) << c.what;
        RunFor(0.2);
        EXPECT_EQ(completions, 1) << c.what;
        EXPECT_FLOAT_EQ(last, c.end) << c.what;
    }
}

TEST_F(TweenTest, StopByNameAndByOwnerLeaveTheValueWhereItIsWithoutCompleting) {
    bool completed = false;
    tweener->MoveLocalX(target->transform(), 100.f, 1.f).SetName("markTween").OnComplete([&] {
        completed = true;
    });
    GameObject& other = scene.CreateObject("Other");
    // Two tweens belong to the same object, one through its transform and one through the owner
    // argument. Cancelling by owner must end both.
    tweener->Scale(other.transform(), glm::vec3(2.f), 1.f);
    tweener->Value(&other, 0.f, 1.f, 1.f);
    RunFor(0.5);
    tweener->Cancel("markTween");
    const float x = target->transform().localPosition().x;
    EXPECT_NEAR(x, 50.f, 1e-3f);
    EXPECT_FALSE(tweener->IsRunning("markTween"));
    EXPECT_TRUE(tweener->IsTweening(other));
    tweener->Cancel(other);
    EXPECT_FALSE(tweener->IsTweening(other));
    // Longer than the half second each tween had left, so one that was still alive would move its
    // value on or complete.
    RunFor(1.0);
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(target->transform().localPosition().x, x);
    EXPECT_NEAR(other.transform().localScale().x, 1.5f, 1e-3f);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweensAndIdsGoStale) {
    int legs = 0;
    TweenId second;
    TweenId first = tweener->Value(nullptr, 0.f, 1.f, 0.1f)
                        .OnComplete([&] {
                            ++legs;
                            // Chaining from a completion reuses the pool without disturbing the running call.
                            second = tweener->Value(nullptr, 1.f, 2.f, 0.1f).OnComplete([&] { ++legs; }).id();
                        })
                        .id();
    // The callback captures stopper by reference because the id is assigned only after the chain
    // returns. That is in time, as the callback first runs during a tick.
    TweenId stopper = tweener->Value(nullptr, 0.f, 1.f, 1.f).OnStep([&] { tweener->Cancel(stopper); }).id();
    RunFor(0.1);
    EXPECT_EQ(legs, 1);
    EXPECT_FALSE(tweener->IsRunning(first));
    EXPECT_FALSE(tweener->IsRunning(stopper));
    EXPECT_TRUE(tweener->IsRunning(second));
    // The second tween was made inside a tick, so it gets one frame more than its own 6 to finish.
    RunFor(0.1 + kFrame);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(tweener->runningCount(), 0);
    tweener->Cancel(first);  // stale: harmless
}

TEST_F(TweenTest, Vec2ValueTweenReportsBothAxes) {
    glm::vec2 last{0.f};
    tweener->Value(nullptr, glm::vec2(0.f, 10.f), glm::vec2(10.f, 0.f), 0.5f).OnUpdateVec2([&](glm::vec2 v) {
        last = v;
    });
    // Halfway, x has risen from 0 to 5 while y has fallen from 10 to 5.
    RunFor(0.25);
    EXPECT_NEAR(last.x, 5.f, 1e-3f);
    EXPECT_NEAR(last.y, 5.f, 1e-3f);
}

using TweenerFor = FreshStart;

TEST_F(TweenerFor, FindsOrMakesTheScenesTweener) {
    Time::Reset();
    Scene scene;
    // The scene has no tweener yet, so the first call makes one; later calls must return that same
    // object, as must Instance().
    Tweener& made = Tweener::For(scene);
    EXPECT_EQ(&Tweener::For(scene), &made) << "made once";
    EXPECT_EQ(Tweener::Instance(), &made);
    GameObject& box = scene.CreateObject("Box");
    made.Scale(box.transform(), glm::vec3(3.f), 0.5f);
    // Thirty frames are exactly the 0.5 s of the tween, so the scale must have reached its end
    // value.
    for (int i = 0; i < 30; ++i) scene.Tick(kFrame);
    EXPECT_FLOAT_EQ(box.transform().localScale().y, 3.f) << "and it runs with the scene";
}
