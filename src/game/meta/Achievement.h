#pragma once

#include <cstdint>

#include "game/meta/AchievementType.h"

namespace Tavrin {

/// What an achievement pays when claimed.
enum class AchievementAward : int { None = 0, Gem = 2, Card = 3 };

/// One endless achievement: its level rises on each claim; `count` keeps everything ever logged and
/// `levelCount` the progress within the current level.
struct Achievement {
    AchievementType type = AchievementType::None;
    int level = 1;
    int count = 0;
    int levelCount = 0;

    /// The `levelCount` the current level needs (0 for an unknown type).
    int64_t target() const;
    /// levelCount / target, clamped to 0..1.
    float progress() const;
    bool canClaim() const { return levelCount >= target(); }
    AchievementAward awardType() const;
    /// Gems or cards paid at the current level; saturates at the largest 64-bit value.
    int64_t awardAmount() const;
};

}  // namespace Tavrin
