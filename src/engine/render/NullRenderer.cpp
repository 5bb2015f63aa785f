/*
 * Keeps a running tally in stats_: RenderFrame zeroes it, each camera's queue and then the
 * overlays' DrawQuads2D calls add to it, and the total is copied to lastStats_ last.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/platform/CanvasScaler.h"
#include "engine/render/CameraOrder.h"

namespace engine {

uint32_t NullRenderer::CreateTexture(int width, int height, const uint8_t*) {
    // Negative sizes become 0. The id is the slot's index plus one, so the first texture is 1 and
    // 0 is never handed out.
    sizes_.push_back({std::max(0, width), std::max(0, height)});
    return static_cast<uint32_t>(sizes_.size());
}

void NullRenderer::UpdateTexture(uint32_t, int, int, int, int, const uint8_t*) {}

void NullRenderer::DestroyTexture(uint32_t id) {
    // The slot is kept, not erased, so later ids still match their index.
    if (id > 0 && id <= sizes_.size()) sizes_[id - 1] = {0, 0};
}

glm::ivec2 NullRenderer::TextureSize(uint32_t id) const {
    return id > 0 && id <= sizes_.size() ? sizes_[id - 1] : glm::ivec2(0);
}

void NullRenderer::DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2) {
    uint32_t bound = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A draw is counted per run of equal textures: 5, 5, 0, 5 gives three.
        if (i == 0 || quads[i].texture != bound) ++stats_.drawCalls;
        bound = quads[i].texture;
    }
    stats_.triangles += 2L * static_cast<long>(count);
}

uint32_t NullRenderer::CreateRenderTarget(int width, int height) {
    return CreateTexture(width, height, nullptr);
}

void NullRenderer::RenderCamera(Scene& scene, Camera& camera) {
    queue_.Build(scene, camera);
    stats_.drawCalls += queue_.drawCalls();
    stats_.triangles += queue_.triangles();
}

void NullRenderer::RenderFrame(Scene& scene) {
    stats_ = {};
    for (Camera* camera : CameraOrder::For(scene)) RenderCamera(scene, *camera);
    RunOverlays();
    lastStats_ = stats_;
}

glm::ivec4 NullRenderer::Viewport() const {
    return SafeViewport(drawable_);
}

}  // namespace engine
