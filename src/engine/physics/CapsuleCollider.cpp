/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule, whose height leaves out
 * the caps.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

CapsuleCollider::CapsuleCollider(const CapsuleColliderDef& def)
    : Collider(ColliderShape::Capsule), radius(def.radius), height(def.height), direction(def.direction) {
    center = def.center;
    isTrigger = def.isTrigger;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Dimensions& d,
                                                             const glm::vec3& scale) const {
    const int axis = std::clamp(d.axis, 0, 2);
    const float along = scale[axis];
    // A capsule has a round section, so the larger cross scale sets its radius.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(d.a * across, 1e-4f);
    // Height 2 with radius 0.5 leaves a cylinder of 1; a height below both caps gives 0, a sphere.
    const float cylinder = std::max(d.b * along - 2.f * r, 0.f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
