#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/UiBatcher.h"

namespace engine {

class Renderer;

/// Draws the main canvas as the renderer's overlay each frame: builds its quads, uploads the interface
/// pictures (the sprite atlas, glyph pages) when they change, and hands the quads over in one call, batched
/// by texture wherever that leaves the picture unchanged.
class UiRenderer {
  public:
    /// Adds the overlay; the renderer must outlive nothing but itself (the drawer holds no scene pointer).
    /// The drawer lives as long as the renderer's overlay.
    static UiRenderer& Install(Renderer& renderer);

    /// Off, the quads go in the canvas's tree order (to compare pictures against).
    bool batching = true;

    /// One overlay pass: what Install's drawer runs.
    void Draw(Renderer& renderer);

  private:
    struct Uploaded {
        uint32_t gpu = 0;
        uint32_t version = 0;
    };
    std::vector<Uploaded> textures_;  // by interface texture index
    UiBatcher batcher_;
};

}  // namespace engine
