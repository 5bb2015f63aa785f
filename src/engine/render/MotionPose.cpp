/*
 * Turns a motion number and a normalised time into a body matrix and one sine drive value, scaled
 * by the amplitudes in the current motion table.
 */
#include "engine/render/MotionPose.h"

#include "engine/render/MotionTable.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

MotionPose::Pose MotionPose::At(int motion, float t) {
    const MotionTable& table = MotionTable::Current();
    if (motion <= 0 || motion >= table.motionCount()) return {};
    const MotionTable::Body& r = table.bodies[static_cast<size_t>(motion)];
    Pose pose;
    const float d = std::sin(t * 6.2831853f * r.frequency);
    pose.drive = d;
    // Each step multiplies on the right, so a vertex is squashed first, then leaned, turned and
    // moved last.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.0f, r.bob * std::abs(d), r.lunge * d});
    m = glm::rotate(m, r.yawSwing * d, glm::vec3(0, 1, 0));
    m = glm::rotate(m, r.leanBase + r.leanSwing * d, glm::vec3(1, 0, 0));
    // With squash 0.2 and drive 1 the body is 1.2 high and 0.9 wide, which roughly keeps its
    // volume.
    pose.body = glm::scale(m, {1.0f - 0.5f * r.squash * d, 1.0f + r.squash * d, 1.0f - 0.5f * r.squash * d});
    return pose;
}

}  // namespace engine
