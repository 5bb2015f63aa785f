#pragma once

#include <string>

#include "game/meta/AchievementType.h"

namespace Tavrin {

/// How an achievement is shown: its title and the names of its pictures.
struct AchievementMeta {
    AchievementType type = AchievementType::None;
    std::string title;
    std::string icon;
    std::string earning;
};

}  // namespace Tavrin
