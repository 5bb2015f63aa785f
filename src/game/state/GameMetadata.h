#pragma once

#include <string>
#include <vector>

#include "game/state/AchievementMeta.h"
#include "game/state/DailyReward.h"
#include "game/state/DailyRewardSprite.h"

namespace Tavrin {

/// The achievement catalogue and the daily reward calendar.
class GameMetadata {
  public:
    std::vector<AchievementMeta> achievementsMeta;
    /// One entry per calendar day, in day order.
    std::vector<DailyReward> rewards;
    std::vector<DailyRewardSprite> dailyRewardSprites;

    /// The first entry of the type, or an empty record.
    AchievementMeta GetAchievementMeta(AchievementType type) const;
    /// The icon of the first entry of the type, or the empty text.
    std::string GetDailyRewardIcon(DailyRewardType type) const;
};

}  // namespace Tavrin
