/*
 * Looks up achievement and daily reward entries by a linear scan; with duplicate types the
 * earliest entry wins, and no match yields a default-constructed value.
 */
#include "game/state/GameMetadata.h"

namespace Tavrin {

AchievementMeta GameMetadata::GetAchievementMeta(AchievementType type) const {
    for (const AchievementMeta& meta : achievementsMeta) {
        if (meta.type == type) return meta;
    }
    return {};
}

std::string GameMetadata::GetDailyRewardIcon(DailyRewardType type) const {
    for (const DailyRewardSprite& sprite : dailyRewardSprites) {
        if (sprite.type == type) return sprite.icon;
    }
    return {};
}

}  // namespace Tavrin
