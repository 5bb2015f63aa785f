/*
 * Builds a Bullet sphere from the collider's radius and scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

SphereCollider::SphereCollider(const SphereColliderDef& def)
    : Collider(ColliderShape::Sphere), radius(def.radius) {
    center = def.center;
    isTrigger = def.isTrigger;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Dimensions& d,
                                                            const glm::vec3& scale) const {
    const float s = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; a zero radius becomes 0.0001, so the sphere never
    // has zero size.
    return std::make_unique<btSphereShape>(std::max(d.a * s, 1e-4f));
}

}  // namespace engine
