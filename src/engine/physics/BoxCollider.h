#pragma once

#include "engine/physics/Collider.h"

namespace engine {

struct BoxColliderDef {
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    bool isTrigger = false;
};

/// An axis-aligned box in the object's local space; size is the full edge lengths.
class BoxCollider : public Collider {
  public:
    BoxCollider() : BoxCollider(BoxColliderDef{}) {}
    explicit BoxCollider(const BoxColliderDef& def);

    glm::vec3 size{1.f};

  protected:
    friend class PhysicsWorld;  // reads the sizes every step without a virtual call
    Dimensions dimensions() const override { return {size.x, size.y, size.z, 0}; }
    std::unique_ptr<btCollisionShape> MakeShape(const Dimensions& d, const glm::vec3& scale) const override;
};

}  // namespace engine
