#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/ui/SpriteAtlas.h"

namespace engine {
class GameObject;
class UiTexture;
}  // namespace engine

namespace Tavrin {

/// The minimap's picture of one arena, painted from the arena's own layout: the ground disc, and every
/// obstacle as its footprint seen from above.
class MapPicture {
  public:
    static constexpr int kPixels = 256;

    MapPicture();
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    /// worldRadius is the distance from the centre to the picture's edge.
    void Paint(const engine::GameObject& environment, float worldRadius, glm::vec4 ground,
               glm::vec4 obstacle);
    const engine::Sprite& sprite() const { return sprite_; }
    bool isPainted() const { return painted_; }
    /// The colour at a point of the arena (x, z), for tests.
    glm::vec4 ColorAt(float x, float z, float worldRadius) const;

  private:
    std::unique_ptr<engine::UiTexture> texture_;
    engine::Sprite sprite_;
    bool painted_ = false;
};

}  // namespace Tavrin
