/*
 * Checks which contact calls objects receive, in what order and at which step, for triggers and
 * solids. Colliders are brought together or apart by velocities, teleports or switches, the scene
 * is stepped, and the lines gathered from the contact callbacks are compared with the expected
 * text. In the logs spelled out here the side whose object was created first is reported first, so
 * changing the creation order changes the expected lines. Tests that compare several setups build
 * a fresh scene for each, because leftover contacts would blur the result.
 */
#include <functional>

#include "PhysicsTestScene.h"
#include "engine/core/Transform.h"

namespace physics_test {

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothObjectsAndTheCarryingBodyInOrder) {
    Make("Zone", {0.f, 0.f, 5.f})
        .AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 2.f, 2.f}, .isTrigger = true});
    GameObject& root = Make("Runner", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(root);
    GameObject& model = Make("Model", {0.f, 0.f, 0.f}, &root.transform());
    model.AddComponent<SphereCollider>();

    body.SetVelocity({0.f, 0.f, 10.f});  // 0.2 a step: in the zone from z = 3.5, out after z = 6.5
    // Sixty steps carry the sphere to z = 12, far beyond the zone, so both the enter and the exit
    // fall within the run.
    Steps(60);

    // The zone hears of one visitor, the object that holds the collider, while on the other side
    // the model is told first and then the body that carries it. Exit follows the same order as
    // enter.
    const std::vector<std::string> expected = {
        "Zone enter Model", "Model enter Zone", "Runner enter Zone",
        "Zone exit Model",  "Model exit Zone",  "Runner exit Zone",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTest, SwitchingOffDropsContactsWithoutExitAndSwitchingOnEntersAgain) {
    struct Case {
        const char* name;
        // Takes both the object and the collider so that one signature fits all the ways of
        // switching; each lambda uses only what it needs. The parent case relies on the zone
        // having been created under a holder.
        std::function<void(GameObject& zone, Collider& zoneCollider, bool on)> toggle;
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](GameObject&, Collider& c, bool on) { c.SetEnabled(on); }},
        {"object deactivated", [](GameObject& zone, Collider&, bool on) { zone.SetActive(on); }},
        {"parent deactivated",
         [](GameObject& zone, Collider&, bool on) { zone.transform().parent()->gameObject().SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        std::vector<std::string> calls;
        GameObject& holder = local.CreateObject("Holder");
        GameObject& zone = local.CreateObject("Zone", &holder.transform());
        zone.AddComponent<Recorder>(calls);
        Collider& zoneCollider =
            zone.AddComponent<SphereCollider>(SphereColliderDef{.radius = 2.f, .isTrigger = true});
        GameObject& visitor = local.CreateObject("Visitor");
        visitor.AddComponent<Recorder>(calls);
        visitor.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
        visitor.AddComponent<SphereCollider>();

        local.Tick(0.02);
        ASSERT_EQ(calls, (std::vector<std::string>{"Zone enter Visitor", "Visitor enter Zone"}));
        calls.clear();
        c.toggle(zone, zoneCollider, false);
        // Move the visitor out while the zone is off: still no exit.
        visitor.transform().SetPosition({0.f, 0.f, 20.f});
        for (int i = 0; i < 5; ++i) local.Tick(0.02);
        // The message is built only when the check fails, which means there is at least one entry
        // for front() to return.
        EXPECT_TRUE(calls.empty()) << calls.front();
        visitor.transform().SetPosition({0.f, 0.f, 0.f});
        // The visitor is back in place before the zone returns, so the overlap exists from the
        // first step on. Three steps follow, yet just one pair of enter calls may come.
        c.toggle(zone, zoneCollider, true);
        for (int i = 0; i < 3; ++i) local.Tick(0.02);
        EXPECT_EQ(calls, (std::vector<std::string>{"Zone enter Visitor", "Visitor enter Zone"}));
    }
}

TEST_F(PhysicsTest, SolidContactReportsItsBeginOnceAndNoEnd) {
    GameObject& wall = Make("Wall", {0.f, 0.f, 3.f});
    wall.AddComponent<BoxCollider>(BoxColliderDef{.size = {4.f, 4.f, 1.f}});
    GameObject& ball = Make("Ball", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(ball);
    ball.AddComponent<SphereCollider>();

    // Pressed against the wall for a second, then pulled away, then pushed back.
    for (int i = 0; i < 50; ++i) {
        body.SetVelocity({0.f, 0.f, 5.f});
        Steps(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Wall hit Ball", "Ball hit Wall"}));
    EXPECT_LT(ball.transform().position().z, 2.1f);  // stopped by the wall
    for (int i = 0; i < 20; ++i) {
        body.SetVelocity({0.f, 0.f, -5.f});
        Steps(1);
    }
    // Twenty steps back move the ball about 2 units away from the wall, and still no line is
    // added: for solids, parting is silent.
    EXPECT_EQ(log.size(), 2u);
    for (int i = 0; i < 30; ++i) {
        body.SetVelocity({0.f, 0.f, 5.f});
        Steps(1);
    }
    // The ball had truly left, so touching the wall again counts as a new contact and adds one
    // line for each side.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(PhysicsTest, StaticAndKinematicSolidsDoNotReportContacts) {
    // The ground fills y from -0.5 to 0.5, so the post and the rock both overlap it from the
    // start. None of the three is a dynamic body, and such pairs must stay silent.
    Make("Ground", {0.f, 0.f, 0.f}).AddComponent<BoxCollider>(BoxColliderDef{.size = {10.f, 1.f, 10.f}});
    GameObject& post = Make("Post", {0.f, 0.5f, 0.f});
    post.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
    post.AddComponent<CapsuleCollider>();
    Make("Rock", {0.f, 0.f, 0.f}).AddComponent<SphereCollider>();
    Steps(5);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PhysicsTest, HandlersMayDisableColliderOfAPendingContact) {
    // The first handler switches the eaten creature off: nobody else hears of that contact.
    struct Eater : Component {
        // Changes the scene while the contact is still being handed out, so delivery has to look
        // again at whether the other side is active before it calls it.
        void OnCollisionEnter(Collider& other) override { other.gameObject().SetActive(false); }
    };
    GameObject& hunter = Make("Hunter", {0.f, 0.f, 0.f});
    Floating(hunter);
    hunter.AddComponent<SphereCollider>();
    hunter.AddComponent<Eater>();
    // The centres are 0.8 apart and the two radii add up to 1, so the contact exists from the
    // first step. Without the switch-off, a line from the prey would follow the hunter's.
    GameObject& prey = Make("Prey", {0.f, 0.f, 0.8f});
    prey.AddComponent<SphereCollider>();
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Hunter hit Prey"}));
    EXPECT_FALSE(prey.activeSelf());
}

TEST_F(PhysicsTest, ContactOrderIsTheSameOnEveryRun) {
    // Builds the whole scene from nothing and appends to its own list, so two runs share no
    // objects and any difference comes from how contacts are ordered.
    auto run = [](std::vector<std::string>& out) {
        Scene s;
        for (int i = 0; i < 6; ++i) {
            GameObject& zone = s.CreateObject("Zone" + std::to_string(i));
            zone.transform().SetPosition({static_cast<float>(i) * 1.5f, 0.f, 4.f});
            zone.AddComponent<Recorder>(out);
            zone.AddComponent<BoxCollider>(BoxColliderDef{.size = {1.f, 1.f, 1.f}, .isTrigger = true});
        }
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 8; ++i) {
            GameObject& o = s.CreateObject("Body" + std::to_string(i));
            // Neighbours are 1 apart on x with a radius of 0.4 and sway together, so the bodies do
            // not touch each other. The staggered z starts and slightly different speeds spread
            // their arrival at the zones.
            o.transform().SetPosition({static_cast<float>(i), 0.f, static_cast<float>(i % 3) * -0.7f});
            o.AddComponent<Recorder>(out);
            bodies.push_back(&o.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false}));
            o.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.4f});
        }
        // Enough steps for the latest body to pass through: body 2 starts at z = -1.4, moves at
        // 4.2 and ends at 5.32, while it is clear of the zones from 4.9 on.
        for (int step = 0; step < 80; ++step) {
            for (size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->SetVelocity(
                    {step % 20 < 10 ? 0.5f : -0.5f, 0.f, 4.f + static_cast<float>(i) * 0.1f});
            s.Tick(0.02);
        }
    };
    std::vector<std::string> first, second;
    run(first);
    run(second);
    // Two empty or nearly empty lists would also be equal, so the run must first prove that it
    // produced a fair number of calls.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, IgnoredLayerPairsMakeNoContacts) {
    Layers::IgnoreLayerCollision(TestLayer::Collectible, TestLayer::Collectible);
    for (int i = 0; i < 2; ++i) {
        // Half a unit apart, the creatures overlap in each combination of their colliders: even
        // the small solids reach 0.3 + 0.3 = 0.6. Only the layer rule can keep the log empty.
        GameObject& o = Make("Creature" + std::to_string(i), {static_cast<float>(i) * 0.5f, 0.f, 0.f});
        o.layer = TestLayer::Collectible;
        Floating(o);
        o.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.8f, .isTrigger = true});
        o.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.3f});
    }
    Steps(3);
    EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, RestingContactsLastWhileBothSleep) {
    // The ground's top is at y = 0, and the creature's trigger reaches down to 0.5 - 0.8 = -0.3,
    // so they overlap without any solid contact.
    Make("Ground", {0.f, -0.5f, 0.f}).AddComponent<BoxCollider>(BoxColliderDef{.size = {20.f, 1.f, 20.f}});
    GameObject& creature = Make("Creature", {0.f, 0.5f, 0.f});
    RigidBody& body = Floating(creature);
    creature.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.8f, .isTrigger = true});
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    // A pair that falls asleep must be neither dropped with an exit nor entered a second time, so
    // the four seconds leave just the first two lines.
    EXPECT_EQ(log, (std::vector<std::string>{"Ground enter Creature", "Creature enter Ground"}));
    // Woken and moved away, it leaves.
    body.SetVelocity({0.f, 5.f, 0.f});
    Steps(20);
    // The trigger has to rise 0.3 to clear the ground and gains 0.1 a step, so twenty steps are
    // plenty; the two new lines are the exits of both sides.
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, TriggerOverlapOfSimpleShapesIsExactAtTheBoundary) {
    // A capsule of radius 0.5 and height 2 (core from -0.5 to 0.5 along its axis) at the origin, and a
    // trigger: a sphere of radius 0.5, or a box of edge 2 turned about the vertical axis.
    struct Case {
        // Axis the capsule lies along: 0 is x and 1 is y. An upright capsule turned by 90 degrees
        // about z must give the same results as direction 0.
        int direction;
        float turnZ;  // degrees the capsule's body is turned about z
        bool box;
        float boxYaw;
        glm::vec3 zone;
        bool touching;
    };
    // Rows come in pairs, just inside and just outside the limit. Near the rounded end, (0.7, 1.2)
    // is 0.99 from the core's end at (0, 0.5) and touches, while (0.72, 1.22) is 1.02 away and
    // does not, as the radii add up to 1. A box turned by 45 degrees reaches 1.414 with its edge,
    // plus 0.5 for the capsule: 1.9 touches, 1.93 does not.
    const std::vector<Case> cases = {
        {1, 0.f, false, 0.f, {0.99f, 0.f, 0.f}, true},  {1, 0.f, false, 0.f, {1.01f, 0.f, 0.f}, false},
        {1, 0.f, false, 0.f, {0.f, 1.49f, 0.f}, true},  {1, 0.f, false, 0.f, {0.f, 1.51f, 0.f}, false},
        {1, 0.f, false, 0.f, {0.7f, 1.2f, 0.f}, true},  {1, 0.f, false, 0.f, {0.72f, 1.22f, 0.f}, false},
        {0, 0.f, false, 0.f, {1.49f, 0.f, 0.f}, true},  {0, 0.f, false, 0.f, {0.f, 1.01f, 0.f}, false},
        {1, 90.f, false, 0.f, {1.49f, 0.f, 0.f}, true}, {1, 90.f, false, 0.f, {0.f, 1.01f, 0.f}, false},
        {1, 0.f, true, 0.f, {1.49f, 0.f, 0.f}, true},   {1, 0.f, true, 0.f, {1.51f, 0.f, 0.f}, false},
        {1, 0.f, true, 0.f, {0.f, 1.99f, 0.f}, true},   {1, 0.f, true, 0.f, {0.f, 2.01f, 0.f}, false},
        {1, 0.f, true, 45.f, {1.9f, 0.f, 0.f}, true},   {1, 0.f, true, 45.f, {1.93f, 0.f, 0.f}, false},
        {0, 0.f, true, 0.f, {0.3f, 1.49f, 0.f}, true},  {0, 0.f, true, 0.f, {0.3f, 1.51f, 0.f}, false},
        {0, 0.f, true, 0.f, {1.99f, 0.f, 0.f}, true},   {0, 0.f, true, 0.f, {2.01f, 0.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.box ? "box" : "sphere") << " direction " << c.direction
                                        << " turn " << c.turnZ << " at " << c.zone.x << "," << c.zone.y);
        Scene local;
        std::vector<std::string> calls;
        GameObject& zone = local.CreateObject("Zone");
        zone.transform().SetPosition(c.zone);
        zone.transform().SetEulerAngles({0.f, c.boxYaw, 0.f});
        zone.AddComponent<Recorder>(calls);
        if (c.box)
            zone.AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 2.f, 2.f}, .isTrigger = true});
        else
            zone.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
        GameObject& o = local.CreateObject("Capsule");
        o.transform().SetEulerAngles({0.f, 0.f, c.turnZ});
        o.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
        o.AddComponent<CapsuleCollider>(
            CapsuleColliderDef{.radius = 0.5f, .height = 2.f, .direction = c.direction});
        local.Tick(0.02);
        // One step is enough to report an overlap present from the start, so any line means
        // touching and an empty list means apart.
        EXPECT_EQ(!calls.empty(), c.touching);
    }
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, PartMovedOnASleepingBodyStillMeetsWhatItReaches) {
    Make("Zone", {3.f, 0.f, 0.f})
        .AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
    GameObject& root = Make("Root", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(root);
    GameObject& arm = Make("Arm", {0.f, 0.f, 0.f}, &root.transform());
    arm.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f});
    Steps(150);
    ASSERT_TRUE(body.IsSleeping());
    // Only the child moves; the root's transform and the sleeping body stay as they are. The arm's
    // centre ends 0.5 from the zone's, where the radii allow 1, while before it was 3 away.
    arm.transform().SetLocalPosition(glm::vec3(2.5f, 0.f, 0.f));
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Arm", "Arm enter Zone", "Root enter Zone"}));
}

}  // namespace physics_test

namespace physics_test {

// The broadphase keeps some room around each object, so pairs exist well before their shapes meet: calls
// still come at the step where the shapes touch and part, for a carried trigger and for a solid.
TEST_F(PhysicsTest, ContactsComeWhenTheShapesMeetNotWhenTheirRoomsDo) {
    struct Case {
        bool trigger;
        int enterStep, exitStep;  // 0: no exit call
    };
    // At 1 unit/s a sphere of radius 0.5 starting at x 0 reaches the box's face at x 1.51 in step 51 and
    // leaves its far face at x 2.51 in step 151; a step finds what the step before it brought together.
    for (const Case c : {Case{true, 52, 152}, Case{false, 52, 0}}) {
        SCOPED_TRACE(c.trigger ? "trigger" : "solid");
        Scene local;
        std::vector<std::string> calls;
        GameObject& box = local.CreateObject("Box");
        // The odd 0.01 puts the moment of touching at x = 1.01, midway between the positions after
        // steps 50 and 51 (1.00 and 1.02), so rounding cannot shift the result by a step.
        box.transform().SetPosition({2.01f, 0.f, 0.f});
        box.AddComponent<Recorder>(calls);
        box.AddComponent<BoxCollider>(BoxColliderDef{.size = {1.f, 1.f, 1.f}, .isTrigger = c.trigger});
        GameObject& mover = local.CreateObject("Mover");
        mover.AddComponent<Recorder>(calls);
        auto& body = mover.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
        // The collider sits on a child while the recorder is on the mover, so the mover's lines
        // come through the body that carries the part.
        GameObject& part = local.CreateObject("Part", &mover.transform());
        part.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = c.trigger});
        int entered = 0, exited = 0;
        // The solid case ends at its first hit, as the box would block the way and no exit is
        // expected. The trigger case runs on past step 152 to see the exit.
        for (int step = 1; step <= 170 && (c.trigger || !entered); ++step) {
            body.SetVelocity({1.f, 0.f, 0.f});
            local.Tick(0.02);
            // The list is never cleared, so old lines are read again each step; the zero checks
            // keep the first step at which each kind of call appeared.
            for (const std::string& call : calls) {
                if (!entered &&
                    (call.find(" enter ") != std::string::npos || call.find(" hit ") != std::string::npos))
                    entered = step;
                if (!exited && call.find(" exit ") != std::string::npos) exited = step;
            }
        }
        EXPECT_EQ(entered, c.enterStep);
        EXPECT_EQ(exited, c.exitStep);
    }
}

}  // namespace physics_test
