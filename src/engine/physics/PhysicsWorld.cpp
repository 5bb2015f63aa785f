#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
// Solid contacts count from this separation on, like a contact offset; triggers only when they overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kFarAway = 1e5f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}
glm::vec3 Abs(const glm::vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Unit direction and finite length of a cast; false when there is nothing to cast.
bool CastLine(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 1e-12f) || !(maxDistance > 0.f)) return false;
    unit = direction / std::sqrt(len2);
    length = std::min(maxDistance, kFarAway);
    return true;
}

}  // namespace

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
        int flags = kColliderObject;
        if (c.builtTrigger_) flags |= kTriggerFlag;
        if (c.body_ && !c.body_->kinematic_) flags |= kDynamicFlag;
        o.setUserIndex(flags);
        o.setUserIndex2(static_cast<int>(LayerMask::ForLayer(c.builtLayer_)));
        o.setUserIndex3(c.body_ ? c.body_->key_ : 0);
    }

    static void Tag(RigidBody& b) {
        btRigidBody& o = *b.body_;
        int flags = kBodyObject;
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

    static bool LayersTouch(uint32_t a, uint32_t b) {
        for (int i = 0; i < Layers::kCount; ++i)
            if ((a >> i) & 1u)
                for (int j = 0; j < Layers::kCount; ++j)
                    if (((b >> j) & 1u) && Layers::Collide(i, j)) return true;
        return false;
    }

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
        if (Kind(o) == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
        if (Kind(o) != kBodyObject) return nullptr;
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

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return Structural(static_cast<btCollisionObject*>(p0->m_clientObject),
                              static_cast<btCollisionObject*>(p1->m_clientObject));
        }
    };

    // What a trigger test needs of a shape: a sphere or capsule as a segment and a radius, or a box.
    struct Simplified {
        bool box = false;
        btVector3 a, b;  // segment ends of a round shape
        btScalar r = 0.f;
        btTransform pose;  // of a box
        btVector3 half;
    };

    static bool Simplify(const btCollisionObject* o, Simplified& s) {
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform t = o->getWorldTransform();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (compound->getNumChildShapes() != 1) return false;
            t = t * compound->getChildTransform(0);
            shape = compound->getChildShape(0);
        }
        switch (shape->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE:
                s.a = s.b = t.getOrigin();
                s.r = static_cast<const btSphereShape*>(shape)->getRadius();
                return true;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                const btVector3 half =
                    t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
                s.a = t.getOrigin() - half;
                s.b = t.getOrigin() + half;
                s.r = capsule->getRadius();
                return true;
            }
            case BOX_SHAPE_PROXYTYPE:
                s.box = true;
                s.pose = t;
                s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                return true;
            default:
                return false;
        }
    }

    // Squared distance from the segment a-b to the box of these half extents centred at the origin.
    static btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
        const btVector3 d = b - a;
        auto at = [&](btScalar t) {
            const btVector3 p = a + d * t;
            btVector3 q = p;
            q.setMax(-half);
            q.setMin(half);
            return (p - q).length2();
        };
        btScalar best = std::min(at(0.f), at(1.f));
        if (d.length2() < 1e-12f) return best;
        // The distance to a convex set is convex along a line: close in on its minimum by thirds.
        btScalar lo = 0.f, hi = 1.f;
        for (int i = 0; i < 40; ++i) {
            const btScalar m1 = lo + (hi - lo) / 3.f, m2 = hi - (hi - lo) / 3.f;
            if (at(m1) < at(m2))
                hi = m2;
            else
                lo = m1;
        }
        return std::min(best, at(0.5f * (lo + hi)));
    }

    // Squared distance between the segments p1-q1 and p2-q2.
    static btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                     const btVector3& q2) {
        const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
        const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
        constexpr btScalar kTiny = 1e-12f;
        btScalar s = 0.f, t = 0.f;
        if (a <= kTiny && e <= kTiny) return r.length2();
        if (a <= kTiny) {
            t = std::clamp(f / e, 0.f, 1.f);
        } else {
            const btScalar c = d1.dot(r);
            if (e <= kTiny) {
                s = std::clamp(-c / a, 0.f, 1.f);
            } else {
                const btScalar b = d1.dot(d2), denom = a * e - b * b;
                s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
                t = (b * s + f) / e;
                if (t < 0.f) {
                    t = 0.f;
                    s = std::clamp(-c / a, 0.f, 1.f);
                } else if (t > 1.f) {
                    t = 1.f;
                    s = std::clamp((b - c) / a, 0.f, 1.f);
                }
            }
        }
        return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
    }

    // Whether two simple shapes, not both boxes, overlap.
    static bool Overlap(const Simplified& x, const Simplified& y) {
        if (!x.box && !y.box) {
            const btScalar reach = x.r + y.r;
            return SegmentDistance2(x.a, x.b, y.a, y.b) <= reach * reach;
        }
        const Simplified& round = x.box ? y : x;
        const Simplified& box = x.box ? x : y;
        return SegmentBoxDistance2(box.pose.invXform(round.a), box.pose.invXform(round.b), box.half) <=
               round.r * round.r;
    }

    // Shapes whose trigger overlaps are answered here: spheres, capsules and boxes, alone or as the one child
    // of a body's compound.
    static bool Simple(const btCollisionObject* o, bool& box) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (compound->getNumChildShapes() != 1) return false;
            shape = compound->getChildShape(0);
        }
        const int type = shape->getShapeType();
        box = type == BOX_SHAPE_PROXYTYPE;
        return box || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    }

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
            if (!((Flags(o0) | Flags(o1)) & kTriggerFlag) || !Simple(o0, box0) || !Simple(o1, box1) ||
                (box0 && box1)) {
                btCollisionDispatcher::defaultNearCallback(pair, d, info);
                return;
            }
            int& touching = pair.m_internalTmpValue;
            if (!MayTouch(o0, o1)) {
                touching = 0;
                return;
            }
            if (o0->isActive() || o1->isActive()) {
                Simplified s0, s1;
                Simplify(o0, s0);
                Simplify(o1, s1);
                touching = Overlap(s0, s1) ? 1 : 0;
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

    struct RayCollector : btCollisionWorld::RayResultCallback {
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
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(r.m_collisionObject, child);
            if (!HitAccepts(c, mask, triggers)) return m_closestHitFraction;
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const float distance = r.m_hitFraction * length;
            const RaycastHit hit{c, origin + unit * distance, glm::normalize(ToGlm(n)), distance};
            if (all) {
                all->push_back(hit);
                return m_closestHitFraction;
            }
            best = hit;
            found = true;
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };

    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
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
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // Bullet sometimes reports a collider the sphere starts in, at distance 0: casts never do.
            if (r.m_hitFraction <= 0.f) return m_closestHitFraction;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = ColliderAt(r.m_hitCollisionObject, child);
            if (!HitAccepts(c, mask, triggers)) return m_closestHitFraction;
            const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         r.m_hitNormalLocal;
            const RaycastHit hit{c, ToGlm(r.m_hitPointLocal), glm::normalize(ToGlm(n)),
                                 r.m_hitFraction * length};
            if (all) {
                all->push_back(hit);
                return m_closestHitFraction;
            }
            best = hit;
            found = true;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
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
        void predictUnconstraintMotion(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    };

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

namespace {

std::vector<std::pair<const Scene*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
    return worlds;
}

// Pose of a collider relative to the body that carries it, from the local placements in between: exact, so
// that a moving body does not look as if its colliders moved on it.
void RelativePose(const Collider& c, const RigidBody& b, glm::vec3& pos, glm::quat& rot) {
    pos = c.center;
    rot = glm::quat(1.f, 0.f, 0.f, 0.f);
    for (const Transform* t = &c.transform(); t && t != &b.transform(); t = t->parent()) {
        pos = t->localPosition + t->localRotation * (t->localScale * pos);
        rot = t->localRotation * rot;
    }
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

PhysicsWorld::~PhysicsWorld() {
    TearDown();
}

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
    matrixVersion_ = Layers::matrixVersion();
    Registry().emplace_back(&scene, this);
    hookTarget_ = std::make_shared<PhysicsWorld*>(this);
    scene.AddStepHook([target = hookTarget_](float dt) {
        if (*target) (*target)->Step(dt);
    });
}

void PhysicsWorld::OnDestroy() {
    TearDown();
}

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
    for (RigidBody* b : bodies_) b->ApplyMassAndGravity();
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.world_ || !impl_) return;
    c.world_ = this;
    colliders_.push_back(&c);
    Resolve(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.world_ != this) return;
    Detach(c);
    DropPairsOf(c);
    std::erase(colliders_, &c);
    std::erase(impl_->movedStatics, &c);
    c.world_ = nullptr;
    c.chainLength_ = -1;
}

RigidBody* PhysicsWorld::FindBody(Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->world_ == this) return b;
    return nullptr;
}

void PhysicsWorld::Resolve(Collider& c) {
    RigidBody* body = FindBody(c);
    Detach(c);
    c.body_ = body;
    c.builtDims_ = c.dimensions();
    c.builtScale_ = Abs(c.transform().lossyScale());
    c.builtCenter_ = c.center;
    c.builtTrigger_ = c.isTrigger;
    if (body) {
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
        if (std::erase(b->solids_, &c) > 0) RebuildShape(*b);
        std::erase(b->triggers_, &c);
    }
    c.childIndex_ = -1;
}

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
    if (c.chainLength_ < 0) return true;
    const Transform* t = &c.transform();
    for (int i = 0; i < c.chainLength_; ++i) {
        t = t->parent();
        if (t != c.chain_[i]) return true;
    }
    return c.body_ ? false : t->parent() != nullptr;
}

void PhysicsWorld::RebuildColliderObject(Collider& c) {
    auto& world = impl_->world;
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    if (o.getBroadphaseHandle()) world.removeCollisionObject(&o);
    auto old = std::move(c.shape_);
    c.shape_ = c.MakeShape(c.builtDims_, c.builtScale_);
    o.setCollisionShape(c.shape_.get());
    int flags = c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.builtTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setUserPointer(&c);
    Impl::Tag(c);
    o.setFriction(0.6f);
    if (c.body_) {
        o.setWorldTransform(c.body_->body_->getWorldTransform() * MakeTransform(c.syncedPos_, c.syncedRot_));
    } else {
        c.syncedPos_ = c.worldCenter();
        c.syncedRot_ = c.transform().rotation();
        o.setWorldTransform(MakeTransform(c.syncedPos_, c.syncedRot_));
    }
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A new object is tested against resting bodies once; afterwards it rests too.
    o.forceActivationState(ACTIVE_TAG);
    if (!c.body_) impl_->movedStatics.push_back(&c);
}

void PhysicsWorld::RebuildShape(RigidBody& b) {
    btRigidBody& rb = *b.body_;
    const bool inWorld = rb.getBroadphaseHandle() != nullptr;
    if (inWorld) impl_->world.removeRigidBody(&rb);
    auto old = std::move(b.shape_);
    b.hollow_ = b.solids_.empty();
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    if (b.hollow_) {
        rb.setCollisionShape(&impl_->placeholder);
    } else if (b.solids_.size() == 1 && &b.solids_[0]->gameObject() == &b.gameObject() &&
               b.solids_[0]->syncedPos_ == glm::vec3(0.f) && b.solids_[0]->syncedRot_ == identity) {
        // A part on a child always goes into a compound, so that turning the child moves it in place.
        rb.setCollisionShape(b.solids_[0]->shape_.get());
        b.solids_[0]->childIndex_ = 0;
    } else {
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
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Impl::Tag(b);
    impl_->world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.ApplyMassAndGravity();
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.world_ || !impl_) return;
    b.world_ = this;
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
    b.body_->setWorldTransform(MakeTransform(b.syncedPos_, b.syncedRot_));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.solids_.clear();
    b.triggers_.clear();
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
    for (Collider* c : below)
        if (c->world_ == this && FindBody(*c) != c->body_) Resolve(*c);
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.world_ != this) return;
    auto& carried = impl_->scratch;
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
        c->body_ = nullptr;
        c->chainLength_ = -1;
        // Still switched on (only the body went): it falls to the next body up, or stands still.
        if (c->world_ == this && c->isActiveAndEnabled()) Resolve(*c);
    }
}

void PhysicsWorld::BodyFlagsChanged(RigidBody& b) {
    if (b.world_ != this) return;
    impl_->world.removeRigidBody(b.body_.get());
    InsertBody(b);
    b.body_->activate(true);
    for (Collider* c : b.triggers_) Impl::Tag(*c);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    if (!impl_) return;
    PreSync(true);
    overlaps_.clear();
    impl_->world.stepSimulation(dt, 1, dt);
    PostSync();
    CollectContacts();
    DispatchContacts();
}

void PhysicsWorld::SyncBody(RigidBody& b, bool applyMoves) {
    btRigidBody& rb = *b.body_;
    const glm::vec3 p = b.transform().position();
    const glm::quat q = b.transform().rotation();
    bool changed = false;
    if (p != b.syncedPos_ || q != b.syncedRot_) {
        b.syncedPos_ = p;
        b.syncedRot_ = q;
        rb.setWorldTransform(MakeTransform(p, q));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        changed = true;
    }
    if (applyMoves && (b.hasMovePosition_ || b.hasMoveRotation_)) {
        btTransform target = rb.getWorldTransform();
        if (b.hasMovePosition_) target.setOrigin(ToBt(b.movePosition_));
        if (b.hasMoveRotation_) target.setRotation(ToBt(b.moveRotation_));
        rb.setWorldTransform(target);
        // A kinematic body keeps its old pose as the interpolation start: Bullet derives its velocity from
        // it.
        if (!b.kinematic_) rb.setInterpolationWorldTransform(target);
        if (b.hasMovePosition_) b.syncedPos_ = b.movePosition_;
        b.hasMovePosition_ = b.hasMoveRotation_ = false;
        b.moved_ = true;
        changed = true;
    }
    if (!changed) return;
    rb.activate(true);
    impl_->world.updateSingleAabb(&rb);
    b.placeTriggers_ = true;
    if (!applyMoves) PlaceCarriedTriggers(b);
}

void PhysicsWorld::PlaceCarriedTriggers(RigidBody& b) {
    const btTransform& bodyPose = b.body_->getWorldTransform();
    const int state = b.body_->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (Collider* c : b.triggers_) {
        c->object_->setWorldTransform(bodyPose * MakeTransform(c->syncedPos_, c->syncedRot_));
        c->object_->forceActivationState(state);
        impl_->world.updateSingleAabb(c->object_.get());
    }
    b.placeTriggers_ = false;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (ChainChanged(c) || c.isTrigger != c.builtTrigger_) {
        Resolve(c);
        return;
    }
    if (c.gameObject().layer != c.builtLayer_) {
        // Pairs were chosen by layer: put the object back into the broadphase under its new one.
        if (c.body_ && !c.builtTrigger_) {
            RebuildShape(*c.body_);
        } else if (c.object_ && c.object_->getBroadphaseHandle()) {
            impl_->world.removeCollisionObject(c.object_.get());
            Impl::Tag(c);
            impl_->world.addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter,
                                            btBroadphaseProxy::AllFilter);
            c.object_->forceActivationState(ACTIVE_TAG);
            if (!c.body_) impl_->movedStatics.push_back(&c);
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
        if (!reshaped && !moved) return;
        c.syncedPos_ = pos;
        c.syncedRot_ = rot;
        // A part that moves on its body wakes it: resting pairs are not looked at again.
        b->body_->activate(true);
        if (c.builtTrigger_) {
            if (reshaped) RebuildColliderObject(c);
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
            c.shape_ = reshaped ? c.MakeShape(dims, scale) : std::move(old);
            RebuildShape(*b);
        }
        return;
    }
    if (reshaped) {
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
    impl_->movedStatics.push_back(&c);
}

void PhysicsWorld::RefreshAllPairs() {
    for (Collider* c : colliders_)
        if (c->object_ && c->object_->getBroadphaseHandle()) {
            impl_->world.removeCollisionObject(c->object_.get());
            impl_->world.addCollisionObject(c->object_.get(), btBroadphaseProxy::DefaultFilter,
                                            btBroadphaseProxy::AllFilter);
            c->object_->forceActivationState(ACTIVE_TAG);
            if (!c->body_) impl_->movedStatics.push_back(c);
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
    for (RigidBody* b : bodies_) SyncBody(*b, applyMoves);
    for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (RigidBody* b : bodies_)
        if (b->placeTriggers_) PlaceCarriedTriggers(*b);
}

void PhysicsWorld::WriteBack(RigidBody& b) {
    btRigidBody& rb = *b.body_;
    btTransform pose = rb.getWorldTransform();
    glm::vec3 p = ToGlm(pose.getOrigin());
    // Locked axes hold exactly, whatever the solver did.
    const glm::vec3 free = b.LinearMask();
    p = p * free + b.syncedPos_ * (glm::vec3(1.f) - free);
    if (free != glm::vec3(1.f)) {
        pose.setOrigin(ToBt(p));
        rb.setWorldTransform(pose);
    }
    const btQuaternion r = pose.getRotation();
    b.transform().SetPosition(p);
    b.transform().SetRotation(glm::quat(r.w(), r.x(), r.y(), r.z()));
    b.syncedPos_ = b.transform().position();
    b.syncedRot_ = b.transform().rotation();
    PlaceCarriedTriggers(b);
}

void PhysicsWorld::PostSync() {
    for (Collider* c : impl_->movedStatics)
        if (c->object_) c->object_->forceActivationState(ISLAND_SLEEPING);
    impl_->movedStatics.clear();
    for (RigidBody* b : bodies_) {
        const bool active = b->body_->isActive();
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

// ---- contacts ----

void PhysicsWorld::CollectContacts() {
    current_.clear();
    for (const Pair& p : overlaps_)
        if (p.a->world_ == this && p.b->world_ == this &&
            Layers::Collide(p.a->gameObject().layer, p.b->gameObject().layer))
            current_.push_back(p);
    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const bool trigger =
            ((Impl::Flags(m->getBody0()) | Impl::Flags(m->getBody1())) & Impl::kTriggerFlag) != 0;
        const float limit = trigger ? 0.f : kContactOffset;
        // One manifold holds the points of one pair of colliders (a compound keeps one manifold a child).
        int touching = -1;
        for (int j = 0; j < points && touching < 0; ++j)
            if (m->getContactPoint(j).getDistance() <= limit) touching = j;
        if (touching < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(touching);
        Collider* c0 = Impl::ColliderAt(m->getBody0(), p.m_index0);
        Collider* c1 = Impl::ColliderAt(m->getBody1(), p.m_index1);
        if (!c0 || !c1 || c0 == c1 || c0->world_ != this || c1->world_ != this) continue;
        if (!Layers::Collide(c0->gameObject().layer, c1->gameObject().layer)) continue;
        if (c0->id_ > c1->id_) std::swap(c0, c1);
        current_.push_back({c0, c1, (uint64_t{c0->id_} << 32) | c1->id_, trigger});
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
}

void PhysicsWorld::DispatchContacts() {
    events_.clear();
    // Exits first, so that a creature leaving one hunter's reach and entering another's ends up fleeing.
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            if (previous_[i].trigger) events_.push_back({Event::Exit, previous_[i].a, previous_[i].b});
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    i = j = 0;
    while (j < current_.size()) {
        if (i < previous_.size() && previous_[i].key < current_[j].key) {
            ++i;
        } else if (i < previous_.size() && previous_[i].key == current_[j].key) {
            ++i;
            ++j;
        } else {
            const Pair& p = current_[j++];
            events_.push_back({p.trigger ? Event::Enter : Event::Collision, p.a, p.b});
        }
    }
    previous_.swap(current_);
    if (events_.empty()) return;
    for (const Event& e : events_) {
        if (e.a->world_ != this || e.b->world_ != this) continue;
        Deliver(e.kind, *e.a, *e.b);
        if (e.a->world_ != this || e.b->world_ != this) continue;
        Deliver(e.kind, *e.b, *e.a);
    }
}

void PhysicsWorld::Deliver(Event::Kind kind, Collider& self, Collider& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (self.body_ && &self.body_->gameObject() != targets[0]) targets[1] = &self.body_->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        const auto& components = target->components();
        for (size_t k = 0; k < components.size(); ++k) {
            Component* comp = components[k].get();
            if (!comp->isActiveAndEnabled()) continue;
            switch (kind) {
                case Event::Exit:
                    comp->OnTriggerExit(other);
                    break;
                case Event::Enter:
                    comp->OnTriggerEnter(other);
                    break;
                case Event::Collision:
                    comp->OnCollisionEnter(other);
                    break;
            }
            if (self.world_ != this || other.world_ != this) return;
        }
    }
}

void PhysicsWorld::DropPairsOf(const Collider& c) {
    std::erase_if(previous_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Impl::RayCollector cb;
    if (!impl_ || !CastLine(direction, maxDistance, cb.unit, cb.length)) return std::nullopt;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.origin = origin;
    impl_->world.rayTest(ToBt(origin), ToBt(origin + cb.unit * cb.length), cb);
    if (!cb.found) return std::nullopt;
    return cb.best;
}

namespace {
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
    });
}
}  // namespace

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, std::vector<RaycastHit>& out, QueryTriggers triggers) {
    out.clear();
    Impl::RayCollector cb;
    if (!impl_ || !CastLine(direction, maxDistance, cb.unit, cb.length)) return 0;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.all = &out;
    impl_->world.rayTest(ToBt(origin), ToBt(origin + cb.unit * cb.length), cb);
    SortHits(out);
    return static_cast<int>(out.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    Impl::SweepCollector cb;
    if (!impl_ || !(radius > 0.f) || !CastLine(direction, maxDistance, cb.unit, cb.length))
        return std::nullopt;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.origin = origin;
    impl_->querySphere.setUnscaledRadius(radius);
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    impl_->world.convexSweepTest(&impl_->querySphere, MakeTransform(origin, identity),
                                 MakeTransform(origin + cb.unit * cb.length, identity), cb);
    if (!cb.found) return std::nullopt;
    return cb.best;
}

int PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out,
                                QueryTriggers triggers) {
    out.clear();
    Impl::SweepCollector cb;
    if (!impl_ || !(radius > 0.f) || !CastLine(direction, maxDistance, cb.unit, cb.length)) return 0;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.all = &out;
    impl_->querySphere.setUnscaledRadius(radius);
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    impl_->world.convexSweepTest(&impl_->querySphere, MakeTransform(origin, identity),
                                 MakeTransform(origin + cb.unit * cb.length, identity), cb);
    SortHits(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::vector<Collider*>& out, QueryTriggers triggers) {
    out.clear();
    if (!impl_ || !(radius > 0.f)) return 0;
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setWorldTransform(MakeTransform(center, glm::quat(1.f, 0.f, 0.f, 0.f)));
    Impl::OverlapCollector cb;
    cb.query = &impl_->queryObject;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    impl_->world.contactTest(&impl_->queryObject, cb);
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->id() < y->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int>(out.size());
}

}  // namespace engine
