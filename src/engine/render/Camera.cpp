/*
 * Turns a camera's pose and lens settings into matrices, and converts points between world and
 * viewport space. The view comes from the transform, the projection from the public fields, and
 * heightScale feeds both the projection and the inverse mapping, so the two have to change
 * together. Enabling and disabling keeps the registry that main searches up to date.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Registry.h"

namespace engine {

glm::mat4 Camera::viewMatrix() const {
    // The inverse of the camera's pose without scale: a scaled camera object must not squash the view.
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

// Example: aspect 0.45 against minAspect 0.5625 gives 1.25, so an orthographic half height of 5
// becomes 6.25 and the half width stays 6.25 * 0.45 = 2.81. A zero aspect gives 1 instead of a
// division by zero.
float Camera::heightScale() const {
    return aspect > 0.0f && aspect < minAspect ? minAspect / aspect : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed view space (+z into the screen), depth mapped to -1..1.
    if (orthographic) {
        const float h = orthographicSize * heightScale(), w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    const float scale = heightScale();
    // The tangent is scaled, not the angle, because visible height grows with the tangent: 60
    // degrees at scale 1.25 becomes about 71.6.
    const float fov = scale == 1.0f ? glm::radians(fieldOfView)
                                    : 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * scale);
    return glm::perspectiveLH_NO(fov, aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Keeps a point in the camera's plane from dividing by zero.
    const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec3 local;
    if (orthographic) {
        const float h = orthographicSize * heightScale();
        local = {ndc.x * h * aspect, ndc.y * h, viewport.z};
    } else {
        const float halfH = std::tan(glm::radians(fieldOfView) * 0.5f) * heightScale();
        local = {ndc.x * halfH * aspect * viewport.z, ndc.y * halfH * viewport.z, viewport.z};
    }
    return transform().position() + transform().rotation() * local;
}

ViewRay Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    // A second point one unit deeper gives the perspective direction; orthographic rays are
    // parallel.
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    if (orthographic) return {nearPoint, transform().forward()};
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Camera* Camera::main() {
    static const Tag kMainCamera{"MainCamera"};
    Camera* firstWindow = nullptr;
    for (Camera* c : Registry<Camera>::All()) {
        if (c->gameObject().CompareTag(kMainCamera)) return c;
        if (!firstWindow && c->targetTexture == 0) firstWindow = c;
    }
    return firstWindow;
}

void Camera::OnEnable() {
    Registry<Camera>::Add(this);
}
void Camera::OnDisable() {
    Registry<Camera>::Remove(this);
}
void Camera::OnDestroy() {
    Registry<Camera>::Remove(this);
}

}  // namespace engine
