/*
 * Maps local rectangles to canvas quads, applies the tint and discards what cannot be seen. Begin
 * sets the matrix, masks and tint that later Add calls use until the next Begin, so it must come
 * before a graphic's first Add.
 */
#include "engine/ui/QuadBuilder.h"

#include <cmath>
#include <utility>

namespace engine {

void QuadBuilder::Begin(const glm::mat4& localToCanvas, const UiRect* clip, glm::vec4 tint, glm::vec3 round) {
    matrix_ = localToCanvas;
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
    // A half turn or a mirror also counts as aligned, since Add reorders the corners; a quarter
    // turn does not.
    axisAligned_ = std::abs(matrix_[0][1]) < 1e-6f && std::abs(matrix_[1][0]) < 1e-6f;
    tint_ = tint;
    round_ = round;
}

void QuadBuilder::Add(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color,
                      uint32_t texture) {
    auto map = [&](glm::vec2 p) { return glm::vec2(matrix_ * glm::vec4(p, 0.f, 1.f)); };
    Quad2D q;
    q.color = color * tint_;
    q.texture = texture;
    q.roundClip = round_;
    if (q.color.a <= 0.f) return;
    if (axisAligned_) {
        // a becomes the top left on screen, b the bottom right, each with its own texel.
        glm::vec2 a = map(lo), b = map(hi), ua = uvLo, ub = uvHi;
        // Texture coordinates swap along with their corner, so a flip in the matrix does not
        // change which texel sits where.
        if (a.x > b.x) std::swap(a.x, b.x), std::swap(ua.x, ub.x);
        if (a.y > b.y) std::swap(a.y, b.y), std::swap(ua.y, ub.y);
        if (clipped_) {
            const glm::vec2 cl = glm::max(a, clip_.min), ch = glm::min(b, clip_.max());
            if (cl.x >= ch.x || cl.y >= ch.y) return;
            const glm::vec2 span = glm::max(b - a, glm::vec2(1e-6f));
            // Fractions of the quad that survive the cut: for x 0..100 clipped from 25, t0.x is
            // 0.25, and u starts a quarter of the way along. The minimum span avoids dividing by
            // zero.
            const glm::vec2 t0 = (cl - a) / span, t1 = (ch - a) / span;
            const glm::vec2 u0 = ua + (ub - ua) * t0, u1 = ua + (ub - ua) * t1;
            a = cl, b = ch, ua = u0, ub = u1;
        }
        q.corners[0] = {a.x, a.y};
        q.corners[1] = {b.x, a.y};
        q.corners[2] = {b.x, b.y};
        q.corners[3] = {a.x, b.y};
        q.uv0 = ua;
        q.uv1 = ub;
    } else {
        // Same corner order as above, starting from the local top left because local y is up.
        q.corners[0] = map({lo.x, hi.y});
        q.corners[1] = map({hi.x, hi.y});
        q.corners[2] = map({hi.x, lo.y});
        q.corners[3] = map({lo.x, lo.y});
        if (clipped_) {
            glm::vec2 mn = q.corners[0], mx = q.corners[0];
            for (const glm::vec2& c : q.corners) mn = glm::min(mn, c), mx = glm::max(mx, c);
            // Compares bounding boxes only; a turned quad that overlaps the mask is kept whole.
            const UiRect overlap = UiRect::FromMinMax(mn, mx).Intersect(clip_);
            if (overlap.size.x <= 0.f || overlap.size.y <= 0.f) return;
        }
        q.uv0 = {uvLo.x, uvHi.y};
        q.uv1 = {uvHi.x, uvLo.y};
    }
    if (round_.z > 0.f) {
        // Wholly outside the circle: its box is farther from the centre than the radius.
        glm::vec2 mn = q.corners[0], mx = q.corners[0];
        for (const glm::vec2& c : q.corners) mn = glm::min(mn, c), mx = glm::max(mx, c);
        const glm::vec2 centre(round_);
        // Clamping the centre into the box gives the box's nearest point. With radius 50 and a
        // nearest point 60 away the quad is dropped; otherwise it stays uncut and carries the
        // circle in roundClip.
        if (glm::distance(glm::clamp(centre, mn, mx), centre) >= round_.z) return;
    }
    out_.push_back(q);
}

}  // namespace engine
