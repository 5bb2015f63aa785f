#pragma once

#include "engine/core/Component.h"

namespace Tavrin {

/// Sits on an environment's ground and gives the main camera that environment's sky colour once it is
/// loaded, so a newly selected arena shows its palette before the ring is drawn.
class EnvironmentBackdrop : public engine::Component {
  public:
    int environmentIndex = 0;

    void Start() override;
};

}  // namespace Tavrin
