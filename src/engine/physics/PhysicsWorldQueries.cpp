#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

constexpr float kFarAway = 1e5f;

// Unit direction and finite length of a cast; false when there is nothing to cast.
bool CastLine(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 1e-12f) || !(maxDistance > 0.f)) return false;
    unit = direction / std::sqrt(len2);
    length = std::min(maxDistance, kFarAway);
    return true;
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
    });
}

}  // namespace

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
