#pragma once

#include "engine/core/Component.h"

namespace Tavrin {

/// Sits on an environment's ground and gives the main camera that environment's sky colour once it is
/// loaded, so a newly selected arena shows its palette before the ring is drawn.
class EnvironmentBackdrop : public engine::Component {
  public:
    /// Distances from the camera where the fog begins and where it hides everything.
    static constexpr float kFogStart = 38.0f;
    static constexpr float kFogEnd = 95.0f;

    int environmentIndex = 0;

    void Start() override;
};

}  // namespace Tavrin
