/*
 * Turns an achievement's type and level into its goal, the kind of prize and the size of the
 * prize. The results are computed afresh from the fields on each call, so a higher level moves
 * goal and prize together. awardType and awardAmount switch over the types separately and must be
 * changed together, or an amount meant as gems would be paid in cards.
 */
#include "game/meta/Achievement.h"

#include <algorithm>
#include <cmath>

#include "game/meta/RuleMath.h"

namespace Tavrin {

namespace {

// ⌈L / 5⌉ in single precision: one more card per started block of five levels.
int64_t CardsForLevel(int level) {
    // The division must stay in floating point, since integer division would drop the fraction
    // that ceil rounds up: 6 / 5 gives 1.2 and so 2 cards.
    return RuleMath::ToLong(std::ceil(static_cast<float>(level) / 5.0f));
}

int64_t FloorToMultiple(int64_t value, int64_t step) {
    return value / step * step;
}

}  // namespace

int64_t Achievement::target() const {
    const int64_t l = level;
    switch (type) {
        case AchievementType::Collection:
            return 10 * l + 10;
        case AchievementType::Eliminate:
            return 4 * l + 4;
        case AchievementType::MatchUpgrade:
            return 5 * l + 5;
        case AchievementType::Bonus:
            return 2 * l;
        case AchievementType::MatchCount:
            return 2 * l + 2;
        case AchievementType::CompleteLeague:
            if (level <= 1) return 1;
            // From level 63 on, 5 * 2^(level - 2) no longer fits 64 bits, so the cap is returned
            // before the shift. Below that, level 2 needs 5, level 3 needs 10 and level 4 needs
            // 20.
            if (level - 2 >= 61) return RuleMath::maxAmount;
            return RuleMath::SaturatingMul(5, int64_t{1} << (level - 2));
        case AchievementType::UpgradeCharacter:
            return l;
        case AchievementType::None:
            break;
    }
    return 0;
}

float Achievement::progress() const {
    const int64_t goal = target();
    // Type None has the goal 0; answering here avoids a division by zero.
    if (goal <= 0) return levelCount > 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(levelCount) / static_cast<float>(goal), 0.0f, 1.0f);
}

AchievementAward Achievement::awardType() const {
    switch (type) {
        case AchievementType::Collection:
        case AchievementType::Eliminate:
        case AchievementType::MatchCount:
            return AchievementAward::Card;
        case AchievementType::MatchUpgrade:
        case AchievementType::Bonus:
        case AchievementType::CompleteLeague:
        case AchievementType::UpgradeCharacter:
            return AchievementAward::Gem;
        case AchievementType::None:
            break;
    }
    return AchievementAward::None;
}

int64_t Achievement::awardAmount() const {
    const float l = static_cast<float>(level);
    switch (type) {
        case AchievementType::Collection:
        case AchievementType::Eliminate:
        case AchievementType::MatchCount:
            return CardsForLevel(level);
        case AchievementType::MatchUpgrade: {
            // Level 4 gives 100; level 5 gives 170, cut to 150 by the step of 50; level 12 gives
            // 1220, cut to 1200 by the step of 100.
            const int64_t b = RuleMath::ToLong(RuleMath::PowF(l - 1.0f, 2.0f) * 10.0f + 10.0f);
            if (b < 100) return b;
            return FloorToMultiple(b, b < 1000 ? 50 : 100);
        }
        case AchievementType::Bonus: {
            // The integer division makes the factor rise only at multiples of five: level 4 pays
            // 2² * 4 = 16, level 5 gives 3² * 5 = 45, cut to 40.
            const float blocks = static_cast<float>(level / 5 + 2);
            const int64_t b = RuleMath::ToLong(RuleMath::PowF(blocks, 2.0f) * l);
            return b <= 20 ? b : FloorToMultiple(b, 10);
        }
        case AchievementType::CompleteLeague:
            return RuleMath::ToLong(8.0f * RuleMath::PowF(5.0f, l - 1.0f));
        case AchievementType::UpgradeCharacter: {
            // Rounds up twice: at level 3, 1.6³ = 4.096 becomes 5, its half 2.5 becomes 3, and 60
            // gems are paid.
            const float rounded = std::ceil(RuleMath::PowF(1.6f, l));
            return RuleMath::SaturatingMul(20, RuleMath::ToLong(std::ceil(rounded / 2.0f)));
        }
        case AchievementType::None:
            break;
    }
    return 0;
}

}  // namespace Tavrin
