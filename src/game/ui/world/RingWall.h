#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace Tavrin {

class BattleRoyale;

/// A low glowing wall standing on the safe ring's edge, shown at all times so the player always sees where
/// the safe area ends; it follows the ring's radius every frame and takes the environment's ring colour.
class RingWall : public engine::Component {
  public:
    /// The wall around a ring of radius 1, seen from inside and out: a bright foot and a fainter crown.
    static std::shared_ptr<engine::Mesh> BuildMesh();

    void LateUpdate() override;

  private:
    engine::ObjectRef<BattleRoyale> ring_;
    engine::ObjectRef<engine::MeshRenderer> renderer_;
    int environment_ = -1;
};

}  // namespace Tavrin
