/*
 * Builds Achievement values on the spot and compares their computed targets, awards and progress
 * with fixed numbers. Nothing is logged or stored: the results follow from the type, the level and
 * the progress set in the initializer. The first test pins ten levels per type, the second the
 * range far above them, and the last the step from progress to a claim.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FreshStart.h"
#include "game/meta/Achievement.h"

namespace Tavrin {
namespace {

// Entry i of both lists belongs to level i + 1. The loop below reads ten entries without a bounds
// check, so a new row needs ten in each.
struct TableRow {
    AchievementType type;
    AchievementAward award;
    std::vector<int64_t> targets;  // levels 1 to 10
    std::vector<int64_t> amounts;
};

using AchievementTable = FreshStart;

TEST_F(AchievementTable, TargetsAndAwardsOfTheFirstTenLevels) {
    // Card awards go from one to two cards at level 6. League targets double from level 2 on,
    // while their gems grow fivefold per level.
    const std::vector<TableRow> rows = {
        {AchievementType::Collection,
         AchievementAward::Card,
         {20, 30, 40, 50, 60, 70, 80, 90, 100, 110},
         {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {AchievementType::Eliminate,
         AchievementAward::Card,
         {8, 12, 16, 20, 24, 28, 32, 36, 40, 44},
         {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {AchievementType::MatchUpgrade,
         AchievementAward::Gem,
         {10, 15, 20, 25, 30, 35, 40, 45, 50, 55},
         {10, 20, 50, 100, 150, 250, 350, 500, 650, 800}},
        {AchievementType::Bonus,
         AchievementAward::Gem,
         {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
         {4, 8, 12, 16, 40, 50, 60, 70, 80, 160}},
        {AchievementType::MatchCount,
         AchievementAward::Card,
         {4, 6, 8, 10, 12, 14, 16, 18, 20, 22},
         {1, 1, 1, 1, 1, 2, 2, 2, 2, 2}},
        {AchievementType::CompleteLeague,
         AchievementAward::Gem,
         {1, 5, 10, 20, 40, 80, 160, 320, 640, 1280},
         {8, 40, 200, 1000, 5000, 25000, 125000, 625000, 3125000, 15625000}},
        {AchievementType::UpgradeCharacter,
         AchievementAward::Gem,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {20, 40, 60, 80, 120, 180, 280, 440, 700, 1100}},
    };
    for (const TableRow& row : rows) {
        for (int level = 1; level <= 10; ++level) {
            const Achievement achievement{.type = row.type, .level = level};
            SCOPED_TRACE(AchievementTypeName(row.type) + " level " + std::to_string(level));
            EXPECT_EQ(achievement.target(), row.targets[level - 1]);
            EXPECT_EQ(achievement.awardAmount(), row.amounts[level - 1]);
            EXPECT_EQ(achievement.awardType(), row.award);
        }
    }
}

TEST_F(AchievementTable, CompleteLeagueAwardsStayIn64BitsAndSaturate) {
    // The award is 8 x 5^(level - 1): level 10 gives 8 x 1953125 = 15625000.
    const auto amount = [](int level) {
        return Achievement{.type = AchievementType::CompleteLeague, .level = level}.awardAmount();
    };
    // Level 14 passes the 32-bit range; single precision makes it 8 x 1220703104.
    EXPECT_EQ(amount(14), int64_t{9765624832});
    EXPECT_GT(amount(20), amount(19));
    // 8 x 5^39 is far above the 64-bit limit, and 5^199 is beyond single precision too; both must
    // end at the maximum instead of wrapping.
    EXPECT_EQ(amount(40), INT64_MAX);
    EXPECT_EQ(amount(200), INT64_MAX);
    // The target saturates as well, since 5 x 2^98 does not fit. The extra parentheses keep the
    // macro from splitting the initializer at its comma.
    EXPECT_EQ((Achievement{.type = AchievementType::CompleteLeague, .level = 100}.target()), INT64_MAX);
}

TEST_F(AchievementTable, ProgressAndClaimability) {
    // 25 of 20 is reported as 1.0, not 1.25.
    Achievement collection{.type = AchievementType::Collection, .level = 1, .count = 25, .levelCount = 25};
    EXPECT_TRUE(collection.canClaim());
    EXPECT_FLOAT_EQ(collection.progress(), 1.0f);
    // count stays at 25, which shows that claiming depends on levelCount alone: 5 / 20 = 0.25.
    collection.levelCount = 5;
    EXPECT_FALSE(collection.canClaim());
    EXPECT_FLOAT_EQ(collection.progress(), 0.25f);

    // A type without a table answers with zeros and no award.
    const Achievement unknown{.type = AchievementType::None};
    EXPECT_EQ(unknown.target(), 0);
    EXPECT_EQ(unknown.awardType(), AchievementAward::None);
    EXPECT_EQ(unknown.awardAmount(), 0);
}

}  // namespace
}  // namespace Tavrin
