/*
 * Enters a collider into its scene's physics world on enable and removes it on disable, destroy or
 * destruction, if world_ is still set.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Only grows, so ids follow construction order.
uint32_t nextColliderId = 1;
}

Collider::Collider(ColliderShape type) : type_(type), id_(nextColliderId++) {}

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

glm::vec3 Collider::worldCenter() const {
    return transform().TransformPoint(center);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(scene()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
