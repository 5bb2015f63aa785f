#pragma once

namespace engine {

class Scene;

/// What a window adds to the loop: events before the frame, drawing and presenting after it.
/// Headless runs have none.
class FrameBackend {
  public:
    virtual ~FrameBackend() = default;
    /// Reads window and input events; returns false when the user closed the window.
    virtual bool PollEvents(Scene& scene) = 0;
    /// Draws the scene and shows the frame.
    virtual void Present(Scene& scene) = 0;
};

}  // namespace engine
