#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Tavrin {

class BattleRoyale;

/// A low glowing wall standing on the safe ring's edge, shown at all times so the player always sees where
/// the safe area ends; it follows the ring's radius every frame, takes the environment's ring colour (a
/// warning red) and throbs.
class RingWall : public engine::Component {
  public:
    static constexpr float kPulseHz = 1.2f;

    /// The wall around a ring of radius 1, seen from inside and out: a bright foot and a fainter crown.
    static std::shared_ptr<engine::Mesh> BuildMesh();

    void LateUpdate() override;

  private:
    engine::ObjectRef<BattleRoyale> ring_;
    engine::ObjectRef<engine::MeshRenderer> renderer_;
    int environment_ = -1;
    glm::vec4 color_{1.0f, 0.2f, 0.15f, 1.0f};
};

}  // namespace Tavrin
