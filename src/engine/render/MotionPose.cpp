#include "engine/render/MotionPose.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
struct BodyRow {
    float frequency, bob, lunge, squash, leanBase, leanSwing, yawSwing;
};
// One row per motion; the limbs' rows live in the vertex shader.
constexpr BodyRow kRows[6] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     // none
    {1.0f, 0.0f, 0.0f, 0.05f, 0.0f, 0.0f, 0.0f},    // idle: breathing
    {1.0f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     // idle-2: little hops
    {1.0f, 0.1f, 0.0f, 0.0f, 0.2f, 0.0f, 0.0f},     // run: a bob per step, leaning in
    {0.5f, 0.0f, 0.3f, -0.15f, 0.0f, 0.35f, 0.0f},  // attack: one lunge over the clip
    {1.0f, 0.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.3f},    // victory: jumps, turning side to side
};
}  // namespace

MotionPose::Pose MotionPose::At(int motion, float t) {
    if (motion <= 0 || motion > 5) return {};
    const BodyRow& r = kRows[motion];
    Pose pose;
    const float d = std::sin(t * 6.2831853f * r.frequency);
    pose.drive = d;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {0.0f, r.bob * std::abs(d), r.lunge * d});
    m = glm::rotate(m, r.yawSwing * d, glm::vec3(0, 1, 0));
    m = glm::rotate(m, r.leanBase + r.leanSwing * d, glm::vec3(1, 0, 0));
    pose.body = glm::scale(m, {1.0f - 0.5f * r.squash * d, 1.0f + r.squash * d, 1.0f - 0.5f * r.squash * d});
    return pose;
}

}  // namespace engine
