#pragma once

#include "engine/core/Component.h"

namespace Tavrin {

/// A trigger volume around the user's view: an enemy running out of it is parked as Idle.
class RenderDetector : public engine::Component {
  public:
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Tavrin
