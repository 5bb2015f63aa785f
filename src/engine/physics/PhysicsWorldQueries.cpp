/*
 * Answers ray casts, sphere casts and sphere overlaps from Bullet's collision world. A cast sets
 * up a collector with Aim, lets Bullet feed it hits that it filters by layer and trigger rule, and
 * reads the outcome through Finish. The same path serves both kinds of cast: given a list, the
 * collector keeps every hit there, otherwise just the nearest. OverlapSphere runs a contact test
 * instead and gathers colliders. Sphere queries share one querySphere per world and set its radius
 * before each test, so two of them must not run at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Stands in for longer or infinite distances: infinity times a zero component of the direction
// would make the ray's end NaN.
constexpr float kFarAway = 1e5f;

// Unit direction and finite length of a cast; false when there is nothing to cast.
bool CastLine(const glm::vec3& direction, float maxDistance, glm::vec3& unit, float& length) {
    const float len2 = glm::dot(direction, direction);
    // Written as negated comparisons so that NaN is turned away too. The bound is on the squared
    // length, so directions of length 1e-6 or less count as none.
    if (!(len2 > 1e-12f) || !(maxDistance > 0.f)) return false;
    // A direction of (0, 3, 4) has len2 25 and becomes (0, 0.6, 0.8).
    unit = direction / std::sqrt(len2);
    length = std::min(maxDistance, kFarAway);
    return true;
}

// Equal distances fall back to the collider id, so the order does not hang on how Bullet walks its
// tree. Collectors drop hits without a collider, so the pointer is set.
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
    });
}

}  // namespace

// Sets a ray or sphere collector up for a cast; false when there is nothing to cast. With all (emptied by
// the caller), every hit is kept there.
template <class Collector>
static bool Aim(Collector& cb, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                uint32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>* all) {
    // On false the collector's other fields stay unset, so the caller must not run the cast.
    if (!CastLine(direction, maxDistance, cb.unit, cb.length)) return false;
    cb.mask = layerMask;
    cb.triggers = triggers;
    // The ray collector builds its hit point from origin, unit and length: a fraction of 0.25 on a
    // length of 40 lies 10 units along.
    cb.origin = origin;
    cb.all = all;
    return true;
}

// The nearest hit, or nothing; every hit, nearest first, in all when it was given.
template <class Collector>
static std::optional<RaycastHit> Finish(const Collector& cb) {
    if (cb.all) SortHits(*cb.all);
    // An all-hits cast leaves found false, so it returns nothing here and its results are in the
    // list alone.
    if (!cb.found) return std::nullopt;
    return cb.best;
}

// The world's internals come in as a template argument.
template <class Impl>
static std::optional<RaycastHit> CastRay(Impl& impl, const glm::vec3& origin, const glm::vec3& direction,
                                         float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                                         std::vector<RaycastHit>* all) {
    typename Impl::RayCollector cb;
    if (!Aim(cb, origin, direction, maxDistance, layerMask, triggers, all)) return std::nullopt;
    impl.world.rayTest(ToBt(origin), ToBt(origin + cb.unit * cb.length), cb);
    return Finish(cb);
}

// Impl is a private struct of PhysicsWorld, so a free function cannot name it and has it deduced
// from the argument.
template <class Impl>
static std::optional<RaycastHit> CastSphere(Impl& impl, const glm::vec3& origin, float radius,
                                            const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers, std::vector<RaycastHit>* all) {
    typename Impl::SweepCollector cb;
    if (!Aim(cb, origin, direction, maxDistance, layerMask, triggers, all)) return std::nullopt;
    // Has to precede the sweep, as the shape still has the radius of the last sphere query.
    impl.querySphere.setUnscaledRadius(radius);
    const glm::quat identity(1.f, 0.f, 0.f, 0.f);
    // Both ends have the same rotation, so the sphere is only moved, not turned.
    impl.world.convexSweepTest(&impl.querySphere, MakeTransform(origin, identity),
                               MakeTransform(origin + cb.unit * cb.length, identity), cb);
    return Finish(cb);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    if (!impl_) return std::nullopt;
    return CastRay(*impl_, origin, direction, maxDistance, layerMask, triggers, nullptr);
}

int PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t layerMask, std::vector<RaycastHit>& out, QueryTriggers triggers) {
    // Emptied before the cast, so a cast that is refused returns 0 and Finish sorts only this
    // cast's hits.
    out.clear();
    if (impl_) CastRay(*impl_, origin, direction, maxDistance, layerMask, triggers, &out);
    return static_cast<int>(out.size());
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    // A zero, negative or NaN radius finds nothing.
    if (!impl_ || !(radius > 0.f)) return std::nullopt;
    return CastSphere(*impl_, origin, radius, direction, maxDistance, layerMask, triggers, nullptr);
}

int PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, uint32_t layerMask, std::vector<RaycastHit>& out,
                                QueryTriggers triggers) {
    out.clear();
    if (impl_ && radius > 0.f)
        CastSphere(*impl_, origin, radius, direction, maxDistance, layerMask, triggers, &out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::vector<Collider*>& out, QueryTriggers triggers) {
    out.clear();
    if (!impl_ || !(radius > 0.f)) return 0;
    impl_->querySphere.setUnscaledRadius(radius);
    impl_->queryObject.setWorldTransform(MakeTransform(center, glm::quat(1.f, 0.f, 0.f, 0.f)));
    Impl::OverlapCollector cb;
    // Bullet may pass the sphere as either side of a contact; the collector compares with this
    // pointer to pick the other one.
    cb.query = &impl_->queryObject;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.out = &out;
    // The collector skips points with a positive distance, so being near is not enough to be
    // listed.
    impl_->world.contactTest(&impl_->queryObject, cb);
    // A collider is added once for each contact point, so it can appear several times. Sorting by
    // id puts its copies side by side, which unique needs: ids 4, 2, 4 become 2, 4, 4 and then 2,
    // 4.
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->id() < y->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int>(out.size());
}

}  // namespace engine
