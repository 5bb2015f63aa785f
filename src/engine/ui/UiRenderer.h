#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Renderer;

/// Draws the main canvas as the renderer's overlay each frame: builds its quads, uploads the interface
/// pictures (the sprite atlas, glyph pages) when they change, and hands the quads over in one call.
class UiRenderer {
  public:
    /// Adds the overlay; the renderer must outlive nothing but itself (the drawer holds no scene pointer).
    static void Install(Renderer& renderer);

    /// One overlay pass: what Install's drawer runs.
    void Draw(Renderer& renderer);

  private:
    struct Uploaded {
        uint32_t gpu = 0;
        uint32_t version = 0;
    };
    std::vector<Uploaded> textures_;  // by interface texture index
};

}  // namespace engine
