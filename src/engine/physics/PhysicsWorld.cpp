/*
 * Mirrors a scene's colliders and rigid bodies into a Bullet world, steps it and copies the
 * resulting poses back to the Transforms. Registration attaches a collider to the nearest
 * registered body at or above it, or gives it a static object of its own. A step first brings over
 * game-code changes, then simulates, writes poses back and hands out contacts. The synced and
 * built fields remember what Bullet was last given, so unchanged objects are skipped by
 * comparison. A Bullet object has to leave the world before its shape, flags or layer bits change,
 * and goes back in afterwards.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using namespace physics_detail;

namespace {

// Gives shapes a positive size under mirrored scales: a scale of (-2, 1, 1) builds the same shape
// as (2, 1, 1), and flipping a sign does not count as a reshape.
glm::vec3 Abs(const glm::vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Links scenes to their worlds without owning either. Install adds the entry and TearDown removes
// it, so Find does not return a world that has been torn down.
std::vector<std::pair<const Scene*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
    return worlds;
}

// Pose of a collider relative to the body that carries it, from the local placements in between: exact, so
// that a moving body does not look as if its colliders moved on it.
void RelativePose(const Collider& c, const RigidBody& b, glm::vec3& pos, glm::quat& rot) {
    pos = c.center;
    rot = glm::quat(1.f, 0.f, 0.f, 0.f);
    // Applies scale, then rotation, then position at each level, stopping below the body. A centre
    // of (1, 0, 0) on a child with scale 2 at (0, 3, 0), unrotated, becomes (2, 3, 0).
    for (const Transform* t = &c.transform(); t && t != &b.transform(); t = t->parent()) {
        pos = t->localPosition() + t->localRotation() * (t->localScale() * pos);
        rot = t->localRotation() * rot;
    }
    // The loop leaves out the body's own placement, and a Bullet pose carries no scale, so the
    // body's scale goes into the offset here. With a body scale of 2, (2, 3, 0) becomes (4, 6, 0).
    pos *= b.transform().lossyScale();
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->dispatcher.owner = this;
    overlaps_.reserve(1024);
    impl_->world.setGravity(ToBt(gravity_));
    current_.reserve(1024);
    previous_.reserve(1024);
    events_.reserve(256);
}

// OnDestroy may already have torn the world down; the second call then returns at once because
// impl_ is empty.
PhysicsWorld::~PhysicsWorld() {
    TearDown();
}

// Install registers the new world before it is returned, so the next call for the same scene finds
// it and makes no second one.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = Find(scene)) return *w;
    auto& world = scene.CreateObject("PhysicsWorld").AddComponent<PhysicsWorld>();
    world.Install(scene);
    return world;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    for (auto& [s, w] : Registry())
        if (s == &scene) return w;
    return nullptr;
}

void PhysicsWorld::Install(Scene& scene) {
    // Starts from the present matrix version, so that the first sync does not reinsert objects for
    // changes made before this world existed.
    matrixVersion_ = Layers::matrixVersion();
    Registry().emplace_back(&scene, this);
    // The scene's hook shares this pointer cell instead of holding the world itself. The hook can
    // therefore outlive the world: TearDown sets the cell to null and the hook then does nothing.
    hookTarget_ = std::make_shared<PhysicsWorld*>(this);
    scene.AddStepHook([target = hookTarget_](float dt) {
        if (*target) (*target)->Step(dt);
    });
}

void PhysicsWorld::OnDestroy() {
    TearDown();
}

// Takes the Bullet objects out while the Bullet world still exists, and destroys that world last.
// Colliders and bodies may live on; with world_ null, their later removal calls return early
// instead of reaching into this world.
void PhysicsWorld::TearDown() {
    if (!impl_) return;
    if (hookTarget_) *hookTarget_ = nullptr;
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
    for (Collider* c : colliders_) {
        if (c->object_ && c->object_->getBroadphaseHandle())
            impl_->world.removeCollisionObject(c->object_.get());
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
    for (RigidBody* b : bodies_) {
        if (b->body_->getBroadphaseHandle()) impl_->world.removeRigidBody(b->body_.get());
        b->world_ = nullptr;
        b->solids_.clear();
        b->triggers_.clear();
    }
    colliders_.clear();
    bodies_.clear();
    previous_.clear();
    current_.clear();
    events_.clear();
    impl_.reset();
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    if (!impl_) return;
    impl_->world.setGravity(ToBt(g));
    // Bodies are flagged to ignore the world's gravity when they are inserted, so a new value has
    // to be applied to each of them here.
    for (RigidBody* b : bodies_) b->ApplyMassAndGravity();
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
    // A collider already registered with a world is left alone, so a repeated call cannot list it
    // twice.
    if (c.world_ || !impl_) return;
    c.world_ = this;
    colliders_.push_back(&c);
    Resolve(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    // Detaching comes first because it needs body_ to take the shape out of the body. The collider
    // must then leave the pair and movedStatics lists too, since those hold raw pointers that
    // later steps follow.
    Detach(c);
    DropPairsOf(c);
    std::erase(colliders_, &c);
    std::erase(impl_->movedStatics, &c);
    c.world_ = nullptr;
    c.chainLength_ = -1;
}

RigidBody* PhysicsWorld::FindBody(Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A body that is
    // switched off, or belongs to another world, is passed over and the search goes on above it.
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->world_ == this) return b;
    return nullptr;
}

// Chooses how the collider is represented: a trigger on a body gets its own object that follows
// the body, a solid on a body becomes part of the body's shape, and a collider without a body gets
// a static object.
void PhysicsWorld::Resolve(Collider& c) {
    RigidBody* body = FindBody(c);
    // The old body must let go of the shape before MakeShape replaces it below; otherwise that
    // body would point at a freed shape.
    Detach(c);
    c.syncedVersion_ = c.transform().poseVersion();
    c.body_ = body;
    c.builtDims_ = c.dimensions();
    c.builtScale_ = Abs(c.transform().lossyScale());
    c.builtCenter_ = c.center;
    c.builtTrigger_ = c.isTrigger;
    if (body) {
        // For a carried collider syncedPos_ and syncedRot_ are relative to the body; for one
        // without a body they are world coordinates. RebuildShape reads them, so they are set
        // before it runs.
        RelativePose(c, *body, c.syncedPos_, c.syncedRot_);
        if (c.isTrigger) {
            body->triggers_.push_back(&c);
            RebuildColliderObject(c);
        } else {
            c.shape_ = c.MakeShape(c.builtDims_, c.builtScale_);
            body->solids_.push_back(&c);
            RebuildShape(*body);
        }
    } else {
        RebuildColliderObject(c);
    }
    RememberChain(c);
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.object_ && c.object_->getBroadphaseHandle()) impl_->world.removeCollisionObject(c.object_.get());
    if (RigidBody* b = c.body_) {
        c.body_ = nullptr;
        // Only a solid is part of the body's shape, so removing a trigger needs no rebuild. The
        // collider's own shape_ stays alive here for a caller to replace.
        if (std::erase(b->solids_, &c) > 0) RebuildShape(*b);
        std::erase(b->triggers_, &c);
    }
    c.childIndex_ = -1;
}

// Stores the ancestors from the parent up to and including the body, or up to the root when there
// is none. For a collider under M under body B that is {M, B} with length 2; on the body's own
// object the length is 0.
void PhysicsWorld::RememberChain(Collider& c) {
    const Transform* end = c.body_ ? &c.body_->transform() : nullptr;
    const Transform* t = &c.transform();
    int n = 0;
    while (t != end) {
        const Transform* p = t->parent();
        if (!p) break;
        if (n == Collider::kChainDepth) {
            c.chainLength_ = -2;  // too deep to remember: looked up again every step
            return;
        }
        c.chain_[n++] = p;
        t = p;
    }
    c.chainLength_ = n;
}

bool PhysicsWorld::ChainChanged(const Collider& c) const {
    // A negative length means no usable record, so the collider counts as changed and is resolved
    // again.
    if (c.chainLength_ < 0) return true;
    const Transform* t = &c.transform();
    for (int i = 0; i < c.chainLength_; ++i) {
        // A missing parent is null and cannot equal a stored ancestor, so the walk returns before
        // it would step through null.
        t = t->parent();
        if (t != c.chain_[i]) return true;
    }
    // With a body, whatever lies above the body is irrelevant. Without one, the last remembered
    // ancestor was the root, so a parent above it now means the hierarchy grew and may contain a
    // body.
    return c.body_ ? false : t->parent() != nullptr;
}

void PhysicsWorld::RebuildColliderObject(Collider& c) {
    auto& world = impl_->world;
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    if (o.getBroadphaseHandle()) world.removeCollisionObject(&o);
    // Keeps the previous shape alive until the object points at the new one; it is freed when the
    // function ends.
    auto old = std::move(c.shape_);
    c.shape_ = c.MakeShape(c.builtDims_, c.builtScale_);
    o.setCollisionShape(c.shape_.get());
    // A carried trigger moves with its body and so is kinematic, while a collider without a body
    // is static. The no-response flag lets a trigger report overlaps without pushing anything.
    int flags = c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.builtTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserPointer(&c);
    Impl::Tag(c);
    o.setFriction(0.6f);
    if (c.body_) {
        // The body's present pose is used, which is why PreSync brings bodies up to date before
        // colliders.
        o.setWorldTransform(c.body_->body_->getWorldTransform() * MakeTransform(c.syncedPos_, c.syncedRot_));
    } else {
        c.syncedPos_ = c.worldCenter();
        c.syncedRot_ = c.transform().rotation();
        o.setWorldTransform(MakeTransform(c.syncedPos_, c.syncedRot_));
    }
    Insert(c);
}

void PhysicsWorld::Insert(Collider& c) {
    const uint32_t layers = Impl::LayerBits(c.object_.get());
    impl_->world.addCollisionObject(c.object_.get(), static_cast<int>(layers),
                                    static_cast<int>(Impl::TouchedBy(layers)));
    // A new object is tested against resting bodies once; afterwards it rests too.
    c.object_->forceActivationState(ACTIVE_TAG);
    // Queues the object for PostSync, which puts it to sleep after the step. Carried triggers are
    // left out because they take their activation state from the body. An object may be queued
    // twice; sleeping it twice changes nothing.
    if (!c.body_) impl_->movedStatics.push_back(&c);
}

// Rebuilds the body's shape from solids_, whose relative poses and shapes must already be current.
// A body that was in the world is taken out and put back, which also makes its pairs anew.
void PhysicsWorld::RebuildShape(RigidBody& b) {
    btRigidBody& rb = *b.body_;
    // False when AddBody calls this for a body not yet inserted; AddBody then inserts it itself.
    const bool inWorld = rb.getBroadphaseHandle() != nullptr;
    if (inWorld) impl_->world.removeRigidBody(&rb);
    // The body still points at the old compound here, so it is held until another shape has been
    // set.
    auto old = std::move(b.shape_);
    b.hollow_ = b.solids_.empty();
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    if (b.hollow_) {
        // A Bullet body needs a shape even when it has no solid colliders, so the shared
        // placeholder stands in.
        rb.setCollisionShape(&impl_->placeholder);
    } else if (b.solids_.size() == 1 && &b.solids_[0]->gameObject() == &b.gameObject() &&
               b.solids_[0]->syncedPos_ == glm::vec3(0.f) && b.solids_[0]->syncedRot_ == identity) {
        // A part on a child always goes into a compound, so that turning the child moves it in place.
        rb.setCollisionShape(b.solids_[0]->shape_.get());
        b.solids_[0]->childIndex_ = 0;
    } else {
        // The compound refers to the colliders' shapes without owning them. Each child's position
        // in it is kept in childIndex_, so that a single part can be moved later without a
        // rebuild.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids_.size()));
        for (size_t i = 0; i < b.solids_.size(); ++i) {
            Collider* c = b.solids_[i];
            compound->addChildShape(MakeTransform(c->syncedPos_, c->syncedRot_), c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
        }
        rb.setCollisionShape(compound.get());
        b.shape_ = std::move(compound);
    }
    if (inWorld) InsertBody(b);
}

void PhysicsWorld::InsertBody(RigidBody& b) {
    btRigidBody& rb = *b.body_;
    // Bullet marks massless bodies as static by itself, so both flags are cleared and kinematic is
    // set again from kinematic_ alone.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Bodies turn about one axis or are round: the gyroscopic term is nothing but its cost.
    rb.setFlags((rb.getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    Impl::Tag(b);
    const uint32_t layers = Impl::LayerBits(&rb);
    impl_->world.addRigidBody(&rb, static_cast<int>(layers), static_cast<int>(Impl::TouchedBy(layers)));
    b.ApplyMassAndGravity();
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.world_ || !impl_) return;
    b.world_ = this;
    // The Bullet body is made once and kept when the body is switched off, so switching it on
    // again reuses it.
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, &impl_->placeholder);
        info.m_friction = 0.6f;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        b.body_ = std::make_unique<btRigidBody>(info);
        b.body_->setUserPointer(&b);
    }
    b.syncedPos_ = b.transform().position();
    b.syncedRot_ = b.transform().rotation();
    b.syncedVersion_ = b.transform().poseVersion();
    b.body_->setWorldTransform(MakeTransform(b.syncedPos_, b.syncedRot_));
    // Start and present pose are made equal, so that Bullet sees no movement from wherever the
    // body stood before.
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.solids_.clear();
    b.triggers_.clear();
    // The lists were just cleared, so this sets the placeholder; the colliders join through
    // Resolve at the end of the function.
    RebuildShape(b);
    InsertBody(b);
    b.body_->setLinearVelocity(ToBt(b.pendingVelocity_));
    b.body_->setAngularVelocity(ToBt(b.pendingAngular_));
    b.body_->activate(true);
    bodies_.push_back(&b);
    // Colliders below it that now belong to it.
    auto& below = impl_->scratch;
    below.clear();
    b.gameObject().GetComponentsInChildren<Collider>(below, false);
    // FindBody can see this body because world_ was set above. Colliders that have a nearer body
    // of their own get the same answer as before and are left alone.
    for (Collider* c : below)
        if (c->world_ == this && FindBody(*c) != c->body_) Resolve(*c);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.world_ != this) return;
    auto& carried = impl_->scratch;
    // Copied first because the body's lists are emptied before its colliders are placed again.
    carried.assign(b.solids_.begin(), b.solids_.end());
    carried.insert(carried.end(), b.triggers_.begin(), b.triggers_.end());
    b.solids_.clear();
    b.triggers_.clear();
    if (b.body_->getBroadphaseHandle()) impl_->world.removeRigidBody(b.body_.get());
    b.world_ = nullptr;
    b.pendingVelocity_ = glm::vec3(0.f);
    b.pendingAngular_ = glm::vec3(0.f);
    b.hasMovePosition_ = b.hasMoveRotation_ = false;
    std::erase(bodies_, &b);
    for (Collider* c : carried) {
        if (c->object_ && c->object_->getBroadphaseHandle())
            impl_->world.removeCollisionObject(c->object_.get());
        // Cleared before Resolve, so that Detach does not rebuild the shape of the body being
        // removed. FindBody skips that body as well, since its world_ is already null.
        c->body_ = nullptr;
        c->chainLength_ = -1;
        // Still switched on (only the body went): it falls to the next body up, or stands still.
        if (c->world_ == this && c->isActiveAndEnabled()) Resolve(*c);
    }
}

void PhysicsWorld::BodyFlagsChanged(RigidBody& b) {
    if (b.world_ != this) return;
    // InsertBody sets the kinematic flag and the layer filter, so the body is taken out and
    // inserted again for a change to count.
    impl_->world.removeRigidBody(b.body_.get());
    InsertBody(b);
    b.body_->activate(true);
    for (Collider* c : b.triggers_) Impl::Tag(*c);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    if (!impl_) return;
    PreSync(true);
    // Emptied just before the simulation, which fills it, so that it holds this step's overlaps
    // alone.
    overlaps_.clear();
    // One substep exactly as long as dt: 0.02 gives a single step of 0.02, with no remainder
    // carried into the next call.
    impl_->world.stepSimulation(dt, 1, dt);
    // Poses are written back before contacts are handed out, so contact calls see Transforms where
    // the step left them.
    PostSync();
    CollectContacts();
    DispatchContacts();
}

void PhysicsWorld::SyncBody(RigidBody& b, bool applyMoves) {
    btRigidBody& rb = *b.body_;
    bool changed = false;
    // Only a Transform that moved since the last sync is read: most bodies rest or were moved by Bullet.
    if (b.transform().poseVersion() != b.syncedVersion_) {
        b.syncedVersion_ = b.transform().poseVersion();
        const glm::vec3 p = b.transform().position();
        const glm::quat q = b.transform().rotation();
        // The version can change while the world pose ends up the same. Such a body is neither
        // woken nor moved.
        if (p != b.syncedPos_ || q != b.syncedRot_) {
            b.syncedPos_ = p;
            b.syncedRot_ = q;
            rb.setWorldTransform(MakeTransform(p, q));
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            changed = true;
        }
    }
    if (applyMoves && (b.hasMovePosition_ || b.hasMoveRotation_)) {
        btTransform target = rb.getWorldTransform();
        if (b.hasMovePosition_) target.setOrigin(ToBt(b.movePosition_));
        if (b.hasMoveRotation_) target.setRotation(ToBt(b.moveRotation_));
        rb.setWorldTransform(target);
        // A kinematic body keeps its old pose as the interpolation start: Bullet derives its velocity from
        // it.
        if (!b.kinematic_) rb.setInterpolationWorldTransform(target);
        // WriteBack takes locked axes from syncedPos_, so the target has to be stored there or a
        // move along a locked axis would be undone after the step.
        if (b.hasMovePosition_) b.syncedPos_ = b.movePosition_;
        b.hasMovePosition_ = b.hasMoveRotation_ = false;
        // Makes PostSync write the pose back even for a kinematic body, which is otherwise left
        // out.
        b.moved_ = true;
        changed = true;
    }
    if (!changed) return;
    rb.activate(true);
    // Refreshes the bounds at once, so that queries made before the next step find the body at its
    // new place.
    impl_->world.updateSingleAabb(&rb);
    b.placeTriggers_ = true;
    // A direct call between steps has no later pass to place the triggers, so it is done here.
    // During a step PreSync does it after the colliders are synced.
    if (!applyMoves) PlaceCarriedTriggers(b);
}

void PhysicsWorld::PlaceCarriedTriggers(RigidBody& b) {
    const btTransform& bodyPose = b.body_->getWorldTransform();
    // Triggers share the body's state: an awake one on a resting body would keep its pairs being
    // tested.
    const int state = b.body_->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (Collider* c : b.triggers_) {
        c->object_->setWorldTransform(bodyPose * MakeTransform(c->syncedPos_, c->syncedRot_));
        c->object_->forceActivationState(state);
        impl_->world.updateSingleAabb(c->object_.get());
    }
    b.placeTriggers_ = false;
}

bool PhysicsWorld::InSync(const Collider& c) {
    if (c.transform().poseVersion() != c.syncedVersion_ || c.isTrigger != c.builtTrigger_ ||
        c.gameObject().layer != c.builtLayer_ || c.center != c.builtCenter_)
        return false;
    // The sizes as each shape's dimensions() gives them, without a virtual call.
    switch (c.shapeType()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(c).BoxCollider::dimensions() == c.builtDims_;
        case ColliderShape::Sphere:
            return static_cast<const SphereCollider&>(c).SphereCollider::dimensions() == c.builtDims_;
        case ColliderShape::Capsule:
            return static_cast<const CapsuleCollider&>(c).CapsuleCollider::dimensions() == c.builtDims_;
    }
    return c.dimensions() == c.builtDims_;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    c.syncedVersion_ = c.transform().poseVersion();
    // A changed hierarchy may mean another body, and a changed trigger flag another
    // representation, so the collider is attached afresh; Resolve also covers the checks below.
    if (ChainChanged(c) || c.isTrigger != c.builtTrigger_) {
        Resolve(c);
        return;
    }
    if (c.gameObject().layer != c.builtLayer_) {
        // Pairs were chosen by layer: put the object back into the broadphase under its new one.
        if (c.body_ && !c.builtTrigger_) {
            // A solid on a body has no broadphase entry of its own, so the whole body is
            // reinserted under the new layers.
            RebuildShape(*c.body_);
        } else if (c.object_ && c.object_->getBroadphaseHandle()) {
            impl_->world.removeCollisionObject(c.object_.get());
            Impl::Tag(c);
            Insert(c);
        }
    }
    const Collider::Dimensions dims = c.dimensions();
    const glm::vec3 scale = Abs(c.transform().lossyScale());
    const bool reshaped = !(dims == c.builtDims_) || scale != c.builtScale_ || c.center != c.builtCenter_;
    if (reshaped) {
        c.builtDims_ = dims;
        c.builtScale_ = scale;
        c.builtCenter_ = c.center;
    }
    if (RigidBody* b = c.body_) {
        glm::vec3 pos;
        glm::quat rot;
        RelativePose(c, *b, pos, rot);
        const bool moved = pos != c.syncedPos_ || rot != c.syncedRot_;
        // The usual case when the body itself moved: a part at (0, 1, 0) on its body stays at (0,
        // 1, 0) wherever the body goes, so there is nothing to do.
        if (!reshaped && !moved) return;
        c.syncedPos_ = pos;
        c.syncedRot_ = rot;
        // A part that moves on its body wakes it: resting pairs are not looked at again.
        b->body_->activate(true);
        if (c.builtTrigger_) {
            if (reshaped) RebuildColliderObject(c);
            // Only marks the body, so that several changed triggers are placed together in
            // PreSync's last loop.
            b->placeTriggers_ = true;
        } else if (!reshaped && b->shape_ && c.childIndex_ >= 0 &&
                   b->shape_->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            // Moved on its body (an enemy turning its model): in place, keeping the body's pairs.
            static_cast<btCompoundShape*>(b->shape_.get())
                ->updateChildTransform(c.childIndex_, MakeTransform(pos, rot), true);
            impl_->world.updateSingleAabb(b->body_.get());
        } else {
            // The old shape stays alive until the body holds the new one.
            auto old = std::move(c.shape_);
            // An unchanged shape is handed straight back. This branch also serves a lone shape
            // used without a compound, since a bare shape cannot hold an offset.
            c.shape_ = reshaped ? c.MakeShape(dims, scale) : std::move(old);
            RebuildShape(*b);
        }
        return;
    }
    if (reshaped) {
        // This reads the world pose itself and queues the object for sleep through Insert, so
        // nothing below is needed.
        RebuildColliderObject(c);
        return;
    }
    const glm::vec3 pos = c.worldCenter();
    const glm::quat rot = c.transform().rotation();
    if (pos == c.syncedPos_ && rot == c.syncedRot_) return;
    c.syncedPos_ = pos;
    c.syncedRot_ = rot;
    c.object_->setWorldTransform(MakeTransform(pos, rot));
    c.object_->forceActivationState(ACTIVE_TAG);
    impl_->world.updateSingleAabb(c.object_.get());
    // Awake for the coming step so that resting bodies notice the move, then put back to sleep by
    // PostSync.
    impl_->movedStatics.push_back(&c);
}

// Bullet applies the layer filter when a pair forms, so existing pairs would keep following the
// old matrix. Taking objects out and back in forms them again; shapes are kept.
void PhysicsWorld::RefreshAllPairs() {
    for (Collider* c : colliders_)
        if (c->object_ && c->object_->getBroadphaseHandle()) {
            impl_->world.removeCollisionObject(c->object_.get());
            Insert(*c);
        }
    for (RigidBody* b : bodies_) {
        impl_->world.removeRigidBody(b->body_.get());
        InsertBody(*b);
    }
}

void PhysicsWorld::SyncTransforms() {
    if (impl_) PreSync(false);
}

void PhysicsWorld::PreSync(bool applyMoves) {
    if (matrixVersion_ != Layers::matrixVersion()) {
        matrixVersion_ = Layers::matrixVersion();
        RefreshAllPairs();
    }
    // Most bodies rest, or were last moved by Bullet: told here without a call.
    for (RigidBody* b : bodies_)
        if (b->transform().poseVersion() != b->syncedVersion_ ||
            (applyMoves && (b->hasMovePosition_ || b->hasMoveRotation_)))
            SyncBody(*b, applyMoves);
    // Nearly every collider is unmoved and unchanged since the last step: that is told here, in the loop.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (!InSync(*colliders_[i])) SyncCollider(*colliders_[i]);
    // Runs last because both loops above can request it: a body that moved, or a trigger that
    // changed on its body.
    for (RigidBody* b : bodies_)
        if (b->placeTriggers_) PlaceCarriedTriggers(*b);
}

void PhysicsWorld::WriteBack(RigidBody& b) {
    btRigidBody& rb = *b.body_;
    btTransform pose = rb.getWorldTransform();
    glm::vec3 p = ToGlm(pose.getOrigin());
    // Awake but still (a creature waiting to fall asleep): its Transform and triggers already stand there.
    if (!b.moved_ && p == b.syncedPos_ && ToGlm(pose.getRotation()) == b.syncedRot_ &&
        b.transform().poseVersion() == b.syncedVersion_)
        return;
    // Locked axes hold exactly, whatever the solver did.
    const glm::vec3 free = b.LinearMask();
    // The mask is 1 on free axes and 0 on locked ones. With mask (1, 1, 0), a solver result of (4,
    // 2, 0.003) and a synced z of 0, the body ends at (4, 2, 0).
    p = p * free + b.syncedPos_ * (glm::vec3(1.f) - free);
    if (free != glm::vec3(1.f)) {
        pose.setOrigin(ToBt(p));
        rb.setWorldTransform(pose);
    }
    // The colliders it carries move with it and stay in place on it: what was up to date stays so.
    auto upToDate = [](const Collider* c) { return c->syncedVersion_ == c->transform().poseVersion(); };
    auto& current = impl_->scratch;
    current.clear();
    // Collected before the Transform moves, because the move changes the carried colliders'
    // versions too. One that was already out of date is left out, so the next sync still finds its
    // change.
    for (Collider* c : b.solids_)
        if (upToDate(c)) current.push_back(c);
    for (Collider* c : b.triggers_)
        if (upToDate(c)) current.push_back(c);
    b.transform().SetPositionAndRotation(p, ToGlm(pose.getRotation()));
    // Read back from the Transform rather than taken from p: passing through a parent can round
    // the values, and the next sync compares against exactly what the Transform returns.
    b.syncedPos_ = b.transform().position();
    b.syncedRot_ = b.transform().rotation();
    b.syncedVersion_ = b.transform().poseVersion();
    for (Collider* c : current) c->syncedVersion_ = c->transform().poseVersion();
    PlaceCarriedTriggers(b);
}

void PhysicsWorld::PostSync() {
    for (Collider* c : impl_->movedStatics)
        if (c->object_) c->object_->forceActivationState(ISLAND_SLEEPING);
    impl_->movedStatics.clear();
    for (RigidBody* b : bodies_) {
        const bool active = b->body_->isActive();
        // Kinematic bodies are written back only after a move, since the simulation does not push
        // them. A dynamic body that is asleep has not moved and is skipped.
        if (b->moved_ || (!b->kinematic_ && active)) {
            WriteBack(*b);
        } else if (!active) {
            // Fell asleep: its triggers rest with it, so that resting pairs cost nothing.
            for (Collider* c : b->triggers_)
                if (c->object_->isActive()) c->object_->forceActivationState(ISLAND_SLEEPING);
        }
        b->moved_ = false;
    }
}

}  // namespace engine
