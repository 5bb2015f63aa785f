/*
 * Holds a line's points and turns them into a flat band of triangles facing along the ground
 * plane. The setters fill points_, of which only the first count_ are live; BuildBand reads those
 * and appends corners to the caller's list. The lifecycle hooks add the component to the
 * LineRenderer registry and remove it.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/Registry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count_ = count < 0 ? 0 : count;
    // Storage only grows, so lowering the count and raising it again brings back the old points,
    // not zeros.
    if (points_.size() < static_cast<size_t>(count_))
        points_.resize(static_cast<size_t>(count_), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    if (index < 0 || index >= count_) return;
    points_[static_cast<size_t>(index)] = point;
}

void LineRenderer::BuildBand(std::vector<glm::vec3>& out, float lift) const {
    const float half = width * 0.5f;
    const auto sideOf = [](glm::vec3 a, glm::vec3 b) {
        const glm::vec2 d(b.x - a.x, b.z - a.z);
        const float len = glm::length(d);
        return len < 1e-6f ? glm::vec2(0.0f) : glm::vec2(-d.y, d.x) / len;
    };
    const int n = count_;
    if (n < 2) return;
    const bool closed = glm::distance(points_[0], points_[static_cast<size_t>(n - 1)]) < 1e-5f;
    // The sideways offset at point i: the mean of its two segments' sides, lengthened so that the band keeps
    // its width along both (a miter, held to twice the width at sharp turns).
    const auto offsetAt = [&](int i) {
        // On a closed line points 0 and n - 1 coincide, so the neighbour across the seam is n - 2
        // or 1.
        const int prev = i > 0 ? i - 1 : (closed ? n - 2 : -1);
        const int next = i < n - 1 ? i + 1 : (closed ? 1 : -1);
        const glm::vec3& p = points_[static_cast<size_t>(i)];
        const glm::vec2 in = prev >= 0 ? sideOf(points_[static_cast<size_t>(prev)], p) : glm::vec2(0.0f);
        const glm::vec2 outSide = next >= 0 ? sideOf(p, points_[static_cast<size_t>(next)]) : glm::vec2(0.0f);
        glm::vec2 m = in + outSide;
        // When the line doubles straight back the two sides cancel out, so the incoming side
        // stands in for their mean.
        if (glm::length(m) < 1e-6f) m = glm::length(in) > 0.0f ? in : outSide;
        if (glm::length(m) < 1e-6f) return glm::vec3(0.0f);
        m = glm::normalize(m);
        const glm::vec2 ref = glm::length(outSide) > 0.0f ? outSide : in;
        // At a right-angle turn the cosine is 0.707, so a width of 1 gives an offset of 0.5 /
        // 0.707 = 0.707. The floor of 0.5 caps the offset at the full width.
        const float cosHalf = std::max(glm::dot(m, ref), 0.5f);
        m *= half / cosHalf;
        return glm::vec3(m.x, 0.0f, m.y);
    };
    const glm::vec3 up(0.0f, lift, 0.0f);
    glm::vec3 a = points_[0] + up, aSide = offsetAt(0);
    for (int i = 1; i < n; ++i) {
        const glm::vec3 b = points_[static_cast<size_t>(i)] + up, bSide = offsetAt(i);
        // A segment with no length on the ground adds no quad, but a and aSide still move on to
        // its end.
        if (glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)) >= 1e-6f) {
            const glm::vec3 quad[6] = {a - aSide, a + aSide, b + bSide, a - aSide, b + bSide, b - bSide};
            out.insert(out.end(), quad, quad + 6);
        }
        a = b;
        aSide = bSide;
    }
}

void LineRenderer::OnEnable() {
    Registry<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    Registry<LineRenderer>::Remove(this);
}
void LineRenderer::OnDestroy() {
    Registry<LineRenderer>::Remove(this);
}

}  // namespace engine
