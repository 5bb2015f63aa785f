#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct CapsuleColliderDef {
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;  ///< end to end, caps included
    int direction = 1;   ///< axis of the capsule: 0 = x, 1 = y, 2 = z
    bool isTrigger = false;
};

/// A capsule along one local axis. Its height never goes below twice its radius.
class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : CapsuleCollider(CapsuleColliderDef{}) {}
    explicit CapsuleCollider(const CapsuleColliderDef& def);

    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

  protected:
    friend class PhysicsWorld;  // reads the sizes every step without a virtual call
    Dimensions dimensions() const override { return {radius, height, 0.f, direction}; }
    std::unique_ptr<btCollisionShape> MakeShape(const Dimensions& d, const glm::vec3& scale) const override;
};

}  // namespace engine
