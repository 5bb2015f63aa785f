#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/meta/AchievementManager.h"

namespace Tavrin {
namespace {

using MergeBoardTest = RulesTest;

TEST_F(MergeBoardTest, FreshBoardAndSlotUnlockCosts) {
    Gamification& g = StartGame();
    EXPECT_EQ(g.formation, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(g.playerStartLevel(), 1);

    // n unlocked (or reserved) slots and the locked one after them.
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{1, -1}, 0},
        {{1, 0, -1}, 10},
        {{1, 0, 0, -1}, 40},  // 4.5 rounds to 4, not 5
        {{1, 0, -2, 0, -1}, 110},
        {{1, 2, 3, 0, 0, -1}, 260},  // 25.5 rounds to 26
        {{1, 0, 0, 0, 0, 0, -1}, 560},
    };
    for (const auto& [formation, cost] : cases) {
        g.formation = formation;
        EXPECT_EQ(g.slotUnlockCost(), cost) << formation.size() << " slots";
    }
}

TEST_F(MergeBoardTest, UnlockingASlotPaysGems) {
    Gamification& g = StartGame();
    g.ExpandFormation(-1);
    EXPECT_FALSE(g.UnlockSlot(3));  // no gems
    g.SetGem(50);
    EXPECT_FALSE(g.UnlockSlot(0));  // not locked
    EXPECT_TRUE(g.UnlockSlot(3));
    EXPECT_EQ(g.gem(), 10);
    EXPECT_EQ(Stored("Formation"), "1,0,0,0");
}

TEST_F(MergeBoardTest, PurchaseLevelAndUpgradeCosts) {
    Gamification& g = StartGame();
    const std::vector<std::pair<int, int>> levels = {{1, 1}, {11, 1}, {12, 6}, {15, 9}};
    for (const auto& [start, purchase] : levels) {
        g.SetPlayerStartLevel(start);
        EXPECT_EQ(g.purchaseCardLevel(), purchase) << "start level " << start;
    }

    g.SetCoefficient(0);  // reaching level 12 counted gold in thousands
    g.gameSettingsLib[2].maxSlotCount = 3;
    g.SetPlayerStartLevel(8);  // purchase level 2; the next card costs 43143988
    ASSERT_EQ(g.purchaseCost(), 43143988);
    EXPECT_EQ(g.CardUpgradeCost(1), 21571994);
    g.SetPlayerStartLevel(9);  // purchase level 3
    EXPECT_EQ(g.CardUpgradeCost(1), 32357992);
    EXPECT_EQ(g.CardUpgradeCost(2), 21571994);
}

TEST_F(MergeBoardTest, UpgradingACardForGold) {
    Gamification& g = StartGame();
    g.gameSettingsLib[2].maxSlotCount = 3;
    g.formation = {9, 1, 3};
    g.SaveFormation();  // start level 9: purchase level 3
    g.SetGold(30000000);
    g.UpgradeCard(1);  // costs 32357992
    EXPECT_EQ(g.formation[1], 1);
    g.SetGold(40000000);
    g.UpgradeCard(1);
    EXPECT_EQ(g.formation[1], 2);
    EXPECT_EQ(g.gold(), 40000000 - 32357992);
    EXPECT_EQ(Stored("Formation"), "9,2,3");
    EXPECT_EQ(gameEvents.back(), GameEventType::UpdateSlotsWithFormation);

    const int64_t gold = g.gold();
    g.UpgradeCard(2);  // at the purchase level: nothing to upgrade, no free level
    g.UpgradeCard(5);
    EXPECT_EQ(g.formation, (std::vector<int>{9, 2, 3}));
    EXPECT_EQ(g.gold(), gold);
}

TEST_F(MergeBoardTest, BuyingCardsWithGoldOrCredits) {
    Gamification& g = StartGame();
    g.SetGold(1000);
    g.SetCard(1);
    ASSERT_TRUE(g.canAffordCard());
    g.PurchaseCard(Currency::Gold);
    EXPECT_EQ(g.gold(), 900);
    EXPECT_EQ(g.purchaseCount(), 1);
    g.PurchaseCard(Currency::Card);  // a credit still raises the price
    EXPECT_EQ(g.card(), 0);
    EXPECT_EQ(g.gold(), 900);
    EXPECT_EQ(g.purchaseCount(), 2);
    EXPECT_EQ(Stored("Formation"), "1,1,1");
    EXPECT_EQ(Stored("PurchaseCount"), "2");

    g.PurchaseCard(Currency::Gold);  // no empty slot
    EXPECT_EQ(g.gold(), 900);
    EXPECT_EQ(g.purchaseCount(), 2);
}

// The profile's first cards can be free: with none bought and no gold, a new player still places a card;
// the next one costs the second price step, as it would have.
TEST_F(MergeBoardTest, TheFreeFirstCardsCostNoGoldAndTheNextTakesItsUsualPrice) {
    settings.economy.freeCardCount = 1;
    Gamification& g = StartGame();
    ASSERT_TRUE(g.isNextCardFree());
    EXPECT_TRUE(g.canAffordCard());
    EXPECT_EQ(g.cardGoldPrice(), 0);
    g.PurchaseCard(Currency::Gold);
    EXPECT_EQ(Stored("Formation"), "1,1,0");
    EXPECT_EQ(g.gold(), 0);
    EXPECT_FALSE(g.isNextCardFree());
    EXPECT_EQ(g.cardGoldPrice(), 150);
    EXPECT_FALSE(g.canAffordCard());
    g.SetGold(200);
    g.PurchaseCard(Currency::Gold);
    EXPECT_EQ(g.gold(), 50);
    EXPECT_EQ(Stored("Formation"), "1,1,1");
}

TEST_F(MergeBoardTest, SavingRaisesTheStartLevelOncePerHigherCard) {
    Gamification& g = StartGame();
    g.SetPlayerStartLevel(4);
    g.formation = {5, 7};
    analytics.clear();
    g.SaveFormation();
    EXPECT_EQ(g.playerStartLevel(), 7);
    const std::vector<SentAnalytics> raises = {
        {AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", 5},
        {AnalyticsType::Achievement, "Completed", "UpgradeCharacter", 1},
        {AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", 7},
        {AnalyticsType::Achievement, "Completed", "UpgradeCharacter", 1},
    };
    EXPECT_EQ(analytics, raises);
    EXPECT_EQ(g.achievementManager->Find(AchievementType::UpgradeCharacter)->count, 2);
    EXPECT_EQ(Stored("PlayerStartLevel"), "7");

    g.formation = {1, 0};
    g.SaveFormation();
    EXPECT_EQ(g.playerStartLevel(), 7);  // never falls
}

TEST_F(MergeBoardTest, MergesStayWithinTheCardCap) {
    struct Row {
        int cap, highestCard;
    };
    // No cap: the last character level; a cap above the levels is the last level too.
    for (const Row& row : std::vector<Row>{{0, 20}, {17, 17}, {99, 20}}) {
        SCOPED_TRACE("cap " + std::to_string(row.cap));
        settings.maxCardLevel = row.cap;
        Gamification& g = StartGame();  // 20 levels
        g.formation = {1, 0, 0};        // each row on a fresh board
        g.SetPlayerStartLevel(1);
        EXPECT_EQ(g.maxCardLevel(), row.highestCard);
        EXPECT_FALSE(g.CanMergeCards(0));
        EXPECT_TRUE(g.CanMergeCards(1));
        EXPECT_TRUE(g.CanMergeCards(row.highestCard - 1));
        EXPECT_FALSE(g.CanMergeCards(row.highestCard)) << "two cards at the cap stay as they are";
        g.AddCardToDeck(row.highestCard + 1);
        EXPECT_EQ(g.cardDeck.front(), row.highestCard) << "no deck card above the cap";
        g.cardDeck = {row.highestCard + 2};  // as a stored deck may hold
        g.ClaimCardFromDeck();
        EXPECT_EQ(g.formation[1], row.highestCard);
        EXPECT_EQ(g.playerStartLevel(), row.highestCard);
    }
}

TEST_F(MergeBoardTest, AReservationLeftByAnInterruptedFlightIsReleasedAtLoad) {
    StartGame();
    store().SetString("Formation", "1,-2,3,-2,-1");
    Gamification& g = Restart();
    EXPECT_EQ(g.formation, (std::vector<int>{1, 0, 3, 0, -1}));
    EXPECT_EQ(Stored("Formation"), "1,0,3,0,-1");
}

TEST_F(MergeBoardTest, MergeGemsWithAMergeBooster) {
    Gamification& g = StartGame();  // 10 gems a merge
    EXPECT_EQ(g.GetMergeGemEarning(), 10);
    g.activeDailyReward = DailyReward{.type = DailyRewardType::MergeGemEarnings, .rate = 1.5f, .count = 2};
    for (int merge = 1; merge <= 2; ++merge) {
        EXPECT_EQ(g.GetMergeGemEarning(), 15) << "merge " << merge << " of 2 is boosted";
        g.DidMergeCards();
    }
    EXPECT_EQ(g.GetMergeGemEarning(), 10);
    EXPECT_FALSE(g.activeDailyReward.has_value());
    EXPECT_FALSE(store().HasKey("ActiveDailyReward"));
}

TEST_F(MergeBoardTest, DeckOrderClaimsAndChestBookkeeping) {
    Gamification& g = StartGame();
    for (int level : {3, 5, 1}) g.AddCardToDeck(level);
    EXPECT_EQ(Stored("CardDeck"), "5,3,1");
    g.AddCardToDeck(99);  // beyond the last level
    EXPECT_EQ(g.cardDeck.front(), 20);
    g.cardDeck.erase(g.cardDeck.begin());

    refreshes.clear();
    g.ClaimCardFromDeck();  // the best card first; at purchase level 1 a level-5 card counts as 16 bought
    EXPECT_EQ(g.formation, (std::vector<int>{1, 5, 0}));
    EXPECT_EQ(g.purchaseCount(), 16);
    EXPECT_EQ(Stored("CardDeck"), "3,1");
    EXPECT_EQ(refreshes.back(), static_cast<int>(UIRefreshType::RefreshCardDeck));
    g.ClaimCardFromDeck();
    EXPECT_EQ(g.purchaseCount(), 20);
    g.ClaimCardFromDeck();  // no empty slot
    EXPECT_EQ(g.cardDeck, (std::vector<int>{1}));

    g.gameSettingsLib[2].maxSlotCount = 3;
    g.SetPlayerStartLevel(9);  // purchase level 3
    g.formation = {9, 0, 0};
    g.ClaimCardFromDeck();  // a card below the purchase level counts nothing
    EXPECT_EQ(g.purchaseCount(), 20);

    g.SetPlayerStartLevel(8);  // purchase level 2
    // Worth 4 + 2 cards of the purchase level, as a claim from the deck would count them.
    g.CountChestPurchases({4, 3});
    EXPECT_EQ(g.purchaseCount(), 26);
    g.CountChestPurchases({1, 1});
    EXPECT_EQ(g.purchaseCount(), 26);

    g.cardDeck = {25, 0};  // levels no card has, as a damaged store could hold
    g.formation = {9, 0, 0};
    g.ClaimCardFromDeck();
    g.ClaimCardFromDeck();
    EXPECT_EQ(g.formation, (std::vector<int>{9, 20, 1}));
}

}  // namespace
}  // namespace Tavrin
