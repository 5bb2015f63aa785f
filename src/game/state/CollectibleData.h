#pragma once

#include <string>

#include "game/arena/CollectibleType.h"

namespace Tavrin {

/// One kind of small creature.
struct CollectibleData {
    CollectibleType type = CollectibleType::None;
    std::string modelTemplate;
    int point = 0;
};

}  // namespace Tavrin
