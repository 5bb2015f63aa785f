/*
 * Cuts the quads into runs with a bounding box each, gives the runs layers, sorts them and copies
 * their quads out in the new order. Overlapping runs of different textures land in different
 * layers, so sorting by texture inside a layer cannot change the picture. Overlap is judged by
 * whole-run boxes, which may separate runs whose quads do not really meet but never misses a real
 * overlap.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

const std::vector<Quad2D>& UiBatcher::Batch(const std::vector<Quad2D>& quads,
                                            const std::vector<uint32_t>& graphicStarts) {
    runs_.clear();
    size_t nextGraphic = 0;
    for (uint32_t i = 0; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        bool newGraphic = false;
        // A loop, since graphics without quads share their start with the next one: with starts 0,
        // 4, 4 both fours are used up at quad 4.
        while (nextGraphic < graphicStarts.size() && graphicStarts[nextGraphic] <= i) {
            newGraphic = true;
            ++nextGraphic;
        }
        glm::vec2 lo = q.corners[0], hi = q.corners[0];
        for (const glm::vec2& c : q.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
        if (runs_.empty() || newGraphic || runs_.back().texture != q.texture) {
            runs_.push_back({.first = i, .count = 1, .texture = q.texture, .lo = lo, .hi = hi});
            continue;
        }
        Run& run = runs_.back();
        ++run.count;
        run.lo = glm::min(run.lo, lo);
        run.hi = glm::max(run.hi, hi);
    }
    // Edges that only touch do not overlap: neighbouring tiles of a panel may go in any order.
    for (size_t j = 0; j < runs_.size(); ++j) {
        Run& run = runs_[j];
        // Runs before j already have their final layers, so one pass is enough. With textures 1,
        // 2, 1 each overlapping the one before, the layers become 0, 1, 2.
        for (size_t i = 0; i < j; ++i) {
            const Run& below = runs_[i];
            const uint32_t least = below.layer + (below.texture != run.texture ? 1u : 0u);
            if (least <= run.layer) continue;
            if (below.lo.x < run.hi.x && run.lo.x < below.hi.x && below.lo.y < run.hi.y &&
                run.lo.y < below.hi.y)
                run.layer = least;
        }
    }
    order_.resize(runs_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const Run &ra = runs_[a], &rb = runs_[b];
        if (ra.layer != rb.layer) return ra.layer < rb.layer;
        if (ra.texture != rb.texture) return ra.texture < rb.texture;
        // Overlapping runs of one texture can share a layer, and std::sort is not stable, so the
        // index keeps their drawing order.
        return a < b;
    });
    // Each layer starts with the texture the layer below ended on, so that the two runs join.
    uint32_t last = 0;
    for (size_t begin = 0; begin < order_.size();) {
        const uint32_t layer = runs_[order_[begin]].layer;
        size_t end = begin;
        while (end < order_.size() && runs_[order_[end]].layer == layer) ++end;
        if (begin > 0) {
            // If the layer below ended on 2 and this one holds 1, 2, 3, the rotation gives 2, 1,
            // 3. Without a match, from and to both reach end and nothing moves.
            size_t from = begin;
            while (from < end && runs_[order_[from]].texture != last) ++from;
            size_t to = from;
            while (to < end && runs_[order_[to]].texture == last) ++to;
            std::rotate(order_.begin() + static_cast<long>(begin), order_.begin() + static_cast<long>(from),
                        order_.begin() + static_cast<long>(to));
        }
        last = runs_[order_[end - 1]].texture;
        begin = end;
    }
    out_.clear();
    for (uint32_t r : order_) {
        const Run& run = runs_[r];
        out_.insert(out_.end(), quads.begin() + run.first, quads.begin() + run.first + run.count);
    }
    return out_;
}

}  // namespace engine
