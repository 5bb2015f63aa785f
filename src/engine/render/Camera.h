#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// A ray from a camera into the world.
struct ViewRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Looks along its transform's forward axis (+z), up along +y. Perspective or orthographic; draws the layers
/// of its culling mask into the window or into a render target. Viewport space runs from (0, 0) at the bottom
/// left to (1, 1) at the top right; its z is the distance in front of the camera in world units.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    /// Width over height of what the camera draws into (the renderer sets it from the window or target).
    float aspect = 9.0f / 16.0f;
    /// The narrowest shape whose whole width the camera keeps: a view narrower than this (a tall phone) shows
    /// more height instead of less width, so no screen shows less of the world than the authored 9:16.
    float minAspect = 9.0f / 16.0f;
    uint32_t cullingMask = 0xffffffffu;  ///< bit n draws layer n
    glm::vec4 backgroundColor{0.55f, 0.8f, 0.95f, 1.0f};
    /// Distance fog: beyond fogStart what the camera sees fades into fogColor, fully at fogEnd; an end not
    /// beyond the start draws no fog.
    glm::vec4 fogColor{1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    bool clearColor = true;
    /// Render target id from Renderer::CreateRenderTarget; 0 draws into the window.
    uint32_t targetTexture = 0;
    /// Part of the target drawn into, normalised: x, y from the bottom left, width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in rising depth order.
    int depth = 0;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;
    /// How much taller than authored the view is (1 unless the view is narrower than minAspect).
    float heightScale() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    ViewRay ViewportPointToRay(const glm::vec2& viewport) const;

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    /// The camera the game sees through: the first enabled one tagged "MainCamera", else the first enabled
    /// one that draws into the window.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int registryIndex = -1;
};

}  // namespace engine
