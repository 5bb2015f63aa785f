#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Quad2D.h"

namespace engine {

/// Reorders a canvas's quads so that quads of the same texture lie next to each other and go in one draw,
/// while every pair that overlaps on screen keeps its order: the picture stays exactly the same. Works on the
/// graphics' runs (one graphic's consecutive quads of one texture): a run goes one layer above every earlier
/// run it overlaps that has another texture, and level with one that has the same; layers are drawn in order,
/// each texture's runs of a layer together. Buffers are kept from frame to frame.
class UiBatcher {
  public:
    /// quads in drawing order; graphicStarts the index of each graphic's first quad (ascending). The result
    /// is valid until the next call.
    const std::vector<Quad2D>& Batch(const std::vector<Quad2D>& quads,
                                     const std::vector<uint32_t>& graphicStarts);

  private:
    struct Run {
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t texture = 0;
        uint32_t layer = 0;
        glm::vec2 lo{0.f};
        glm::vec2 hi{0.f};
    };
    std::vector<Run> runs_;
    std::vector<uint32_t> order_;
    std::vector<Quad2D> out_;
};

}  // namespace engine
