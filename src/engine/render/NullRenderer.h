#pragma once

#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws nothing, but keeps textures' sizes and counts what a frame would cost, so headless runs and tests
/// get the same draw-call and triangle figures as the window.
class NullRenderer : public Renderer {
  public:
    uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(uint32_t id) override;
    glm::ivec2 TextureSize(uint32_t id) const override;
    void DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2 canvasSize) override;
    uint32_t CreateRenderTarget(int width, int height) override;
    void RenderCamera(Scene& scene, Camera& camera) override;
    void RenderFrame(Scene& scene) override;
    void SetDrawableSize(glm::ivec2 size) override { drawable_ = size; }
    glm::ivec4 Viewport() const override;

  private:
    std::vector<glm::ivec2> sizes_;  // by id - 1; (0, 0) once destroyed
    glm::ivec2 drawable_{720, 1280};
    RenderQueue queue_;
};

}  // namespace engine
