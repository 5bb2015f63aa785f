#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/ui/SpriteAtlas.h"

namespace engine {
class GameObject;
class UiTexture;
}  // namespace engine

namespace Tavrin {

/// The minimap's picture of one arena as a match shows it, painted from the arena's own layout: the ground
/// disc out to its shore, and every obstacle the match shows as its footprint seen from above; the rest is
/// left clear for the water behind.
class MapPicture {
  public:
    static constexpr int kPixels = 256;

    MapPicture();
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    /// worldRadius is the distance from the centre to the picture's edge; startRadius the ring's at the
    /// match start, which sets the shore and the obstacles shown.
    void Paint(const engine::GameObject& environment, float worldRadius, float startRadius, glm::vec4 ground,
               glm::vec4 obstacle);
    const engine::Sprite& sprite() const { return sprite_; }
    /// Whether the picture shows a match that starts at this radius.
    bool IsPaintedFor(float startRadius) const { return painted_ && paintedFor_ == startRadius; }
    /// The colour at a point of the arena (x, z), for tests.
    glm::vec4 ColorAt(float x, float z, float worldRadius) const;

  private:
    std::unique_ptr<engine::UiTexture> texture_;
    engine::Sprite sprite_;
    bool painted_ = false;
    float paintedFor_ = 0.f;
};

}  // namespace Tavrin
