#pragma once

#include "engine/core/Component.h"
#include "game/ui/world/SiblingBody.h"

namespace Tavrin {

/// Keeps the shield bubble around the character's current level model: it sizes itself to the model hanging
/// under the sibling "Body" while it is shown.
class ShieldBubbleFit : public engine::Component {
  public:
    void LateUpdate() override;

  private:
    SiblingBody body_;
};

}  // namespace Tavrin
