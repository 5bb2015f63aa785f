/*
 * Pins down the numbers of the game's economy: card prices, the most a match can earn, cards given
 * as a reward and arena prices. The Economy functions are static and take their inputs from the
 * running game, so a test adjusts the settings, starts or restarts the game, sets the player's
 * state and only then asks for a value. Prices build on one another: a level gives a range of
 * purchases, a purchase gives a price step, and the step gives the cost.
 */
#include <climits>
#include <vector>

#include "RulesFixture.h"
#include "game/state/Economy.h"

namespace Tavrin {
namespace {

using EconomyTest = RulesTest;

TEST_F(EconomyTest, PurchaseRangesAndPriceStepsByLevel) {
    // Puts the constant price level far above the ten levels tested, so that the price cap plays
    // no part here.
    settings.economy.constantPriceStartLevel = 20;
    StartGame();
    struct Row {
        int level, start, end, repeat, offset, firstStep, lastStep;
    };
    // A step is the level's first purchase minus the offset, plus one for every repeat purchases
    // after it. Level 7 starts at 64 - 16 = 48 and ends at 48 + (127 - 64) / 4 = 63, rounded down.
    // The offset grows by the purchases that brought no new step, so steps run on without a gap:
    // level 6 ends at 47.
    const std::vector<Row> rows = {
        {1, 1, 1, 1, 0, 1, 1},           {2, 2, 3, 1, 0, 2, 3},        {3, 4, 7, 1, 0, 4, 7},
        {4, 8, 15, 1, 0, 8, 15},         {5, 16, 31, 1, 0, 16, 31},    {6, 32, 63, 2, 0, 32, 47},
        {7, 64, 127, 4, 16, 48, 63},     {8, 128, 191, 4, 64, 64, 79}, {9, 192, 255, 4, 112, 80, 95},
        {10, 256, 319, 4, 160, 96, 111},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        EXPECT_EQ(Economy::PurchaseCountStartForLevel(row.level), row.start);
        EXPECT_EQ(Economy::PurchaseCountEndForLevel(row.level), row.end);
        EXPECT_EQ(Economy::PriceRepeatCount(row.level), row.repeat);
        EXPECT_EQ(Economy::PriceStepOffset(row.level), row.offset);
        EXPECT_EQ(Economy::PurchaseCountFactor(row.start, row.level), row.firstStep);
        EXPECT_EQ(Economy::PurchaseCountFactor(row.end, row.level), row.lastStep);
    }
}

// Levels and counts no table reaches are held at the end of int rather than wrapped.
TEST_F(EconomyTest, ExtremeLevelsAndCountsDoNotOverflow) {
    StartGame();
    // The start is held at INT_MAX and the end is one less, which makes the range empty. The
    // repeat count is still 1 and not 0.
    EXPECT_EQ(Economy::PurchaseCountStartForLevel(INT_MAX), INT_MAX);
    EXPECT_EQ(Economy::PurchaseCountEndForLevel(INT_MAX), INT_MAX - 1);
    EXPECT_EQ(Economy::PriceRepeatCount(INT_MAX), 1);
    EXPECT_EQ(Economy::PurhaseCostForClickCount(INT_MAX), Economy::maxPurchasePrice());
}

TEST_F(EconomyTest, CardPricesClimbByStepAndRoundTiesToEven) {
    settings.economy.constantPriceStartLevel = 20;
    Gamification& g = StartGame();
    EXPECT_EQ(Economy::PurhaseCostForClickCount(0), 100);  // no card bought yet
    EXPECT_EQ(Economy::PurhaseCostForClickCount(1), 150);
    EXPECT_EQ(g.purchaseCost(), 100);

    // From level 7 on four purchases share a price.
    const int64_t shared = Economy::PurhaseCostForClickCount(64, 7);
    // Purchases 64 to 67 are all step 48. Purchase 68 opens step 49 and costs 1.5 times as much.
    EXPECT_EQ(shared, 18892488704);
    EXPECT_EQ(Economy::PurhaseCostForClickCount(67, 7), shared);
    EXPECT_EQ(Economy::PurhaseCostForClickCount(68, 7), 28338733056);

    settings.economy.baseCost = 10;
    Restart();
    // 10 x 1.5 x 1.5 is 22.5, a tie that rounding half up would turn into 23.
    EXPECT_EQ(Economy::PurhaseCostForClickCount(3, 1), 22);  // 22.5 goes to the even neighbour
}

TEST_F(EconomyTest, PricesStopRisingAtTheConstantPriceLevelAndFollowTheGoldUnit) {
    Gamification& g = StartGame();  // constant price from level 10: purchase 256
    // 256 is the first purchase of level 10. Later counts such as 900, and higher levels such as
    // 14, keep its price.
    EXPECT_EQ(Economy::maxPurchaseCount(), 256);
    EXPECT_EQ(Economy::PurhaseCostForClickCount(256, 10), Economy::PurhaseCostForClickCount(900, 10));
    EXPECT_EQ(Economy::PurhaseCostForClickCount(300, 14), Economy::PurhaseCostForClickCount(300, 10));

    g.SetPurchaseCount(3);
    const int64_t plain = Economy::PurhaseCostForClickCount(3);
    g.SetCoefficient(1);
    EXPECT_EQ(g.purchaseCost(), plain / 1000);
}

TEST_F(EconomyTest, MaximumMatchEarningByLevelAndAtConstantPrices) {
    Gamification& g = StartGame();
    const std::vector<std::pair<int, int64_t>> byLevel = {
        {1, 320}, {3, 5120}, {5, 41943040}, {7, 5497558138880}};
    for (const auto& [level, earning] : byLevel) {
        g.SetPlayerStartLevel(level);
        EXPECT_EQ(Economy::maxMatchEarning(), earning) << "level " << level;
    }

    settings.economy.constantPriceStartLevel = 6;
    Gamification& constant = Restart();
    constant.SetPlayerStartLevel(8);
    constant.SetPurchaseCount(32);
    EXPECT_FLOAT_EQ(Economy::constantEarningRatio(), 0.4f);
    EXPECT_EQ(Economy::maxPurchasePrice(), 28762660);
    // The price stands still from purchase 32, the first of level 6, although the player starts at
    // level 8. The result equals that price times the ratio times 64: 28762660 x 0.4 x 64.
    EXPECT_EQ(Economy::maxMatchEarning(), 736324096);
}

TEST_F(EconomyTest, CardRewardSplits) {
    struct Case {
        const char* name;
        int startLevel, maxSlotCount;
        float rate;
        std::vector<int> formation;
        std::vector<int> expected;
    };
    // A card of level n is worth 2^(n-1), and the total is the worth of a start level card times
    // the rate. Start level 2 at rate 3 gives 2 x 3 = 6, split into levels 3 and 2 (4 + 2). At
    // rate 15 level 1 gives 15 = 8 + 4 + 2 + 1, and the fourth card is left out. A 0 in the
    // formation is a free slot.
    const std::vector<Case> cases = {
        {"worth 6 gives 4 + 2", 2, 12, 3.0f, {1, 0, 0}, {3, 2}},
        {"worth 8 splits in two with room", 4, 12, 1.0f, {1, 0, 0}, {3, 3}},
        {"worth 8 stays whole with one slot", 4, 12, 1.0f, {1, 1, 0}, {4}},
        {"at most three cards", 1, 12, 15.0f, {0, 0, 0, 0}, {4, 3, 2}},
        {"cards beyond the free slots are dropped", 2, 12, 3.0f, {1, 1, 0}, {3}},
        {"cards below the purchase level are skipped", 9, 8, 7.0f / 256.0f, {0, 0, 0}, {3}},
        {"no free slot, no cards", 4, 12, 1.0f, {1, 1, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.maxSlotCount = c.maxSlotCount;
        settings.cardRewardRate = c.rate;
        Gamification& g = Restart();
        g.formation = c.formation;
        g.SetPlayerStartLevel(c.startLevel);
        EXPECT_EQ(Economy::cardRewardFormation(), c.expected);
    }
}

TEST_F(EconomyTest, EnvironmentPricesDoubleEverySecondEnvironment) {
    StartGame();
    // Index 0 is free. After that the price is the base of 100 times 2^(index / 2 + 1) with whole
    // division, so it doubles at every even index: 3 gives 400, 4 gives 800.
    const std::vector<int> prices = {0, 200, 400, 400, 800, 800, 1600};
    for (int index = 0; index < static_cast<int>(prices.size()); ++index) {
        EXPECT_EQ(Economy::GetEnvironmentPrice(index), prices[index]) << "environment " << index;
    }
}

}  // namespace
}  // namespace Tavrin
