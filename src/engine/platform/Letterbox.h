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

/// The window size to ask for: the wanted one when it fits the display's usable area, else the largest of
/// the same shape that fits with a margin for the window's frame.
inline glm::ivec2 FitWindow(glm::ivec2 wanted, glm::ivec2 usable) {
    if (usable.x <= 0 || usable.y <= 0 || (wanted.x <= usable.x && wanted.y <= usable.y)) return wanted;
    const float scale = 0.92f * std::min(static_cast<float>(usable.x) / static_cast<float>(wanted.x),
                                         static_cast<float>(usable.y) / static_cast<float>(wanted.y));
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(wanted.x) * scale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(wanted.y) * scale)))};
}

/// A surface point in canvas units through the letterbox; points on the bars fall outside 0..canvas.
inline glm::vec2 SurfaceToCanvas(glm::vec2 point, glm::ivec4 viewport, glm::vec2 canvas) {
    if (viewport.z <= 0 || viewport.w <= 0) return {0.0f, 0.0f};
    return {(point.x - static_cast<float>(viewport.x)) * canvas.x / static_cast<float>(viewport.z),
            (point.y - static_cast<float>(viewport.y)) * canvas.y / static_cast<float>(viewport.w)};
}

}  // namespace engine
