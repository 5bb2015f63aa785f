#pragma once

#include "engine/core/Component.h"

namespace Tavrin {

class ModelLibrary;

/// Gives a small creature the tint of the arena it is let out in (white creatures on snow turn warm), each
/// time the field lets it out.
class CreatureTint : public engine::Component {
  public:
    /// The library that dressed the creature, which knows the arena in place.
    const ModelLibrary* library = nullptr;

    void OnEnable() override;
};

}  // namespace Tavrin
