/*
 * Checks the scene's frame loop: the order of component callbacks, physics steps, routines,
 * lookups by name and tag, failures, and switching or moving objects. Recorder and Switcher write
 * to the shared list calls, which the tests clear before the part they judge, while Waiter notes
 * the times at which its routine resumes. Tests drive everything through Scene::Tick, mostly with
 * frames of 1/60 s. Destroy hides an object at once, and the following Tick collects it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
// Shared by all the tests here, so SetUp empties it before each one.
std::vector<std::string> calls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string name) : id(std::move(name)) {}
    void Awake() override { calls.push_back(id + ".Awake"); }
    void OnEnable() override { calls.push_back(id + ".OnEnable"); }
    void OnDisable() override { calls.push_back(id + ".OnDisable"); }
    void Start() override { calls.push_back(id + ".Start"); }
    void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
    void Update() override { calls.push_back(id + ".Update"); }
    void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
};

// Each entry of resumedAt is the game time at which one co_await of Sequence came back, the last
// one after the nested routine had finished.
struct Waiter : Component {
    std::vector<float> resumedAt;
    Routine Sequence() {
        co_await Wait(0.5f);
        resumedAt.push_back(Time::time);
        co_await NextFrame();
        resumedAt.push_back(Time::time);
        co_await Nested();
        resumedAt.push_back(Time::time);
    }
    Routine Nested() { co_await Wait(0.1f); }
};

class SceneTest : public FreshStart {
  protected:
    void SetUp() override {
        calls.clear();
        // Time is global state, and the routine tests compare absolute times that count from zero.
        Time::Reset();
    }
};
}  // namespace

TEST_F(SceneTest, LifecycleRunsInOrderWithStepsBeforeFrames) {
    Scene scene;
    {
        // The inner block matters: Awake and OnEnable run when the batch closes, and Start follows
        // in the Tick.
        Scene::Batch batch(scene);
        GameObject& a = scene.CreateObject("a");
        a.AddComponent<Recorder>("a");
        EXPECT_TRUE(calls.empty()) << "Awake waits for the batch";
    }
    scene.Tick(0.02);  // one physics step due
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

// Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. Frames and steps do not
// line up, so some frames run no step.
TEST_F(SceneTest, HeadlessFramesStepPhysicsAtFiftyHertz) {
    Scene scene;
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(scene.stepCount(), 50);
}

TEST_F(SceneTest, DeactivatingSubtreeDisablesChildrenAndStopsRoutines) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>("c");
    auto& waiter = child.AddComponent<Waiter>();
    RoutineHandle handle = waiter.StartRoutine(waiter.Sequence());
    EXPECT_TRUE(handle.IsRunning());
    // Outside a batch AddComponent activates the component straight away, so its first calls have
    // to be dropped here.
    calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(handle.IsRunning());
    // One second is well past the first wait of 0.5 s, so a routine that had survived would have
    // left an entry.
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_TRUE(waiter.resumedAt.empty());
    parent.SetActive(true);
    EXPECT_EQ(calls.back(), "c.OnEnable");
}

// The wait of 0.5 s ends at frame 30, NextFrame adds one frame, and the nested wait of 0.1 s takes
// 6 more: 31 + 6 = 37.
TEST_F(SceneTest, RoutinesResumeAtFirstFrameAfterTheirWait) {
    Scene scene;
    auto& waiter = scene.CreateObject("w").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Sequence());
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
    ASSERT_EQ(waiter.resumedAt.size(), 3u);
    EXPECT_NEAR(waiter.resumedAt[0], 30.0 / 60.0, 1e-5);
    EXPECT_NEAR(waiter.resumedAt[1], 31.0 / 60.0, 1e-5);
    EXPECT_NEAR(waiter.resumedAt[2], 37.0 / 60.0, 1e-5);
}

TEST_F(SceneTest, RoutineStoppedByHandleNeverResumes) {
    Scene scene;
    auto& waiter = scene.CreateObject("w").AddComponent<Waiter>();
    RoutineHandle handle = waiter.StartRoutine(waiter.Sequence());
    handle.Stop();
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_TRUE(waiter.resumedAt.empty());
}

TEST_F(SceneTest, DestroyedObjectsLeaveTheWalk) {
    Scene scene;
    GameObject& a = scene.CreateObject("a");
    a.AddComponent<Recorder>("a");
    scene.Tick(1.0 / 60.0);
    scene.Destroy(a);
    EXPECT_FALSE(a.activeInHierarchy()) << "gone for the game at once";
    // Cleared after Destroy, so that only what the next frame calls is judged.
    calls.clear();
    scene.Tick(1.0 / 60.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene.Find("a"), nullptr);
}

TEST_F(SceneTest, FindAnswersTheFirstLiveActiveObjectOfTheNameInCreationOrder) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& first = scene.CreateObject("x", &parent.transform());
    GameObject& second = scene.CreateObject("x");
    GameObject& third = scene.CreateObject("x");
    EXPECT_EQ(scene.Find("x"), &first);
    EXPECT_EQ(scene.Find("y"), nullptr);
    parent.SetActive(false);
    EXPECT_EQ(scene.Find("x"), &second) << "the first is inactive through its parent";
    second.SetActive(false);
    EXPECT_EQ(scene.Find("x"), &third);
    // This makes the first object eligible again, so the next check shows that Destroy alone rules
    // it out. The second is still switched off, which leaves the third.
    parent.SetActive(true);
    scene.Destroy(first);
    EXPECT_EQ(scene.Find("x"), &third) << "destroyed, not yet collected";
    second.SetActive(true);
    scene.Tick(1.0 / 60.0);
    // The first is collected by now, and the second is older than the third.
    EXPECT_EQ(scene.Find("x"), &second);
    EXPECT_EQ(scene.Find("parent"), &parent);
}

TEST_F(SceneTest, FindFollowsRenames) {
    Scene scene;
    GameObject& older = scene.CreateObject("older");
    GameObject& newer = scene.CreateObject("x");
    GameObject& newest = scene.CreateObject("x");
    struct Step {
        GameObject* renamed;
        const char* to;
        GameObject* foundX;
        GameObject* foundY;
    };
    // The steps build on each other, so their order matters. After the second step "older" is
    // called y; when "newer" becomes y as well, y still answers the older one and x falls to the
    // newest.
    const Step steps[] = {
        {&older, "x", &older, nullptr},  // an older object comes before the newer ones of its new name
        {&older, "y", &newer, &older},      {&newer, "y", &newest, &older},
        {&newer, "x", &newer, &older},  // back in its place, ahead of the newest
        {&older, "older", &newer, nullptr},
    };
    for (const Step& step : steps) {
        // Assigning the name is all it takes: the scene's lookup has to follow without a further
        // call.
        step.renamed->name = step.to;
        SCOPED_TRACE(testing::Message() << "step " << &step - steps << ", renamed to " << step.to);
        EXPECT_EQ(scene.Find("x"), step.foundX);
        EXPECT_EQ(scene.Find("y"), step.foundY);
    }
    EXPECT_EQ(scene.Find("older"), &older);
}

TEST_F(SceneTest, CollectedObjectsLeaveTheNameIndex) {
    Scene scene;
    GameObject& root = scene.CreateObject("x");
    // Destroying the root takes this child along, so two entries of the same name have to go.
    scene.CreateObject("x", &root.transform());
    GameObject& renamedWhileGoing = scene.CreateObject("y");
    scene.Destroy(root);
    scene.Destroy(renamedWhileGoing);
    // Renamed between Destroy and collection: the object must be dropped under its new name, and
    // the old name must not keep it either.
    renamedWhileGoing.name = "z";
    scene.Tick(1.0 / 60.0);
    // The next objects are likely to reuse the freed memory: a stale entry would answer for them.
    GameObject& other = scene.CreateObject("w");
    scene.CreateObject("w");
    EXPECT_EQ(scene.Find("x"), nullptr);
    EXPECT_EQ(scene.Find("y"), nullptr);
    EXPECT_EQ(scene.Find("z"), nullptr);
    // A name whose objects have all gone can be taken up again by a live one.
    other.name = "x";
    EXPECT_EQ(scene.Find("x"), &other);
}

TEST_F(SceneTest, FindWithTagAnswersTheFirstLiveActiveObjectOfTheTagInCreationOrder) {
    Scene scene;
    GameObject& first = scene.CreateObject("a");
    GameObject& second = scene.CreateObject("b");
    GameObject& third = scene.CreateObject("c");
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    // The third is tagged before the second on purpose, to tell creation order from tagging order.
    third.tag = "Enemy";
    second.tag = "Enemy";
    EXPECT_EQ(scene.FindWithTag("Enemy"), &second) << "creation order, not the order of tagging";
    first.tag = "Enemy";
    EXPECT_EQ(scene.FindWithTag("Enemy"), &first);
    first.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Enemy"), &second) << "inactive";
    second.tag = "Player";
    EXPECT_EQ(scene.FindWithTag("Enemy"), &third) << "retagged";
    EXPECT_EQ(scene.FindWithTag("Player"), &second);
    scene.Destroy(third);
    // Changing the tag of a destroyed object must not bring it back into the lookup.
    third.tag = "Bonus";
    EXPECT_EQ(scene.FindWithTag("Bonus"), nullptr) << "destroyed, not yet collected";
    scene.Tick(1.0 / 60.0);
    // The next object is likely to reuse the freed memory: a stale entry would answer for it.
    GameObject& later = scene.CreateObject("d");
    // The first object still carries this tag but is inactive, the second is now a Player and the
    // third has been collected.
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Bonus"), nullptr);
    // A default Tag finds objects that were given none. The new object is the only one left, since
    // the others were all tagged.
    EXPECT_EQ(scene.FindWithTag(Tag()), &later) << "untagged";
    later.tag = "Bonus";
    EXPECT_EQ(scene.FindWithTag("Bonus"), &later);
    EXPECT_EQ(scene.FindWithTag(Tag()), nullptr);
}

namespace {
// A type of its own, so that the tests cannot mistake another runtime_error for the failure they
// provoke.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FailingAwake : Component {
    void Awake() override { throw Failure("refused in Awake"); }
};

// Fails where the case says: at once, after a wait, or inside a nested routine after a wait.
struct FailingWaiter : Component {
    // Would turn true only if the outer routine went on after its nested one had thrown.
    bool resumedAfterNested = false;
    Routine Fail(int where) {
        if (where == 0) throw Failure("at once");
        co_await Wait(0.1f);
        if (where == 1) throw Failure("after a wait");
        co_await Nested();
        resumedAfterNested = true;
    }
    Routine Nested() {
        co_await Wait(0.1f);
        throw Failure("nested");
    }
};
}  // namespace

// In the first block the exception comes out of the batch's destructor, because Awake runs as the
// batch closes. In the second an exception is already on its way; a further one thrown by an Awake
// during unwinding would end the program, so nothing may be activated then.
TEST_F(SceneTest, AFailureInAwakeLeavesTheClosingBatch) {
    Scene scene;
    EXPECT_THROW(
        {
            Scene::Batch batch(scene);
            scene.CreateObject("a").AddComponent<FailingAwake>();
        },
        Failure);
    // A batch left by an exception of its own block activates nothing and passes the exception on.
    EXPECT_THROW(
        {
            Scene::Batch batch(scene);
            scene.CreateObject("b").AddComponent<Recorder>("b");
            throw Failure("while building");
        },
        Failure);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SceneTest, AFailureInsideARoutineReachesTheFrameAndStopsIt) {
    const struct {
        int where;
        const char* message;
    } cases[] = {{0, "at once"}, {1, "after a wait"}, {2, "nested"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts a new scene at time zero.
        Time::Reset();
        Scene scene;
        auto& waiter = scene.CreateObject("w").AddComponent<FailingWaiter>();
        std::string caught;
        RoutineHandle handle;
        // StartRoutine stands inside the try as well, since case 0 throws before its first wait.
        // The handle is declared outside, so it can be asked afterwards even if it was never
        // assigned.
        try {
            handle = waiter.StartRoutine(waiter.Fail(c.where));
            for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
        } catch (const Failure& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, c.message);
        EXPECT_FALSE(handle.IsRunning());
        // Runs outside the try, so an exception thrown a second time would fail the test.
        for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);  // nothing left to throw
        EXPECT_FALSE(waiter.resumedAfterNested);
    }
}

namespace {
// Switches other objects from its Update, in the order given.
struct Switcher : Component {
    std::vector<std::pair<GameObject*, bool>> switches;
    void Update() override {
        calls.push_back("s.Update");
        for (auto [object, on] : switches) object->SetActive(on);
    }
};

// The dot in the suffix matters: "a.FixedUpdate" and "a.LateUpdate" end in Update too, but not in
// ".Update".
std::vector<std::string> Updates() {
    std::vector<std::string> only;
    for (const std::string& c : calls)
        if (c.ends_with(".Update")) only.push_back(c);
    return only;
}
}  // namespace

// The walk goes in creation order: early, switcher, late, doomed. When the switcher runs, early
// has already been passed while the other two are still to come.
TEST_F(SceneTest, ObjectsSwitchedDuringAWalkKeepTheirPlaceInIt) {
    Scene scene;
    GameObject& early = scene.CreateObject("early");
    early.AddComponent<Recorder>("early");
    Switcher& switcher = scene.CreateObject("switcher").AddComponent<Switcher>();
    GameObject& late = scene.CreateObject("late");
    late.AddComponent<Recorder>("late");
    GameObject& doomed = scene.CreateObject("doomed");
    doomed.AddComponent<Recorder>("doomed");
    // Gets every Awake and Start out of the way, so the later frames show updates alone.
    scene.Tick(1.0 / 60.0);
    early.SetActive(false);
    late.SetActive(false);
    // Switched on behind the walk: next frame; ahead of it: this frame; off ahead of it: skipped at once.
    switcher.switches = {{&early, true}, {&late, true}, {&doomed, false}};
    calls.clear();
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(Updates(), (std::vector<std::string>{"s.Update", "late.Update"}));
    switcher.switches.clear();
    calls.clear();
    scene.Tick(1.0 / 60.0);
    // All three now run in their creation order, so being off and on again has not moved early or
    // late to the end. The doomed object stays off.
    EXPECT_EQ(Updates(), (std::vector<std::string>{"early.Update", "s.Update", "late.Update"}));
}

TEST_F(SceneTest, MovingUnderAnInactiveParentSwitchesTheSubtreeWithoutCalls) {
    Scene scene;
    GameObject& off = scene.CreateObject("off");
    off.SetActive(false);
    GameObject& child = scene.CreateObject("child");
    GameObject& grandchild = scene.CreateObject("grandchild", &child.transform());
    GameObject& hidden = scene.CreateObject("hidden", &child.transform());
    // Switched off by itself, unlike its sibling, so the two can be told apart when the parent
    // changes.
    hidden.SetActive(false);
    grandchild.AddComponent<Recorder>("g");
    scene.Tick(1.0 / 60.0);
    calls.clear();
    child.transform().SetParent(&off.transform(), false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(grandchild.activeInHierarchy());
    scene.Tick(1.0 / 60.0);
    EXPECT_TRUE(calls.empty()) << "a move runs no OnDisable and the subtree leaves the walk";
    // Back at the root, the grandchild is active again because its own switch was never touched by
    // the move.
    child.transform().SetParent(nullptr, false);
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(hidden.activeInHierarchy()) << "inactive itself, whatever its parents";
    scene.Tick(1.0 / 60.0);
    EXPECT_EQ(Updates(), std::vector<std::string>{"g.Update"});
    // Switched on under an inactive parent: still off in the hierarchy, and on with the parent.
    child.transform().SetParent(&off.transform(), false);
    hidden.SetActive(true);
    EXPECT_FALSE(hidden.activeInHierarchy());
    // One switch turns on the whole subtree, as every object in it is now on by itself.
    off.SetActive(true);
    EXPECT_TRUE(hidden.activeInHierarchy());
    EXPECT_TRUE(grandchild.activeInHierarchy());
}

// The version is compared only for being different, so a change may raise it by more than one.
// Setting an equal position and reading a position have to leave it alone, or whoever relies on it
// would redo work for nothing.
TEST_F(SceneTest, APoseVersionMovesWithEveryPlacementAboveAndOnlyThen) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& child = scene.CreateObject("child", &root.transform());
    GameObject& other = scene.CreateObject("other");
    Transform& t = child.transform();
    // The rows run in order on the same objects. The row that moves the other root has to come
    // before the one that makes it the parent, because after that its placement would count for
    // the child as well.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool moves;
    } cases[] = {
        {"own position",
         [&] {
             t.SetLocalPosition({1.f, 0.f, 0.f});
         },
         true},
        {"the same position again",
         [&] {
             t.SetLocalPosition({1.f, 0.f, 0.f});
         },
         false},
        {"parent's rotation",
         [&] {
             root.transform().SetEulerAngles({0.f, 90.f, 0.f});
         },
         true},
        {"parent's scale", [&] { root.transform().SetLocalScale(glm::vec3(2.f)); }, true},
        {"world position",
         [&] {
             t.SetPosition({3.f, 0.f, 0.f});
         },
         true},
        {"another root",
         [&] {
             other.transform().SetLocalPosition({5.f, 0.f, 0.f});
         },
         false},
        {"a new parent", [&] { t.SetParent(&other.transform(), false); }, true},
        {"reading", [&] { (void)t.position(); }, false},
    };
    for (const auto& c : cases) {
        const uint64_t before = t.poseVersion();
        c.apply();
        EXPECT_EQ(t.poseVersion() != before, c.moves) << c.change;
    }
}
