#pragma once

#include <nlohmann/json.hpp>

#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

/// Turns an environment description into its look: palette, the unit ground disc, and one mesh holding the
/// outer ground, the flat patches inside the arena and the props around it (one draw call). Props are placed
/// by the description's own seed, so a look is the same on every run and does not touch the game's random
/// sequence. Throws std::exception on a malformed description.
class EnvironmentBuilder {
  public:
    static EnvironmentLook Build(const nlohmann::json& description);
};

}  // namespace Tavrin
