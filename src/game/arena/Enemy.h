#pragma once

#include <string>

#include "engine/core/ObjectRef.h"
#include "game/arena/Character.h"

namespace Tavrin {

/// A computer-driven character: runs toward a target point, picks weaker prey, gives up chases it cannot win,
/// heads for food it senses and wanders otherwise. Fights with the user are decided on the user's side.
class Enemy : public Character {
  public:
    Enemy();

    /// The enemy a model collider belongs to: the model hangs two levels below the enemy's root.
    static Enemy* OfModelCollider(engine::Collider& collider);

    engine::ObjectRef<engine::Transform> powerBarLocation;
    engine::ObjectRef<engine::GameObject> targetCollectible;
    bool wasDetected = false;
    bool didLeaveDetector = false;
    float spawnTime = 0.f;
    float randTargetDistance = 300.f;

    std::string collectionLabel() const;
    float fillRate() const;

    void Reset();
    using Character::SetTarget;
    void SetTarget(const glm::vec3& pos) override;
    /// A random wander point.
    void SetTarget();
    void LookAtTarget();
    void RunToTarget();

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;
};

}  // namespace Tavrin
