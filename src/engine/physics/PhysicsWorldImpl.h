#pragma once

// Engine-internal: Bullet's side of the PhysicsWorld, shared by its source files.

#include <btBulletDynamicsCommon.h>

#include <bit>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine {

namespace physics_detail {

// What a Bullet object's user pointer stands for.
inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

}  // namespace physics_detail

/// Bullet's objects and the callbacks that ask the game's rules which pairs may touch.
struct PhysicsWorld::Impl {
    // Each Bullet object carries what pair tests need in its user indices, so that the tests read no game
    // objects: the kind and flags, the layer bits, and the key of its body (0 when static).
    static constexpr int kKindMask = 0xF;
    static constexpr int kTriggerFlag = 1 << 4;
    static constexpr int kDynamicFlag = 1 << 5;
    static constexpr int kHollowFlag = 1 << 6;

    static void Tag(Collider& c) {
        btCollisionObject& o = *c.object_;
        c.builtLayer_ = c.gameObject().layer;
        int flags = physics_detail::kColliderObject;
        if (c.builtTrigger_) flags |= kTriggerFlag;
        if (c.body_ && !c.body_->kinematic_) flags |= kDynamicFlag;
        o.setUserIndex(flags);
        o.setUserIndex2(static_cast<int>(LayerMask::ForLayer(c.builtLayer_)));
        o.setUserIndex3(c.body_ ? c.body_->key_ : 0);
    }

    static void Tag(RigidBody& b) {
        btRigidBody& o = *b.body_;
        int flags = physics_detail::kBodyObject;
        if (!b.kinematic_) flags |= kDynamicFlag;
        if (b.hollow_) flags |= kHollowFlag;
        uint32_t layers = 0;
        for (Collider* c : b.solids_) {
            c->builtLayer_ = c->gameObject().layer;
            layers |= LayerMask::ForLayer(c->builtLayer_);
        }
        o.setUserIndex(flags);
        o.setUserIndex2(static_cast<int>(layers));
        o.setUserIndex3(b.key_);
    }

    static int Kind(const btCollisionObject* o) { return o->getUserIndex() & kKindMask; }
    static int Flags(const btCollisionObject* o) { return o->getUserIndex(); }
    static uint32_t LayerBits(const btCollisionObject* o) {
        return static_cast<uint32_t>(o->getUserIndex2());
    }

    // Each layer's row of the matrix is a mask of the layers it touches.
    static uint32_t TouchedBy(uint32_t layers) {
        uint32_t touched = 0;
        for (uint32_t rest = layers; rest != 0; rest &= rest - 1)
            touched |= Layers::CollisionMask(std::countr_zero(rest));
        return touched;
    }
    static bool LayersTouch(uint32_t a, uint32_t b) { return (TouchedBy(a) & b) != 0; }

    // Pairs that can never touch while the objects keep their layers: the broadphase keeps no pair for them,
    // so a change of layer or of the matrix makes the world refresh the objects' pairs.
    static bool Structural(const btCollisionObject* a, const btCollisionObject* b) {
        if (Kind(a) == 0 || Kind(b) == 0) return false;
        if ((Flags(a) | Flags(b)) & kHollowFlag) return false;
        const int keyA = a->getUserIndex3(), keyB = b->getUserIndex3();
        if (keyA == 0 && keyB == 0) return false;  // static with static
        if (keyA == keyB) return false;            // parts of one body
        return LayersTouch(LayerBits(a), LayerBits(b));
    }

    static bool MayTouch(const btCollisionObject* a, const btCollisionObject* b) {
        if (!Structural(a, b)) return false;
        const int either = Flags(a) | Flags(b);
        return (either & kTriggerFlag) || (either & kDynamicFlag);  // solids need a moving body
    }

    // The collider behind a Bullet object; index is the child of a body's compound shape.
    static Collider* ColliderAt(const btCollisionObject* o, int index) {
        if (Kind(o) == physics_detail::kColliderObject) return static_cast<Collider*>(o->getUserPointer());
        if (Kind(o) != physics_detail::kBodyObject) return nullptr;
        auto* b = static_cast<RigidBody*>(o->getUserPointer());
        if (b->hollow_) return nullptr;
        if (b->solids_.size() == 1) return b->solids_[0];
        if (index < 0 || index >= static_cast<int>(b->solids_.size())) return nullptr;
        return b->solids_[static_cast<size_t>(index)];
    }

    static bool QueryAccepts(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
        if (Kind(o) == 0 || (Flags(o) & kHollowFlag)) return false;
        if (triggers == QueryTriggers::Ignore && (Flags(o) & kTriggerFlag)) return false;
        return (LayerBits(o) & mask) != 0;
    }

    static bool HitAccepts(const Collider* c, uint32_t mask, QueryTriggers triggers) {
        return c && c->world_ && LayerMask::Contains(mask, c->gameObject().layer) &&
               (triggers == QueryTriggers::Collide || !c->builtTrigger_);
    }

    // Most pairs the tree finds are creatures side by side on layers that never touch: the proxies carry
    // their layers and the layers those touch, so that such a pair is turned away without reading either
    // object.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
            return Structural(static_cast<btCollisionObject*>(p0->m_clientObject),
                              static_cast<btCollisionObject*>(p1->m_clientObject));
        }
    };

    // Narrow-phase gate: resting pairs cost nothing, and the live layer matrix applies.
    struct Dispatcher : btCollisionDispatcher {
        explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
            setNearCallback(&Dispatcher::Near);
        }
        PhysicsWorld* owner = nullptr;

        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
            if (!o0->isActive() && !o1->isActive()) return false;
            return MayTouch(o0, o1);
        }

        // A trigger only asks whether simple shapes overlap: answered here, exactly, without Bullet's
        // penetration solver. The answer stays on the pair, so that a resting pair keeps it for free.
        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            bool box0, box1;
            if (!((Flags(o0) | Flags(o1)) & kTriggerFlag) || !TriggerOverlap::IsSimple(o0, box0) ||
                !TriggerOverlap::IsSimple(o1, box1) || (box0 && box1)) {
                btCollisionDispatcher::defaultNearCallback(pair, d, info);
                return;
            }
            int& touching = pair.m_internalTmpValue;
            if (!MayTouch(o0, o1)) {
                touching = 0;
                return;
            }
            if (o0->isActive() || o1->isActive()) {
                TriggerOverlap::Shape s0, s1;
                TriggerOverlap::Describe(o0, s0);
                TriggerOverlap::Describe(o1, s1);
                touching = TriggerOverlap::Overlap(s0, s1) ? 1 : 0;
            }
            if (!touching) return;
            Collider* c0 = ColliderAt(o0, -1);
            Collider* c1 = ColliderAt(o1, -1);
            if (!c0 || !c1) return;
            if (c0->id_ > c1->id_) std::swap(c0, c1);
            static_cast<Dispatcher&>(d).owner->overlaps_.push_back(
                {c0, c1, (uint64_t{c0->id_} << 32) | c1->id_, true});
        }
    };

    // What ray and sphere casts share: the filter, the cast's frame, and keeping the nearest hit or every
    // hit.
    template <class Callback>
    struct CastCollector : Callback {
        uint32_t mask;
        QueryTriggers triggers;
        glm::vec3 origin, unit;
        float length;
        std::vector<RaycastHit>* all = nullptr;
        RaycastHit best;
        bool found = false;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        // An all-hits cast keeps going at its full length; a nearest-hit cast shortens to this one.
        btScalar Keep(const RaycastHit& hit, btScalar fraction) {
            if (all) {
                all->push_back(hit);
                return this->m_closestHitFraction;
            }
            best = hit;
            found = true;
            this->m_closestHitFraction = fraction;
            return fraction;
        }
    };

    struct RayCollector : CastCollector<btCollisionWorld::RayResultCallback> {
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(r.m_collisionObject, child);
            if (!HitAccepts(c, mask, triggers)) return m_closestHitFraction;
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const float distance = r.m_hitFraction * length;
            if (!all) m_collisionObject = r.m_collisionObject;
            return Keep({c, origin + unit * distance, glm::normalize(physics_detail::ToGlm(n)), distance},
                        r.m_hitFraction);
        }
    };

    struct SweepCollector : CastCollector<btCollisionWorld::ConvexResultCallback> {
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // Bullet sometimes reports a collider the sphere starts in, at distance 0: casts never do.
            if (r.m_hitFraction <= 0.f) return m_closestHitFraction;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(r.m_hitCollisionObject, child);
            if (!HitAccepts(c, mask, triggers)) return m_closestHitFraction;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            return Keep({c, physics_detail::ToGlm(r.m_hitPointLocal),
                         glm::normalize(physics_detail::ToGlm(n)), r.m_hitFraction * length},
                        r.m_hitFraction);
        }
    };

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<Collider*>* out;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0.f) return 0.f;
            const bool firstIsQuery = w0->getCollisionObject() == query;
            Collider* c = firstIsQuery ? ColliderAt(w1->getCollisionObject(), index1)
                                       : ColliderAt(w0->getCollisionObject(), index0);
            if (HitAccepts(c, mask, triggers)) out->push_back(c);
            return 0.f;
        }
    };

    // Resting bodies are not moved by Bullet anyway; its own loop would still damp and predict each of them.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Only bodies move by Bullet's hand: colliders of their own, and triggers a body carries, have their
        // boxes brought up to date by the world whenever it places them.
        void updateAabbs() override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
                if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
        }
        // Without continuous detection nothing reads the predicted pose: only damping is left to do. It is
        // Bullet's own damping (no body asks for the additional kind), with each power worked out once for
        // the drag and step it is asked for: the bodies share a few drags, and powf was most of the work.
        void predictUnconstraintMotion(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
                body->setLinearVelocity(body->getLinearVelocity() *
                                        linearKeep.Of(btScalar(1) - body->getLinearDamping(), timeStep));
                body->setAngularVelocity(body->getAngularVelocity() *
                                         angularKeep.Of(btScalar(1) - body->getAngularDamping(), timeStep));
            }
        }
        // The last power asked for and its value.
        struct Power {
            btScalar base = -1.f, exponent = 0.f, value = 0.f;
            btScalar Of(btScalar b, btScalar e) {
                if (b != base || e != exponent) {
                    base = b;
                    exponent = e;
                    value = btPow(b, e);
                }
                return value;
            }
        };
        Power linearKeep, angularKeep;
        void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
    };

    static constexpr btScalar kBroadphaseSlack = 0.5f;

    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        // Thousands of creatures rest on the ground at once: keep their manifolds out of the heap.
        info.m_defaultMaxPersistentManifoldPoolSize = 8192;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 8192;
        return info;
    }

    Impl()
        : config(PoolSizes()),
          dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config),
          querySphere(1.f),
          placeholder(0.05f) {
        world.setForceUpdateAllAabbs(false);
        // Steps are short against the creatures' speeds: no swept boxes, no time of impact.
        world.getDispatchInfo().m_useContinuous = false;
        // An object's box in the broadphase is grown by this much, so that it searches the tree for new pairs
        // only once it has left that room: a creature crossing its own box takes a few dozen steps, and a
        // trigger the size of the user's surroundings would otherwise visit every creature in it each step.
        // Pairs found early cost a test each; touching is still decided on the true shapes.
        gDbvtMargin = kBroadphaseSlack;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        queryObject.setCollisionShape(&querySphere);
    }

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
    btSphereShape querySphere;
    btCollisionObject queryObject;
    btSphereShape placeholder;
    std::vector<Collider*> scratch;
    std::vector<Collider*> movedStatics;
};

}  // namespace engine
