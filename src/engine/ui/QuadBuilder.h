#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Quad2D.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Turns rectangles in a graphic's local space (y up) into canvas quads (pixels from the top left, y down),
/// clipped to the masks above the graphic. Quads whose corners stay axis-aligned are cut exactly at the mask,
/// with their texture coordinates cut to match; turned quads are dropped only when wholly outside it.
class QuadBuilder {
  public:
    explicit QuadBuilder(std::vector<Quad2D>& out) : out_(out) {}

    /// Sets the graphic about to be drawn: its local-to-canvas-pixel matrix, its clip box in canvas pixels, a
    /// colour multiplier, and the round mask's centre and radius (radius 0 for none).
    void Begin(const glm::mat4& localToCanvas, const UiRect* clip, glm::vec4 tint,
               glm::vec3 round = glm::vec3(0.f));
    /// One rectangle lo..hi of local space, showing uvLo (the texel at lo) to uvHi (at hi) of a texture.
    void Add(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color, uint32_t texture);

  private:
    std::vector<Quad2D>& out_;
    glm::mat4 matrix_{1.f};
    UiRect clip_;
    bool clipped_ = false;
    bool axisAligned_ = true;
    glm::vec4 tint_{1.f};
    glm::vec3 round_{0.f};
};

}  // namespace engine
