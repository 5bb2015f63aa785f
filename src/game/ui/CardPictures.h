#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Renderer;
}

namespace Tavrin {

class ModelLibrary;

/// The card pictures: every level model drawn once at start-up by an orthographic camera into a texture of
/// its own (transparent around the model, top row first), for the interface to show as sprites.
class CardPictures {
  public:
    /// Entry level - 1 is that level's texture. Needs a renderer that can draw (the null one returns ids of
    /// empty textures).
    static std::vector<uint32_t> Render(engine::Renderer& renderer, const ModelLibrary& library,
                                        int size = 256);
    /// The layer that only the picture camera draws.
    static constexpr int kLayer = 30;
};

}  // namespace Tavrin
