/*
 * Drives rigid bodies through fixed physics steps and compares the resulting velocities, positions
 * and rotations with values worked out by hand. Velocities, impulses, locks and moves go in
 * through the body, while parented colliders are turned or moved through their transforms. Results
 * are read back from the body, the transform, the contact log or a downward ray. Moves asked of a
 * body show in its transform only after a step, so the order of request, step and check matters.
 * Some tests build a local scene for each case, so that nothing carries over between cases.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace physics_test {

TEST_F(PhysicsTest, VelocitySetEachStepMovesTheBodyByVelocityTimesStep) {
    // Expected movement is given per step of 0.02 s: a speed of 3 on x becomes 0.06, which over
    // the 50 steps below adds up to 3 units, from x = 1 to x = 4.
    struct Case {
        glm::vec3 velocity;
        RigidBodyConstraints locks;
        glm::vec3 expectedPerStep;
    };
    const std::vector<Case> cases = {
        {{3.f, 0.f, 0.f}, RigidBodyConstraints::None, {0.06f, 0.f, 0.f}},
        {{-1.f, 0.f, 2.5f}, RigidBodyConstraints::None, {-0.02f, 0.f, 0.05f}},
        // A locked axis ignores its share of the velocity.
        {{1.f, 4.f, 1.f}, RigidBodyConstraints::FreezePositionY, {0.02f, 0.f, 0.02f}},
        {{1.f, 1.f, 1.f}, RigidBodyConstraints::FreezeAll, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        Scene local;
        GameObject& o = local.CreateObject("Mover");
        o.transform().SetPosition({1.f, 0.5f, -2.f});
        RigidBody& body =
            o.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false, .constraints = c.locks});
        o.AddComponent<CapsuleCollider>();
        // One physics step every 0.02 s of 1/60 s frames: 50 steps in 60 frames.
        struct Driver : Component {
            // Must be set before the first tick, since FixedUpdate dereferences it without a
            // check.
            RigidBody* body;
            glm::vec3 v;
            void FixedUpdate() override { body->SetVelocity(v); }
        };
        auto& driver = o.AddComponent<Driver>();
        driver.body = &body;
        driver.v = c.velocity;
        for (int frame = 0; frame < 60; ++frame) local.Tick(1.0 / 60.0);
        // The expected offset is scaled by 50, so with another step count the position checks
        // below would mean nothing; the assert ends the test here instead.
        ASSERT_EQ(local.stepCount(), 50);
        const glm::vec3 expected = glm::vec3(1.f, 0.5f, -2.f) + c.expectedPerStep * 50.f;
        const glm::vec3 got = o.transform().position();
        EXPECT_NEAR(got.x, expected.x, 1e-4f);
        EXPECT_NEAR(got.y, expected.y, 1e-4f);
        EXPECT_NEAR(got.z, expected.z, 1e-4f);
        // No tolerance here: however much rounding the 50 steps add up, body and transform must
        // hold the very same position.
        EXPECT_EQ(body.position(), got);
    }
}

TEST_F(PhysicsTest, DragSlowsEachBodyByItsOwnShareOfEveryStep) {
    // Bodies of different drags step together: each keeps (1 - drag) to the power of the step, step after
    // step.
    struct Case {
        float drag, angularDrag;
    };
    // The first and last rows are equal, so two bodies with the same drag must behave alike
    // although others sit between them. The zero row must keep its velocity, as 1 to any power is
    // 1.
    const Case cases[] = {{0.5f, 0.05f}, {0.1f, 0.3f}, {0.f, 0.f}, {0.5f, 0.05f}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        // Ten units between neighbours keep the spheres apart, so no contact disturbs the
        // velocities.
        GameObject& o = Make("Body", {10.f * static_cast<float>(bodies.size()), 0.f, 0.f});
        o.AddComponent<SphereCollider>();
        RigidBody& body = Floating(o);
        body.SetDrag(c.drag, c.angularDrag);
        body.SetVelocity({2.f, 0.f, 1.f});
        body.SetAngularVelocity({0.f, 3.f, 0.f});
        bodies.push_back(&body);
    }
    Steps(1);  // the velocities are handed over at the first step
    std::vector<glm::vec3> v, w;
    for (RigidBody* b : bodies) {
        v.push_back(b->velocity());
        w.push_back(b->angularVelocity());
    }
    Steps(10);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        for (int step = 0; step < 10; ++step) {
            // Multiplied step by step because the comparison below is exact, and one power for all
            // ten steps could round differently. With drag 0.5 a step of 0.02 s keeps about 0.986
            // of the velocity, and ten steps keep about 0.871.
            v[i] *= std::pow(1.f - cases[i].drag, Time::fixedDeltaTime);
            w[i] *= std::pow(1.f - cases[i].angularDrag, Time::fixedDeltaTime);
        }
        EXPECT_EQ(bodies[i]->velocity(), v[i]);
        EXPECT_EQ(bodies[i]->angularVelocity(), w[i]);
    }
}

TEST_F(PhysicsTest, ImpulseAtAPointPushesAndSpinsAPiece) {
    GameObject& piece = Make("Piece", {0.f, 0.f, 0.f});
    RigidBody& body =
        piece.AddComponent<RigidBody>(RigidBodyDef{.mass = 2.f, .useGravity = false, .angularDrag = 0.f});
    piece.AddComponent<BoxCollider>(BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    Steps(1);
    // Sideways at a point ahead of the centre: it flies sideways and turns about the vertical axis.
    body.AddForceAtPosition({3.f, 0.f, 0.f}, {0.f, 0.f, 0.2f}, ForceMode::Impulse);
    // An impulse of 3 on a mass of 2 gives a speed of 1.5, readable at once without another step.
    EXPECT_NEAR(body.velocity().x, 1.5f, 1e-5f);
    const glm::vec3 w = body.angularVelocity();
    // The offset crossed with the impulse is (0, 0, 0.2) x (3, 0, 0) = (0, 0.6, 0), so only the y
    // spin may change. Its size also depends on the box's inertia, hence a lower bound instead of
    // a value.
    EXPECT_GT(std::fabs(w.y), 0.1f);
    EXPECT_NEAR(w.x, 0.f, 1e-5f);
    EXPECT_NEAR(w.z, 0.f, 1e-5f);
    Steps(10);
    EXPECT_NEAR(piece.transform().position().x, 1.5f * 0.2f, 1e-3f);
    EXPECT_GT(std::fabs(piece.transform().eulerAngles().y), 1.f);
}

TEST_F(PhysicsTest, LocksKeepABodyUprightOnTheGroundPlane) {
    GameObject& ground = Make("Ground", {0.f, -0.5f, 0.f});
    ground.AddComponent<BoxCollider>(BoxColliderDef{.size = {40.f, 1.f, 40.f}});
    GameObject& o = Make("Walker", {0.f, 1.f, 0.f});
    RigidBody& body = o.AddComponent<RigidBody>(RigidBodyDef{
        .constraints = RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotationX |
                       RigidBodyConstraints::FreezeRotationZ});
    o.AddComponent<CapsuleCollider>();
    // A bump that would tip and lift a free body.
    GameObject& bump = Make("Bump", {0.3f, 0.2f, 2.f});
    bump.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.6f});
    // Measured from the walker's origin the push acts at (0, 0.8, 0.3), which gives a turning
    // share of (-0.9, 1.5, -4). The x and z parts would tip it and are locked; the y part is free
    // and feeds the spin checked at the end.
    body.AddForceAtPosition({5.f, 3.f, 0.f}, {0.f, 1.8f, 0.3f}, ForceMode::Impulse);
    for (int i = 0; i < 100; ++i) {
        // Adds to the current velocity instead of replacing it, so the sideways speed from the
        // impulse survives while the walker is pushed harder and harder towards the bump at z = 2.
        body.SetVelocity(body.velocity() + glm::vec3(0.f, 0.f, 0.2f));
        Steps(1);
        ASSERT_FLOAT_EQ(o.transform().position().y, 1.f) << "step " << i;
        const glm::vec3 up = o.transform().up();
        // The y part of the up vector is the cosine of the tilt, so this bound allows less than
        // one degree.
        ASSERT_NEAR(up.y, 1.f, 1e-4f) << "step " << i;
    }
    EXPECT_GT(glm::length(body.angularVelocity()), 0.f);  // it still turns about the vertical axis
    EXPECT_NE(o.transform().position().x, 0.f);
}

TEST_F(PhysicsTest, TransformTeleportReachesASleepingBodyAndItsContacts) {
    Make("Zone", {10.f, 0.f, 0.f})
        .AddComponent<SphereCollider>(SphereColliderDef{.radius = 1.f, .isTrigger = true});
    GameObject& o = Make("Sleeper", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(o);
    o.AddComponent<SphereCollider>();
    Steps(150);  // three seconds at rest
    // Without this the move could reach a body that is still awake, and the test would pass
    // without covering the sleeping case.
    ASSERT_TRUE(body.IsSleeping());
    o.transform().SetPosition({10.f, 0.f, 0.5f});
    // One step has to be enough: the new centre is 0.5 from the zone's centre, well within its
    // radius of 1.
    EXPECT_EQ(StepsUntilLogged(1), 1);
    EXPECT_EQ(body.position(), glm::vec3(10.f, 0.f, 0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Sleeper", "Sleeper enter Zone"}));
}

TEST_F(PhysicsTest, MovePositionAndRotationArriveAfterOneStep) {
    for (bool kinematic : {false, true}) {
        Scene local;
        GameObject& o = local.CreateObject("Mover");
        RigidBody& body =
            o.AddComponent<RigidBody>(RigidBodyDef{.isKinematic = kinematic, .useGravity = false});
        o.AddComponent<SphereCollider>();
        const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
        body.MovePosition({2.f, 0.f, 3.f});
        body.MoveRotation(turn);
        EXPECT_EQ(o.transform().position(), glm::vec3(0.f));  // nothing before the step
        // Exactly one step long, so both requests must be met in full by it, for the dynamic body
        // as well as the kinematic one.
        local.Tick(0.02);
        EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(2.f, 0.f, 3.f)), 0.f, 1e-5f);
        // Forward is +z before the move, and 90 degrees about y carry it to +x; a dot product of 1
        // means the whole turn arrived.
        EXPECT_NEAR(glm::dot(o.transform().forward(), glm::vec3(1.f, 0.f, 0.f)), 1.f, 1e-5f);
    }
}

TEST_F(PhysicsTest, ModelParentedUnderABodyJoinsItAndReportsToItsRoot) {
    // The enemy layout: root with the body, a pivot child, the level model below it with its capsule.
    GameObject& pool = Make("Pool", {50.f, 0.f, 0.f});
    GameObject& model = Make("Model", {50.f, 0.f, 0.f}, &pool.transform());
    model.tag = "Enemy";
    model.AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.5f, .height = 2.f});
    GameObject& root = Make("Root", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(root);
    GameObject& pivot = Make("Pivot", {0.f, 0.f, 0.f}, &root.transform());
    Steps(1);
    ASSERT_EQ(model.GetComponent<CapsuleCollider>()->attachedRigidBody(), nullptr);

    model.transform().SetParent(&pivot.transform(), false);
    // Puts the model right on the pivot, whatever local offset the change of parent left it with.
    model.transform().SetLocalPosition(glm::vec3(0.f));
    Make("Wall", {0.f, 0.f, 2.f}).AddComponent<BoxCollider>(BoxColliderDef{.size = {4.f, 4.f, 1.f}});
    // The wall's near face is at z = 1.5 and the capsule's radius is 0.5, so they meet once the
    // root has moved 1 unit. At 0.06 a step that takes 17 steps; 30 is only a limit for the case
    // where no contact comes.
    for (int i = 0; i < 30 && log.empty(); ++i) {
        body.SetVelocity({0.f, 0.f, 3.f});
        Steps(1);
    }
    EXPECT_EQ(model.GetComponent<CapsuleCollider>()->attachedRigidBody(), &body);
    // The collider's object and the body's object are both told, but the wall is told once, and
    // about the collider's object, not the root.
    EXPECT_EQ(log, (std::vector<std::string>{"Model hit Wall", "Root hit Wall", "Wall hit Model"}));
    // Back in the pool it is static again and stays behind.
    model.transform().SetParent(&pool.transform(), true);
    Steps(1);
    EXPECT_EQ(model.GetComponent<CapsuleCollider>()->attachedRigidBody(), nullptr);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, TurningAModelOnItsBodyMovesItsColliderAndKeepsItsContacts) {
    GameObject& root = Make("Root", {0.f, 0.f, 0.f});
    Floating(root);
    GameObject& pivot = Make("Pivot", {0.f, 0.f, 0.f}, &root.transform());
    GameObject& model = Make("Model", {0.f, 0.f, 2.f}, &pivot.transform());
    model.AddComponent<SphereCollider>();
    // A big zone around everything, so that the model stays inside it while it swings round.
    Make("Zone", {0.f, 0.f, 0.f})
        .AddComponent<SphereCollider>(SphereColliderDef{.radius = 5.f, .isTrigger = true});
    Steps(1);
    const std::vector<std::string> entered = {"Model enter Zone", "Root enter Zone", "Zone enter Model"};
    ASSERT_EQ(log, entered);
    for (int i = 1; i <= 9; ++i) {
        // The angle is absolute, not added to the last one: 10, 20 and so on up to 90 degrees,
        // which carries the model from (0, 0, 2) to (2, 0, 0).
        pivot.transform().SetLocalRotation(glm::angleAxis(glm::radians(10.f * i), glm::vec3(0.f, 1.f, 0.f)));
        Steps(1);
    }
    EXPECT_EQ(log, entered);  // no exit and enter again while it turned
    // Triggers are left out because the ray starts outside the zone and would enter it at a height
    // of about 4.6, long before it reaches the model's top at 0.5.
    auto hit = world().Raycast({2.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, LayerMask::kEverything,
                               QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Model");
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, APartTurnedOnAMovingBodyIsFoundWhereItIs) {
    // The body's own moves leave its parts in place on it; a turn of a part between two moves still counts.
    GameObject& root = Make("Root", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(root);
    GameObject& pivot = Make("Pivot", {0.f, 0.f, 0.f}, &root.transform());
    Make("Model", {0.f, 0.f, 2.f}, &pivot.transform()).AddComponent<SphereCollider>();
    for (int i = 1; i <= 6; ++i) {
        body.SetVelocity({1.f, 0.f, 0.f});
        Steps(1);
        // Turned halfway, so that the body moves both before and after it: the three later steps
        // must carry the part along in its new place.
        if (i == 3)
            pivot.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
    }
    // Where the model stands now: two units along the turned pivot's forward, beside the moved root.
    const glm::vec3 model = root.transform().position() + glm::vec3(2.f, 0.f, 0.f);
    auto hit = world().Raycast(model + glm::vec3(0.f, 5.f, 0.f), {0.f, -1.f, 0.f}, 10.f,
                               LayerMask::kEverything, QueryTriggers::Ignore);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Model");
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    // Unturned, the model would now be at about (0.12, 0, 2), and with its radius of 0.5 this ray
    // would still hit it. A miss shows that the collider has left its old place.
    EXPECT_FALSE(
        world()
            .Raycast({0.f, 5.f, 2.f}, {0.f, -1.f, 0.f}, 10.f, LayerMask::kEverything, QueryTriggers::Ignore)
            .has_value());
}

}  // namespace physics_test
