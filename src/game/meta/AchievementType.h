#pragma once

#include <string>

namespace Tavrin {

/// The seven endless achievements; the names appear in analytics events and must stay as spelled.
enum class AchievementType : int {
    None = 0,
    Collection = 1,
    Eliminate = 2,
    MatchUpgrade = 3,
    Bonus = 4,
    MatchCount = 5,
    CompleteLeague = 6,
    UpgradeCharacter = 7,
};

inline constexpr int kLastAchievementType = static_cast<int>(AchievementType::UpgradeCharacter);

/// The enumerator's name ("MatchUpgrade"), or "None" for values outside the enumeration.
std::string AchievementTypeName(AchievementType type);

}  // namespace Tavrin
