#pragma once

#include <string>

#include "game/state/CollectibleType.h"

namespace Tavrin {

/// One kind of small creature.
struct CollectibleData {
    CollectibleType type = CollectibleType::None;
    std::string modelTemplate;
    int point = 0;
};

}  // namespace Tavrin
