/*
 * Gives game code a body whose motion lives in Bullet's object while the body is in a world, and
 * in pending fields otherwise. Enabling joins the scene's world and disabling leaves it; world_
 * tells which state applies, so public calls test it before they touch body_. Settings such as
 * mass, drag and locks are kept in fields and pushed to Bullet while a world is set. Teleports go
 * through the Transform and then the world's sync, whereas MovePosition and MoveRotation only
 * queue a pose.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Starts at 1 because the pair tests read key 0 as static; two objects with equal keys count as
// parts of one body, so each body needs its own.
int nextBodyKey = 1;
}  // namespace

using physics_detail::ToBt;
using physics_detail::ToGlm;

RigidBody::RigidBody(const RigidBodyDef& def)
    : key_(nextBodyKey++),
      mass_(std::max(def.mass, 1e-4f)),
      kinematic_(def.isKinematic),
      useGravity_(def.useGravity),
      constraints_(def.constraints),
      drag_(def.drag),
      angularDrag_(def.angularDrag) {}

RigidBody::~RigidBody() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    PhysicsWorld::Of(scene()).AddBody(*this);
}

void RigidBody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

// Gives 1 for a free axis and 0 for a locked one, ready to multiply: with only FreezePositionY set
// the mask is (1, 0, 1), and a velocity of (2, 3, 4) becomes (2, 0, 4).
glm::vec3 RigidBody::LinearMask() const {
    return {HasFlag(constraints_, RigidBodyConstraints::FreezePositionX) ? 0.f : 1.f,
            HasFlag(constraints_, RigidBodyConstraints::FreezePositionY) ? 0.f : 1.f,
            HasFlag(constraints_, RigidBodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}

glm::vec3 RigidBody::AngularMask() const {
    return {HasFlag(constraints_, RigidBodyConstraints::FreezeRotationX) ? 0.f : 1.f,
            HasFlag(constraints_, RigidBodyConstraints::FreezeRotationY) ? 0.f : 1.f,
            HasFlag(constraints_, RigidBodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

glm::vec3 RigidBody::velocity() const {
    if (kinematic_) return glm::vec3(0.f);
    return world_ ? ToGlm(body_->getLinearVelocity()) : pendingVelocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (kinematic_) return;
    const glm::vec3 masked = v * LinearMask();
    if (!world_) {
        pendingVelocity_ = masked;
        return;
    }
    body_->setLinearVelocity(ToBt(masked));
    // The masked value is tested, so a velocity that lies wholly along locked axes leaves a
    // sleeping body asleep.
    if (masked != glm::vec3(0.f)) body_->activate();
}

glm::vec3 RigidBody::angularVelocity() const {
    if (kinematic_) return glm::vec3(0.f);
    return world_ ? ToGlm(body_->getAngularVelocity()) : pendingAngular_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    if (kinematic_) return;
    const glm::vec3 masked = w * AngularMask();
    if (!world_) {
        pendingAngular_ = masked;
        return;
    }
    body_->setAngularVelocity(ToBt(masked));
    if (masked != glm::vec3(0.f)) body_->activate();
}

glm::vec3 RigidBody::position() const {
    return world_ ? ToGlm(body_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat RigidBody::rotation() const {
    if (!world_) return transform().rotation();
    return ToGlm(body_->getWorldTransform().getRotation());
}

void RigidBody::SetPosition(const glm::vec3& p) {
    transform().SetPosition(p);
    // Drops a queued MovePosition, which would otherwise outlive the teleport and still be waiting
    // to move the body.
    hasMovePosition_ = false;
    if (world_) world_->SyncBody(*this, false);
}

void RigidBody::SetRotation(const glm::quat& q) {
    transform().SetRotation(q);
    hasMoveRotation_ = false;
    if (world_) world_->SyncBody(*this, false);
}

// Needs no world and wakes nothing; a second call before the pose is used replaces the first.
void RigidBody::MovePosition(const glm::vec3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void RigidBody::MoveRotation(const glm::quat& q) {
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

void RigidBody::SetConstraints(RigidBodyConstraints c) {
    constraints_ = c;
    if (!world_) {
        // The velocity along a newly locked axis is lost here: unlocking the axis later does not
        // bring it back.
        pendingVelocity_ *= LinearMask();
        pendingAngular_ *= AngularMask();
        return;
    }
    ApplyLocks();
}

// The factors limit only what later forces and impulses add, so the velocity the body already has
// must be masked as well. Callers make sure that body_ exists.
void RigidBody::ApplyLocks() {
    body_->setLinearFactor(ToBt(LinearMask()));
    body_->setAngularFactor(ToBt(AngularMask()));
    body_->setLinearVelocity(body_->getLinearVelocity() * ToBt(LinearMask()));
    body_->setAngularVelocity(body_->getAngularVelocity() * ToBt(AngularMask()));
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (world_) world_->BodyFlagsChanged(*this);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (world_) ApplyMassAndGravity();
}

void RigidBody::SetMass(float mass) {
    // The floor keeps a dynamic body's mass above zero, since Bullet takes a mass of 0 to mean an
    // immovable object.
    mass_ = std::max(mass, 1e-4f);
    if (world_) ApplyMassAndGravity();
}

void RigidBody::SetDrag(float linear, float angular) {
    // The step multiplies velocity by (1 - drag) raised to the step's length, so drag stays within
    // 0 to 1: at 0.75 a quarter of the speed is left after one second, and half after half a
    // second.
    drag_ = std::clamp(linear, 0.f, 1.f);
    angularDrag_ = std::clamp(angular, 0.f, 1.f);
    if (world_) body_->setDamping(drag_, angularDrag_);
}

void RigidBody::ApplyMassAndGravity() {
    if (kinematic_) {
        body_->setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
    } else {
        btVector3 inertia(0.f, 0.f, 0.f);
        if (hollow_)
            btSphereShape(0.5f).calculateLocalInertia(mass_, inertia);
        else
            body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        body_->setMassProps(mass_, inertia);
    }
    body_->updateInertiaTensor();
    ApplyLocks();
    // Must follow setMassProps: Bullet turns this acceleration into a force with the mass it holds
    // at that moment.
    body_->setGravity(useGravity_ && world_ ? ToBt(world_->gravity()) : btVector3(0.f, 0.f, 0.f));
    body_->setDamping(drag_, angularDrag_);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    AddForceAtPosition(force, position(), mode);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& point, ForceMode mode) {
    if (!world_ || kinematic_) return;
    const btVector3 f = ToBt(force);
    const btVector3 rel = ToBt(point) - body_->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on a
            // mass of 2 is applied as a force of 6. Forces add up until the step, while impulses
            // change the velocity at once.
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, rel);
            break;
    }
    // Bullet's apply calls do not wake a body, and a sleeping one would not respond to the push.
    body_->activate();
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!world_ || kinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(t * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(t * mass_);
            break;
    }
    body_->activate();
}

bool RigidBody::IsSleeping() const {
    return world_ && !body_->isActive();
}

void RigidBody::Sleep() {
    if (!world_) return;
    // Both velocities are cleared first, so that a body woken later does not resume its old
    // motion.
    body_->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    body_->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // The forced form also wakes a kinematic body, which a plain activate() passes over.
    if (world_) body_->activate(true);
}

}  // namespace engine
