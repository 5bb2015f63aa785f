#pragma once

#include <string>

#include "game/meta/DailyRewardType.h"

namespace Tavrin {

/// The picture of a daily reward type.
struct DailyRewardSprite {
    DailyRewardType type = DailyRewardType::None;
    std::string icon;
};

}  // namespace Tavrin
