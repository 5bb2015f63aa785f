#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

/// Writes every contact call it gets as "<own object> <kind> <other object>".
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(Collider& other) override { Write("hit", other); }

  private:
    void Write(const char* kind, Collider& other) {
        log_.push_back(gameObject().name.str() + " " + kind + " " + other.gameObject().name.str());
    }
    std::vector<std::string>& log_;
};

/// The layers these tests name, as a game would register its own.
struct TestLayer {
    static constexpr int Environment = 1;
    static constexpr int Character = 2;
    static constexpr int Detector = 3;
    static constexpr int GridCell = 4;
    static constexpr int Collectible = 9;
};

class PhysicsTest : public FreshStart {
  protected:
    void SetUp() override {
        Time::Reset();
        Layers::ResetCollisionMatrix();
        Layers::SetName(TestLayer::Environment, "Environment");
        Layers::SetName(TestLayer::Character, "Character");
        Layers::SetName(TestLayer::Detector, "Detector");
        Layers::SetName(TestLayer::GridCell, "GridCell");
        Layers::SetName(TestLayer::Collectible, "Collectible");
    }

    PhysicsWorld& world() { return PhysicsWorld::Of(scene); }

    GameObject& Make(const std::string& name, const glm::vec3& pos, Transform* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition(pos);
        o.AddComponent<Recorder>(log);
        return o;
    }
    /// A body with gravity off, so that only what a test does moves it.
    RigidBody& Floating(GameObject& o, RigidBodyConstraints locks = RigidBodyConstraints::None) {
        return o.AddComponent<RigidBody>(RigidBodyDef{.useGravity = false, .constraints = locks});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(Time::fixedDeltaTime);
    }
    /// Steps until the log holds an entry, at most n steps; returns the steps taken.
    int StepsUntilLogged(int n) {
        const size_t before = log.size();
        for (int i = 1; i <= n; ++i) {
            Steps(1);
            if (log.size() > before) return i;
        }
        return -1;
    }

    Scene scene;
    std::vector<std::string> log;
};

}  // namespace physics_test
