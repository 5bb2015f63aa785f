#pragma once

#include <vector>

namespace engine {

class Scene;
class Camera;

/// The enabled cameras of a scene in drawing order: rising depth, render targets before the window.
class CameraOrder {
  public:
    /// The returned list is reused by the next call.
    static const std::vector<Camera*>& For(const Scene& scene);
};

}  // namespace engine
