#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class MeshRenderer;
}

namespace Tavrin {

/// Shows an obstacle's model only when it stands wholly inside the ring the match starts with: beyond it the
/// ground is flooded from the first second, and nobody can reach the obstacle alive.
class ObstacleView : public engine::Component {
  public:
    /// Half the obstacle's width on the ground.
    float halfSize = 0.0f;

    /// Whether an obstacle at `at` (x, z) of this half width is shown in a match that starts at this radius.
    static bool Shown(glm::vec2 at, float halfSize, float startRadius);

    void LateUpdate() override;

  private:
    engine::ObjectRef<engine::MeshRenderer> renderer_;
    float shownFor_ = -1.0f;
};

}  // namespace Tavrin
