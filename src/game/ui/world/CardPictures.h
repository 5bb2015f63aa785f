#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/SpriteAtlas.h"

namespace engine {
class Renderer;
}

namespace Tavrin {

class ModelLibrary;

/// The card pictures: every level model drawn once at start-up by an orthographic camera into one atlas
/// texture (transparent around each model, cells in rows from the top left), for the interface to show as
/// sprites.
class CardPictures {
  public:
    struct Atlas {
        uint32_t texture = 0;
        int cellSize = 0;
        int columns = 0;
        int rows = 0;
        /// Entry level - 1 is that level's picture, named after its model.
        std::vector<engine::Sprite> sprites;
    };

    /// Draws the atlas. Needs a renderer that can draw (the null one gives an empty texture).
    static Atlas Render(engine::Renderer& renderer, const ModelLibrary& library, int cellSize = 256);
    /// Draws the atlas and adds each level's picture to the interface's sprites under every name that the
    /// settings records give that level's card (the progression's `sprite`).
    static Atlas Install(engine::Renderer& renderer, const ModelLibrary& library,
                         engine::SpriteAtlas& sprites);
    /// For runs that draw nothing: every card's sprite name, sized as its picture but without pixels (it
    /// would draw plain), so that the screens find the names they ask for.
    static void InstallNames(engine::SpriteAtlas& sprites, int cellSize = 256);
    /// The layer that only the picture camera draws.
    static constexpr int kLayer = 30;
};

}  // namespace Tavrin
