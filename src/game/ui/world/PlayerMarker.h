#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/ui/world/SiblingBody.h"

namespace engine {
class Mesh;
}

namespace Tavrin {

/// The ring and arrow on the ground under the user's character, so the player tells it from the rivals at a
/// glance. It sizes itself to the footprint of the level model under the sibling "Body".
class PlayerMarker : public engine::Component {
  public:
    /// Bright, and used by nothing else in the arena.
    static constexpr glm::vec4 kColor{0.1f, 0.95f, 1.0f, 1.0f};
    /// Above the ground and its overlay, below the shadows' blend.
    static constexpr float kLift = 0.02f;
    /// A ring one unit across its outer edge with a dark rim, and an arrow ahead of it.
    static std::shared_ptr<engine::Mesh> BuildMesh();

    void LateUpdate() override;

  private:
    SiblingBody body_;
    float fitted_ = -1.0f;
};

}  // namespace Tavrin
