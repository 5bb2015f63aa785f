#pragma once

#include <glm/common.hpp>

#include <glm/vec2.hpp>

namespace engine {

/// An axis-aligned rectangle: min corner and size (y up).
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    /// The overlap of two rectangles (empty size when they do not meet).
    UiRect Intersect(const UiRect& o) const {
        const glm::vec2 lo = glm::max(min, o.min);
        const glm::vec2 hi = glm::min(max(), o.max());
        return {lo, glm::max(hi - lo, glm::vec2(0.f))};
    }
    static UiRect FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo, hi - lo}; }
};

}  // namespace engine
