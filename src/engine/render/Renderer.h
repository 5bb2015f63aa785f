#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Quad2D.h"

namespace engine {

class Scene;
class Camera;

/// What one frame cost the GPU side: reported by --stats.
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
};

/// The drawing back end. The window calls RenderFrame once a frame: the 3D scene through the main camera,
/// then every overlay drawer in the order they were added (the interface draws itself there with
/// DrawQuads2D).
class Renderer {
  public:
    using OverlayDrawer = std::function<void(Renderer&)>;

    Renderer() = default;
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// A new RGBA8 texture (rgba may be null for an empty one, w*h*4 bytes otherwise); never returns 0.
    virtual uint32_t CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    /// Replaces a w x h block at (x, y); blocks outside the texture are clipped.
    virtual void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(uint32_t id) = 0;
    /// Size of a texture, (0, 0) for an unknown id.
    virtual glm::ivec2 TextureSize(uint32_t id) const = 0;

    /// Draws the quads in order, with alpha blending, canvasSize pixels mapped onto the interface's viewport.
    virtual void DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2 canvasSize) = 0;

    /// A texture that cameras can draw into (Camera::targetTexture) and quads can show; never returns 0.
    virtual uint32_t CreateRenderTarget(int width, int height) = 0;
    /// Draws what one camera sees into its target at once (card pictures made at start-up).
    virtual void RenderCamera(Scene& scene, Camera& camera) = 0;

    /// Draws the scene through its cameras, then the overlays. The default frame for a window.
    virtual void RenderFrame(Scene& scene) = 0;

    /// Sets the drawable size in pixels; the 3D view fills it, the interface fills its safe area.
    virtual void SetDrawableSize(glm::ivec2 size) = 0;
    /// The interface's viewport, the drawable's safe area: x, y (from the top left), width, height.
    virtual glm::ivec4 Viewport() const = 0;

    void AddOverlay(OverlayDrawer drawer) { overlays_.push_back(std::move(drawer)); }

    /// Counts of the last finished frame.
    const FrameStats& lastFrameStats() const { return lastStats_; }

  protected:
    void RunOverlays() {
        for (auto& drawer : overlays_) drawer(*this);
    }
    std::vector<OverlayDrawer> overlays_;
    FrameStats stats_;
    FrameStats lastStats_;
};

}  // namespace engine
