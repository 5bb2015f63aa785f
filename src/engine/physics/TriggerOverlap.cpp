#include "engine/physics/TriggerOverlap.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

bool TriggerOverlap::Describe(const btCollisionObject* o, Shape& s) {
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
            const btVector3 half = t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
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
btScalar TriggerOverlap::SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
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
btScalar TriggerOverlap::SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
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
bool TriggerOverlap::Overlap(const Shape& x, const Shape& y) {
    if (!x.box && !y.box) {
        const btScalar reach = x.r + y.r;
        return SegmentDistance2(x.a, x.b, y.a, y.b) <= reach * reach;
    }
    const Shape& round = x.box ? y : x;
    const Shape& box = x.box ? x : y;
    const btVector3 a = box.pose.invXform(round.a), b = box.pose.invXform(round.b);
    const btScalar reach2 = round.r * round.r;
    // Answers the search below would give too, without it: an end within reach (the ends are where the
    // search starts, computed alike), or the round shape's box clear of the box by more than rounding.
    const auto endDistance2 = [&box](const btVector3& p) {
        btVector3 q = p;
        q.setMax(-box.half);
        q.setMin(box.half);
        return (p - q).length2();
    };
    if (endDistance2(a) <= reach2 || endDistance2(a + (b - a)) <= reach2) return true;
    constexpr btScalar kRounding = 1e-3f;
    for (int i = 0; i < 3; ++i) {
        const btScalar low = std::min(a[i], b[i]) - round.r, high = std::max(a[i], b[i]) + round.r;
        if (low > box.half[i] + kRounding || high < -box.half[i] - kRounding) return false;
    }
    return SegmentBoxDistance2(a, b, box.half) <= reach2;
}

// Shapes whose trigger overlaps are answered here: spheres, capsules and boxes, alone or as the one child
// of a body's compound.
bool TriggerOverlap::IsSimple(const btCollisionObject* o, bool& box) {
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

}  // namespace engine
