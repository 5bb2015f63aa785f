#pragma once

#include <nlohmann/json.hpp>

#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

/// Turns one level's description (shape, colours and how many eyes, ears, horns, spikes...) into a low-poly
/// model standing on the origin and facing +z. Throws std::exception on a malformed description.
class LevelModelBuilder {
  public:
    static LevelModel Build(const nlohmann::json& description, int level);
};

}  // namespace Tavrin
