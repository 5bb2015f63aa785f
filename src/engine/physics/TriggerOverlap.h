#pragma once

#include <LinearMath/btTransform.h>

class btCollisionObject;

namespace engine {

/// Exact overlap tests for the shapes triggers meet most (spheres, capsules, boxes): a trigger needs only a
/// yes or no, which these answer far cheaper than Bullet's penetration solver.
class TriggerOverlap {
  public:
    /// A sphere or capsule as a segment and a radius, or a box.
    struct Shape {
        bool box = false;
        btVector3 a, b;  // segment ends of a round shape
        btScalar r = 0.f;
        btTransform pose;  // of a box
        btVector3 half;
    };

    /// Whether the object's shape is one of these, alone or as the one child of a compound; box tells which.
    static bool IsSimple(const btCollisionObject* o, bool& box);
    /// The object's shape in world space; false when it is not a simple one.
    static bool Describe(const btCollisionObject* o, Shape& s);
    /// Whether two shapes, not both boxes, overlap; touching counts.
    static bool Overlap(const Shape& x, const Shape& y);

    /// Squared distance between the segments p1-q1 and p2-q2.
    static btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                                     const btVector3& q2);
    /// Squared distance from the segment a-b to the box of these half extents centred at the origin.
    static btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half);
};

}  // namespace engine
