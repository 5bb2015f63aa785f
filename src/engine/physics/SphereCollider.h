#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct SphereColliderDef {
    glm::vec3 center{0.f};
    float radius = 0.5f;
    bool isTrigger = false;
};

/// A sphere; the radius follows the largest axis of the object's world scale.
class SphereCollider : public Collider {
  public:
    SphereCollider() : SphereCollider(SphereColliderDef{}) {}
    explicit SphereCollider(const SphereColliderDef& def);

    float radius = 0.5f;

  protected:
    friend class PhysicsWorld;  // reads the sizes every step without a virtual call
    Dimensions dimensions() const override { return {radius, 0.f, 0.f, 0}; }
    std::unique_ptr<btCollisionShape> MakeShape(const Dimensions& d, const glm::vec3& scale) const override;
};

}  // namespace engine
