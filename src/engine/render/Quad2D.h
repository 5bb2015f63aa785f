#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

/// One textured, coloured quad of the interface, in canvas pixels (y down). Corners go clockwise on screen
/// from the top left: top left, top right, bottom right, bottom left; uv0 is the top-left texel, uv1 the
/// bottom-right. Texture 0 is plain white, so an untextured quad is just its colour. A positive
/// roundClip.z shows only the part within that radius of (roundClip.x, roundClip.y), in canvas pixels.
struct Quad2D {
    glm::vec2 corners[4];
    glm::vec2 uv0{0.0f, 0.0f};
    glm::vec2 uv1{1.0f, 1.0f};
    glm::vec4 color{1.0f};
    uint32_t texture = 0;
    glm::vec3 roundClip{0.0f};
};

}  // namespace engine
