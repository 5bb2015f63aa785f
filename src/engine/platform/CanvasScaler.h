#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

/// The interface is authored on a 1080 x 1920 portrait canvas.
inline constexpr glm::vec2 kReferenceCanvas{1080.0f, 1920.0f};

/// The part of the screen away from notches and rounded corners, as fractions of the surface cut off each
/// side (top, right, bottom, left). The page sets it from the browser's safe-area insets; a desktop window
/// has none.
class SafeArea {
  public:
    static glm::vec4 insets() { return insets_; }
    static void SetInsets(glm::vec4 topRightBottomLeft) {
        insets_ = glm::clamp(topRightBottomLeft, glm::vec4(0.0f), glm::vec4(0.45f));
    }

  private:
    static inline glm::vec4 insets_{0.0f};
};

/// Where the interface lies in a surface: x, y (from the top left), width, height, in the surface's pixels.
inline glm::ivec4 SafeViewport(glm::ivec2 surface, glm::vec4 insets = SafeArea::insets()) {
    if (surface.x <= 0 || surface.y <= 0) return {0, 0, 0, 0};
    const glm::vec2 s(surface);
    const int top = static_cast<int>(std::lround(insets.x * s.y)),
              right = static_cast<int>(std::lround(insets.y * s.x));
    const int bottom = static_cast<int>(std::lround(insets.z * s.y)),
              left = static_cast<int>(std::lround(insets.w * s.x));
    return {left, top, std::max(1, surface.x - left - right), std::max(1, surface.y - top - bottom)};
}

/// The canvas a viewport shows, as a canvas scaler expands the reference: the whole reference always fits,
/// scaled by the side that limits it, and the other side grows to the viewport's shape (a taller phone gets a
/// taller canvas, a landscape window a wider one). Whole canvas units; the reference for an empty viewport.
inline glm::vec2 ScaledCanvas(glm::ivec2 viewport, glm::vec2 reference = kReferenceCanvas) {
    if (viewport.x <= 0 || viewport.y <= 0) return reference;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    return {std::max(reference.x, std::round(reference.y * aspect)),
            std::max(reference.y, std::round(reference.x / aspect))};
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

/// A surface point in canvas units through the viewport the canvas fills; points outside it fall outside
/// 0..canvas.
inline glm::vec2 SurfaceToCanvas(glm::vec2 point, glm::ivec4 viewport, glm::vec2 canvas) {
    if (viewport.z <= 0 || viewport.w <= 0) return {0.0f, 0.0f};
    return {(point.x - static_cast<float>(viewport.x)) * canvas.x / static_cast<float>(viewport.z),
            (point.y - static_cast<float>(viewport.y)) * canvas.y / static_cast<float>(viewport.w)};
}

}  // namespace engine
