#pragma once

#include "game/state/SettingsField.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

/// Turns one level's description (shape, colours and how many eyes, ears, horns, spikes...) into a low-poly
/// model standing on the origin and facing +z. Throws a SettingsError naming the field that does not fit.
class LevelModelBuilder {
  public:
    static LevelModel Build(const SettingsField& description, int level);
};

}  // namespace Tavrin
