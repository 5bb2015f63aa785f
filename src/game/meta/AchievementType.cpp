/*
 * Maps achievement types to fixed texts for analytics.
 */
#include "game/meta/AchievementType.h"

namespace Tavrin {

std::string AchievementTypeName(AchievementType type) {
    switch (type) {
        case AchievementType::Collection:
            return "Collection";
        case AchievementType::Eliminate:
            return "Eliminate";
        case AchievementType::MatchUpgrade:
            return "MatchUpgrade";
        case AchievementType::Bonus:
            return "Bonus";
        case AchievementType::MatchCount:
            return "MatchCount";
        case AchievementType::CompleteLeague:
            return "CompleteLeague";
        case AchievementType::UpgradeCharacter:
            return "UpgradeCharacter";
        // The switch has no default, so compilers can warn when a new enumerator lacks a name.
        // None and numbers cast from outside the enumeration both end at the return below.
        case AchievementType::None:
            break;
    }
    return "None";
}

}  // namespace Tavrin
