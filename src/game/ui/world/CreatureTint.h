#pragma once

#include "engine/core/Component.h"

namespace Tavrin {

/// Gives a small creature the tint of the arena it is let out in (white creatures on snow turn warm), each
/// time the field lets it out.
class CreatureTint : public engine::Component {
  public:
    void OnEnable() override;
};

}  // namespace Tavrin
