#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

/// The largest rectangle of the given width-over-height shape centred in a surface: x, y (from the top left),
/// width, height, in the surface's pixels.
inline glm::ivec4 Letterbox(glm::ivec2 surface, float aspect = 9.0f / 16.0f) {
    if (surface.x <= 0 || surface.y <= 0) return {0, 0, 0, 0};
    int w = surface.x, h = static_cast<int>(std::lround(static_cast<float>(surface.x) / aspect));
    if (h > surface.y) {
        h = surface.y;
        w = std::min(surface.x, static_cast<int>(std::lround(static_cast<float>(surface.y) * aspect)));
    }
    return {(surface.x - w) / 2, (surface.y - h) / 2, w, h};
}

/// A surface point in canvas units through the letterbox; points on the bars fall outside 0..canvas.
inline glm::vec2 SurfaceToCanvas(glm::vec2 point, glm::ivec4 viewport, glm::vec2 canvas) {
    if (viewport.z <= 0 || viewport.w <= 0) return {0.0f, 0.0f};
    return {(point.x - static_cast<float>(viewport.x)) * canvas.x / static_cast<float>(viewport.z),
            (point.y - static_cast<float>(viewport.y)) * canvas.y / static_cast<float>(viewport.w)};
}

}  // namespace engine
