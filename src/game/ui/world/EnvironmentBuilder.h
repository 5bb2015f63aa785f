#pragma once

#include "game/state/SettingsField.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

/// Turns an environment description into its look: palette, the unit ground disc, and one mesh holding the
/// outer ground, the flat patches inside the arena and the props around it (one draw call). Props are placed
/// by the description's own seed, so a look is the same on every run and does not touch the game's random
/// sequence. Throws a SettingsError naming the field that does not fit.
class EnvironmentBuilder {
  public:
    static EnvironmentLook Build(const SettingsField& description);
};

}  // namespace Tavrin
