#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Scene;

/// What the window draws with: implemented by the renderer's GPU back end, so the window knows no renderer.
class WindowSurface {
  public:
    virtual ~WindowSurface() = default;
    /// Draws one frame of the scene into the window's back buffer of the given pixel size.
    virtual void DrawFrame(Scene& scene, glm::ivec2 drawableSize) = 0;
    /// Reads the back buffer just drawn and writes it as a PNG; false (with a log line) when that fails.
    virtual bool SaveFrame(const std::string& path) = 0;
};

}  // namespace engine
