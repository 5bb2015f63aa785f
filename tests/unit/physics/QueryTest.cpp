/*
 * Checks raycasts, sphere casts, overlap tests, layer masks and contact calls of the physics world
 * in small scenes whose positions are known. QueryTest::SetUp lines up a trigger box, a wall and a
 * character on the z axis, and its tests query that line through world(), so the expected
 * distances follow from those positions and sizes. The last two tests build their own objects: one
 * gives a single body two colliders, the other destroys objects and then a whole scene. Results
 * are mostly compared by object name, taken from hits or from the log that Recorder writes.
 */
#include "PhysicsTestScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"

namespace physics_test {

class QueryTest : public PhysicsTest {
  protected:
    // The base set-up runs first because it names the layers that GetMask looks up in the tests.
    // The trigger then fills z 2 to 4, the wall 5.5 to 6.5, and the capsule starts at 8.5. The
    // closing step lets the world take in these poses before a test casts; nothing touches, so the
    // log is still empty afterwards.
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +z: a trigger box, a wall, a character.
        Place("Detector", TestLayer::Detector, 3.f)
            .AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 2.f, 2.f}, .isTrigger = true});
        Place("Wall", TestLayer::Environment, 6.f)
            .AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 2.f, 1.f}});
        GameObject& ch = Place("Character", TestLayer::Character, 9.f);
        Floating(ch);
        ch.AddComponent<CapsuleCollider>();
        Steps(1);
    }
    // x and y stay 0, so a ray along z meets the objects head-on. The layer is set before the
    // caller adds a collider to the returned object.
    GameObject& Place(const std::string& name, int layer, float z) {
        GameObject& o = Make(name, {0.f, 0.f, z});
        o.layer = layer;
        return o;
    }
    // A miss becomes "none", which no object here is called, so one string comparison covers hits
    // and misses alike.
    static std::string NameOf(const std::optional<RaycastHit>& hit) {
        return hit ? hit->collider->gameObject().name.str() : "none";
    }
};

TEST_F(QueryTest, CastsFilterByLayerAndSeeTriggersWhenAsked) {
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        const char* expected;
        float distance;  // of the hit, for the ray
    };
    const uint32_t all = LayerMask::kEverything;
    // With a limit of 5 the ray ends before the wall face at 5.5. An unregistered layer name must
    // select none of the three objects, rather than fall back to everything. The distance in the
    // "none" rows is never read.
    const std::vector<Case> cases = {
        {all, QueryTriggers::Collide, 100.f, "Detector", 2.f},
        {all, QueryTriggers::Ignore, 100.f, "Wall", 5.5f},
        {LayerMask::GetMask("Character"), QueryTriggers::Collide, 100.f, "Character", 8.5f},
        {LayerMask::GetMask("Environment", "Character"), QueryTriggers::Collide, 100.f, "Wall", 5.5f},
        {LayerMask::GetMask("Detector"), QueryTriggers::Ignore, 100.f, "none", 0.f},
        {LayerMask::GetMask("Environment"), QueryTriggers::Collide, 5.f, "none", 0.f},
        {LayerMask::GetMask("NoSuchLayer"), QueryTriggers::Collide, 100.f, "none", 0.f},
    };
    // If the direction's length leaked into the result, the wall would be reported at 2.75 instead
    // of 5.5.
    const glm::vec3 origin(0.f), forward(0.f, 0.f, 2.f);  // not unit length on purpose
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto ray = world().Raycast(origin, forward, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(NameOf(ray), c.expected);
        // A miss where a hit was expected has already failed on the name, so the guard only
        // prevents reading an empty optional.
        if (ray) {
            EXPECT_NEAR(ray->distance, c.distance, 1e-3f);
            // The ray starts at z 0 and runs along +z, so the z of the hit point equals the
            // distance. The normal points back at the origin, hence -1.
            EXPECT_NEAR(ray->point.z, c.distance, 1e-3f);
            EXPECT_NEAR(ray->normal.z, -1.f, 1e-3f);
        }
        // The sphere touches each target 0.5 earlier than the ray.
        const auto sweep = world().SphereCast(origin, 0.5f, forward, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(NameOf(sweep), c.expected);
        if (sweep) {
            EXPECT_NEAR(sweep->distance, c.distance - 0.5f, 2e-2f);
        }
    }
}

TEST_F(QueryTest, AllHitsFormsFillTheCallersVectorNearestFirst) {
    std::vector<RaycastHit> hits(5);  // stale content is replaced
    EXPECT_EQ(world().RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 100.f, LayerMask::kEverything, hits), 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Detector");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Wall");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Character");
    // Without the trigger, the wall and the character remain. The same vector is passed again, so
    // the count also shows that earlier hits are not added to.
    EXPECT_EQ(world().RaycastAll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 100.f, LayerMask::kEverything, hits,
                                 QueryTriggers::Ignore),
              2);
    // From inside the wall: the wall is not hit, what lies beyond is.
    EXPECT_EQ(world().RaycastAll({0.f, 0.f, 6.f}, {0.f, 0.f, 1.f}, 100.f, LayerMask::kEverything, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Character");
    // A sphere of radius 0.3 at z 6 spans 5.7 to 6.3 and so starts wholly inside the wall. The
    // sweep must skip that starting overlap just as the ray does.
    EXPECT_EQ(NameOf(world().SphereCast({0.f, 0.f, 6.f}, 0.3f, {0.f, 0.f, 1.f})), "Character");
    EXPECT_EQ(
        world().SphereCastAll({0.f, 0.f, 6.f}, 0.3f, {0.f, 0.f, 1.f}, 100.f, LayerMask::kEverything, hits),
        1);
    // Straight down onto the wall from above, as the spawn checks cast.
    EXPECT_EQ(
        world().SphereCastAll({0.f, 10.f, 6.f}, 0.5f, {0.f, -1.f, 0.f}, 10.f, LayerMask::kEverything, hits),
        1);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Wall");
    // The wall is 2 high, so its top is at y 1. The sphere's centre stops 0.5 above it, at 1.5,
    // after travelling 10 - 1.5 = 8.5.
    EXPECT_NEAR(hits[0].distance, 8.5f, 2e-2f);
}

TEST_F(QueryTest, OverlapSphereListsTouchingCollidersByCreationOrder) {
    std::vector<Collider*> found;
    // The sphere spans z 3.3 to 5.7 and reaches both the trigger, which ends at 4, and the wall,
    // which begins at 5.5. SetUp makes the trigger first, so it is listed first. With radius 0.2
    // the span is 4.3 to 4.7, inside the gap, and nothing is found.
    EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 4.5f}, 1.2f, LayerMask::kEverything, found), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name, "Detector");
    EXPECT_EQ(found[1]->gameObject().name, "Wall");
    EXPECT_EQ(
        world().OverlapSphere({0.f, 0.f, 4.5f}, 1.2f, LayerMask::kEverything, found, QueryTriggers::Ignore),
        1);
    EXPECT_EQ(world().OverlapSphere({0.f, 0.f, 4.5f}, 0.2f, LayerMask::kEverything, found), 0);
}

// A pose set through the Transform reaches casts only after SyncTransforms or a step. Switching a
// collider off and RigidBody::SetPosition take effect at once, which is why no step stands before
// those casts.
TEST_F(QueryTest, CastsFollowMovedAndSwitchedOffColliders) {
    GameObject& wall = *scene.Find("Wall");
    wall.transform().SetPosition({0.f, 0.f, 1.f});
    EXPECT_EQ(NameOf(world().Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})), "Detector");  // until the next step
    world().SyncTransforms();
    EXPECT_EQ(NameOf(world().Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})), "Wall");
    // At z 1.5 the wall's near face is at 1.0, the distance expected after the step.
    wall.transform().SetPosition({0.f, 0.f, 1.5f});
    Steps(1);
    EXPECT_NEAR(world().Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})->distance, 1.f, 1e-3f);
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(NameOf(world().Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})), "Detector");
    // The capsule now begins at z 0.5, ahead of the trigger at 2. The wall, also in front of the
    // trigger, must be off by now or it could compete for the hit.
    scene.Find("Character")->GetComponent<RigidBody>()->SetPosition({0.f, 0.f, 1.f});
    EXPECT_EQ(NameOf(world().Raycast({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f})), "Character");
}

TEST_F(QueryTest, LayerNamesAndMatrix) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Collectible"), 9);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    // A mask has one bit per layer number: layers 1 and 4 give 2 + 16 = 18.
    EXPECT_EQ(LayerMask::GetMask("Environment", "GridCell"),
              (1u << TestLayer::Environment) | (1u << TestLayer::GridCell));
    // Layers that do not touch: a body passes through the detector without a call.
    Layers::IgnoreLayerCollision(TestLayer::Character, TestLayer::Detector);
    // The pair is read in the opposite order from how it was set, since ignoring works both ways.
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(TestLayer::Detector, TestLayer::Character));
    RigidBody& body = *scene.Find("Character")->GetComponent<RigidBody>();
    body.SetPosition({0.f, 0.f, 3.f});
    Steps(3);
    // The message is evaluated only on failure, when the log has an entry, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(log.empty()) << log.front();
    // The body already sits inside the trigger. Allowing the pair again must report the entry on
    // the next step, although nothing has moved.
    Layers::IgnoreLayerCollision(TestLayer::Character, TestLayer::Detector, false);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Detector enter Character", "Character enter Detector"}));
}

}  // namespace physics_test

namespace physics_test {

// Hits and contacts must name the child that owns the collider, while attachedRigidBody leads from
// either child to the one body on the root.
TEST_F(PhysicsTest, EachColliderOfABodyAnswersForItself) {
    // One body, two solid parts on different layers and at different places.
    GameObject& root = Make("Root", {0.f, 0.f, 0.f});
    RigidBody& body = Floating(root);
    GameObject& head = Make("Head", {0.f, 0.f, 3.f}, &root.transform());
    head.layer = TestLayer::Character;
    head.AddComponent<SphereCollider>();
    GameObject& tail = Make("Tail", {0.f, 0.f, -3.f}, &root.transform());
    tail.layer = TestLayer::Environment;
    tail.AddComponent<BoxCollider>();
    Steps(1);

    struct Case {
        uint32_t mask;
        glm::vec3 origin;
        const char* expected;
    };
    // From z 10 the head is met first, so the Environment row passes only if the ray filters each
    // collider by its own layer and goes on to the tail. The last row checks the same from the
    // other side.
    const std::vector<Case> cases = {
        {LayerMask::kEverything, {0.f, 0.f, 10.f}, "Head"},
        {LayerMask::GetMask("Environment"), {0.f, 0.f, 10.f}, "Tail"},
        {LayerMask::GetMask("Character"), {0.f, 0.f, -10.f}, "Head"},
    };
    for (const Case& c : cases) {
        const glm::vec3 toward = -c.origin;
        auto ray = world().Raycast(c.origin, toward, 100.f, c.mask);
        ASSERT_TRUE(ray.has_value()) << c.expected;
        EXPECT_EQ(ray->collider->gameObject().name, c.expected);
        auto sweep = world().SphereCast(c.origin, 0.2f, toward, 100.f, c.mask);
        ASSERT_TRUE(sweep.has_value()) << c.expected;
        EXPECT_EQ(sweep->collider->gameObject().name, c.expected);
    }
    for (auto* c : {head.GetComponent<Collider>(), tail.GetComponent<Collider>()})
        EXPECT_EQ(c->attachedRigidBody(), &body);

    // A wall ahead of the tail: the contact names the tail, and the body's root hears of it too.
    Make("Wall", {0.f, 0.f, -5.f}).AddComponent<BoxCollider>(BoxColliderDef{.size = {4.f, 4.f, 1.f}});
    // The speed is set again before each step so that the body keeps heading for the wall. The
    // loop ends at the first contact; if 40 steps bring none, the empty log fails the comparison
    // below.
    for (int i = 0; i < 40 && log.empty(); ++i) {
        body.SetVelocity({0.f, 0.f, -4.f});
        Steps(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Tail hit Wall", "Root hit Wall", "Wall hit Tail"}));
}

// The scene is held by pointer so that the test can end its life midway, with a body and colliders
// still in it.
TEST_F(PhysicsTest, DestroyingObjectsAndTheSceneLeavesNothingBehind) {
    auto scene2 = std::make_unique<Scene>();
    std::vector<std::string> calls;
    GameObject& early = scene2->CreateObject("Early");
    early.AddComponent<SphereCollider>(SphereColliderDef{.isTrigger = true});
    GameObject& mover = scene2->CreateObject("Mover");
    mover.AddComponent<Recorder>(calls);
    mover.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
    GameObject& part = scene2->CreateObject("Part", &mover.transform());
    part.AddComponent<CapsuleCollider>();
    scene2->Tick(0.02);
    // Mover has no collider of its own; it hears of the contact made by its child Part. Early has
    // no Recorder, so there is one entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"Mover enter Early"}));
    // Destroying the body's object mid-game takes its parts along; the world keeps going.
    scene2->Destroy(mover);
    scene2->Tick(0.02);
    scene2->Tick(0.02);
    // The body and Part's capsule are gone, and Early's sphere is the one collider left.
    EXPECT_EQ(PhysicsWorld::Of(*scene2).bodyCount(), 0);
    EXPECT_EQ(PhysicsWorld::Of(*scene2).colliderCount(), 1);
    GameObject& late = scene2->CreateObject("Late");
    late.AddComponent<RigidBody>();
    late.AddComponent<BoxCollider>();
    scene2->Tick(0.02);
    scene2.reset();
    // A new scene (often at the same address) starts without a world.
    Scene again;
    EXPECT_EQ(PhysicsWorld::Find(again), nullptr);
}

}  // namespace physics_test
