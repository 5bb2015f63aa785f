// One 50 Hz physics step of a full arena: 30 characters moving, 1600 small creatures resting, the grid cells,
// the user's detector box, and 30 ray casts and 30 sphere casts a step. Reports the cost per step and the
// heap allocations a steady step makes (counted by the replaced global operator new).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CountingNew.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// The arena's layers, named as the game names them.
struct Layer {
    static constexpr int Environment = 1;
    static constexpr int Character = 2;
    static constexpr int Detector = 3;
    static constexpr int GridCell = 4;
    static constexpr int Collectible = 9;
    static void Register() {
        Layers::SetName(Environment, "Environment");
        Layers::SetName(Character, "Character");
        Layers::SetName(Detector, "Detector");
        Layers::SetName(GridCell, "GridCell");
        Layers::SetName(Collectible, "Collectible");
    }
};

constexpr float kArena = 30.f;  // half width of the populated square
const glm::vec3 kDown(0.f, -1.f, 0.f);

// Counts contact calls so that the hand-out runs for real; a character eats the creatures it runs into.
struct Counter : Component {
    long* calls;
    std::vector<GameObject*>* eaten;
    Counter(long* c, std::vector<GameObject*>* e) : calls(c), eaten(e) {}
    void OnTriggerEnter(Collider&) override { ++*calls; }
    void OnTriggerExit(Collider&) override { ++*calls; }
    void OnCollisionEnter(Collider& other) override {
        ++*calls;
        if (eaten && other.gameObject().CompareTag("Collectible")) {
            other.gameObject().SetActive(false);
            eaten->push_back(&other.gameObject());
        }
    }
};

// Steers the characters and runs the casts the game makes each step.
struct Driver : Component {
    std::vector<RigidBody*> characters;
    std::vector<Transform*> pivots;  // the child that holds the model; enemies turn it to face their target
    RigidBody* detector = nullptr;
    std::vector<RaycastHit> hits;
    std::vector<GameObject*> eaten;
    long found = 0;
    void FixedUpdate() override {
        PhysicsWorld& world = PhysicsWorld::Of(scene());
        // Eaten creatures come back elsewhere, as the field recycles them.
        for (GameObject* creature : eaten) {
            creature->transform().SetPosition(
                {Random::Range(-kArena, kArena), 0.5f, Random::Range(-kArena, kArena)});
            creature->SetActive(true);
        }
        eaten.clear();
        const float t = static_cast<float>(scene().stepCount()) * 0.02f;
        for (size_t i = 0; i < characters.size(); ++i) {
            RigidBody& body = *characters[i];
            const float heading = static_cast<float>(i) * 0.7f + t * 0.3f;
            glm::vec3 v(std::sin(heading) * 6.f, 0.f, std::cos(heading) * 6.f);
            const glm::vec3 p = body.position();
            if (std::fabs(p.x) > kArena || std::fabs(p.z) > kArena) v = -p * 0.3f;  // back towards the centre
            body.SetVelocity(v);
            body.SetAngularVelocity(glm::vec3(0.f));
            pivots[i]->SetLocalRotation(glm::angleAxis(heading, glm::vec3(0.f, 1.f, 0.f)));
            // A creature looking for its cell below, and a spawn check for obstacles.
            found += world.RaycastAll(p + glm::vec3(0.f, 10.f, 0.f), kDown, 20.f,
                                      LayerMask::GetMask("GridCell"), hits);
            if (world.SphereCast(p + glm::vec3(2.f, 10.f, 0.f), 0.5f, kDown, 10.f,
                                 LayerMask::GetMask("Environment")))
                ++found;
        }
        detector->SetVelocity(characters[0]->velocity());
    }
};

struct Arena {
    Scene scene;
    long calls = 0;
    Driver* driver = nullptr;
    std::vector<RigidBody*> creatures;

    int Awake() const {
        int n = 0;
        for (RigidBody* b : creatures) n += b->IsSleeping() ? 0 : 1;
        return n;
    }

    // senseRadius 0: bare capsules; otherwise every character also carries a sensing trigger of that radius.
    Arena(bool creatureBodies, float senseRadius) {
        Time::Reset();
        Random::Seed(7);
        // The creatures neither touch each other nor the cells; the cells matter to the detector only.
        Layers::ResetCollisionMatrix();
        Layer::Register();
        Layers::IgnoreLayerCollision(Layer::Collectible, Layer::Collectible);
        Layers::IgnoreLayerCollision(Layer::Collectible, Layer::GridCell);
        Layers::IgnoreLayerCollision(Layer::Character, Layer::GridCell);
        GameObject& ground = scene.CreateObject("Ground");
        ground.layer = Layer::Environment;
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.AddComponent<BoxCollider>(BoxColliderDef{.size = {120.f, 1.f, 120.f}});
        for (int i = 0; i < 20; ++i) {
            GameObject& rock = scene.CreateObject("Obstacle");
            rock.tag = "Obstacle";
            rock.layer = Layer::Environment;
            rock.transform().SetPosition(
                {Random::Range(-kArena, kArena), 1.f, Random::Range(-kArena, kArena)});
            rock.AddComponent<BoxCollider>(BoxColliderDef{.size = {2.f, 2.f, 2.f}});
        }
        for (int x = -7; x <= 7; ++x)
            for (int z = -7; z <= 7; ++z) {
                GameObject& cell = scene.CreateObject("GridCell");
                cell.tag = "GridCell";
                cell.layer = Layer::GridCell;
                cell.transform().SetPosition({x * 4.f, 0.f, z * 4.f});
                cell.AddComponent<BoxCollider>(BoxColliderDef{.size = {4.f, 0.2f, 4.f}, .isTrigger = true});
            }
        const RigidBodyConstraints onPlane = RigidBodyConstraints::FreezePositionY |
                                             RigidBodyConstraints::FreezeRotationX |
                                             RigidBodyConstraints::FreezeRotationZ;
        for (int i = 0; i < 1600; ++i) {
            GameObject& creature = scene.CreateObject("Collectible");
            creature.tag = "Collectible";
            creature.layer = Layer::Collectible;
            creature.transform().SetPosition(
                {Random::Range(-kArena, kArena), 0.5f, Random::Range(-kArena, kArena)});
            if (creatureBodies)
                creatures.push_back(&creature.AddComponent<RigidBody>(
                    RigidBodyDef{.useGravity = false, .constraints = onPlane}));
            creature.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.8f, .isTrigger = true});
            creature.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.3f});
        }
        driver = &scene.CreateObject("Driver").AddComponent<Driver>();
        driver->hits.reserve(32);  // the caller owns the buffer of the all-hits casts
        for (int i = 0; i < 30; ++i) {
            GameObject& root = scene.CreateObject("Enemy");
            root.layer = Layer::Character;
            // Just clear of the ground: a capsule sunk into the ground costs a penetration solve every step.
            root.transform().SetPosition(
                {Random::Range(-kArena, kArena), 1.05f, Random::Range(-kArena, kArena)});
            driver->characters.push_back(
                &root.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false, .constraints = onPlane}));
            if (senseRadius > 0.f)
                root.AddComponent<SphereCollider>(
                    SphereColliderDef{.radius = senseRadius, .isTrigger = true});
            root.AddComponent<Counter>(&calls, &driver->eaten);
            GameObject& body = scene.CreateObject("Body", &root.transform());
            driver->pivots.push_back(&body.transform());
            GameObject& model = scene.CreateObject("Model", &body.transform());
            model.tag = "Enemy";
            model.layer = Layer::Character;
            model.AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.5f, .height = 2.f});
        }
        GameObject& detector = scene.CreateObject("GridCellDetector");
        detector.layer = Layer::Detector;
        detector.transform().SetPosition(driver->characters[0]->position());
        driver->detector = &detector.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false});
        detector.AddComponent<BoxCollider>(BoxColliderDef{.size = {16.f, 4.f, 16.f}, .isTrigger = true});
        detector.AddComponent<Counter>(&calls, nullptr);
        // Warm up: the creatures fall asleep, the pools and buffers reach their size.
        for (int i = 0; i < 300; ++i) scene.Tick(Time::fixedDeltaTime);
    }
};

void StepArena(benchmark::State& state, bool creatureBodies, float senseRadius) {
    Arena arena(creatureBodies, senseRadius);
    const long before = counting_new::allocations.load();
    const long callsBefore = arena.calls;
    long steps = 0;
    for (auto _ : state) {
        arena.scene.Tick(Time::fixedDeltaTime);
        ++steps;
    }
    const double perStep =
        static_cast<double>(counting_new::allocations.load() - before) / static_cast<double>(steps);
    state.counters["allocs_per_step"] = perStep;
    state.counters["contact_calls_per_step"] =
        static_cast<double>(arena.calls - callsBefore) / static_cast<double>(steps);
    state.counters["hits_per_step"] = static_cast<double>(arena.driver->found) / static_cast<double>(steps);
    state.counters["bodies"] = PhysicsWorld::Of(arena.scene).bodyCount();
    state.counters["awake"] = arena.Awake();
    state.counters["colliders"] = PhysicsWorld::Of(arena.scene).colliderCount();
    if (perStep > 0.0)
        std::fprintf(stderr, "warning: steady physics steps allocate (%.2f a step)\n", perStep);
}

// The creatures carry bodies (asleep unless just respawned), the characters bare capsules.
void BM_Step_Capsules(benchmark::State& state) {
    StepArena(state, true, 0.f);
}
// As above, and every character senses its surroundings with a trigger sphere of radius 2 or 4.
void BM_Step_SensingCharacters(benchmark::State& state) {
    StepArena(state, true, static_cast<float>(state.range(0)));
}
// The creatures as static colliders, without bodies.
void BM_Step_StaticCreatures(benchmark::State& state) {
    StepArena(state, false, 0.f);
}

BENCHMARK(BM_Step_Capsules)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_SensingCharacters)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_StaticCreatures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
