/*
 * Makes the Bullet box for a box collider from its full edge lengths and world scale.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

BoxCollider::BoxCollider(const BoxColliderDef& def) : Collider(ColliderShape::Box), size(def.size) {
    center = def.center;
    isTrigger = def.isTrigger;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Dimensions& d, const glm::vec3& scale) const {
    // Bullet takes half extents: an edge of 2 at scale 3 gives 3. The 1e-4 floor keeps a zero size
    // from collapsing the box.
    const btVector3 half(std::max(d.a * scale.x * 0.5f, 1e-4f), std::max(d.b * scale.y * 0.5f, 1e-4f),
                         std::max(d.c * scale.z * 0.5f, 1e-4f));
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside a box's extents; keep it small against thin boxes.
    const float smallest = std::min({half.x(), half.y(), half.z()});
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

}  // namespace engine
