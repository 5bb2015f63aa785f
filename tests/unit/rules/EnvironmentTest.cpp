/*
 * Buys and selects environments, checks the badge that signals an affordable one, and exchanges
 * medals for rubies. An environment is 0 while locked, 1 once bought and 2 while selected, and the
 * list is stored as comma-separated numbers. Buying and selecting are separate steps, and
 * selecting needs the purchase first.
 */
#include <vector>

#include "RulesFixture.h"

namespace Tavrin {
namespace {

using EnvironmentTest = RulesTest;

TEST_F(EnvironmentTest, UnlockingAndSelecting) {
    Gamification& g = StartGame();  // base price 100
    EXPECT_FALSE(g.didSetEnvironments());
    // Fills the list for the first time and selects entry 0, so there is a selection from the
    // start.
    g.CreateEnvironments(5);
    EXPECT_EQ(Stored("Environments"), "2,0,0,0,0");
    EXPECT_EQ(g.selectedEnvironmentIndex(), 0);

    g.UnlockEnvironment(3);  // 400 gems it does not have
    EXPECT_EQ(g.GetEnvironmentState(3), 0);
    g.SetGem(500);
    // Selecting a locked entry is ignored even though the gems would now cover it.
    g.ChangeEnvironment(3);  // not bought yet
    EXPECT_EQ(g.selectedEnvironmentIndex(), 0);
    g.UnlockEnvironment(3);
    EXPECT_EQ(g.gem(), 100);
    // The purchase costs 400 and leaves the selection on entry 0.
    EXPECT_EQ(Stored("Environments"), "2,0,0,1,0");
    // Analytics count environments from one, so index 3 is reported as 4.
    EXPECT_EQ(analytics.back(),
              (SentAnalytics{AnalyticsType::UIActions, "UnlockEnvironment", "Environment", 4}));
    EXPECT_EQ(refreshes.back(), static_cast<int>(UIRefreshType::Environments));
    g.UnlockEnvironment(3);  // already bought
    EXPECT_EQ(g.gem(), 100);

    g.ChangeEnvironment(3);
    // The old selection falls back to 1, which keeps a single 2 in the list.
    EXPECT_EQ(Stored("Environments"), "1,0,0,2,0");
    EXPECT_EQ(gameEvents.back(), GameEventType::UpdateEnvironment);
    EXPECT_EQ(analytics.back(),
              (SentAnalytics{AnalyticsType::UIActions, "ChangeEnvironment", "Environment", 4}));
    // Cleared to show that choosing the current environment again sends no event.
    gameEvents.clear();
    g.ChangeEnvironment(3);
    EXPECT_TRUE(gameEvents.empty());

    Gamification& again = Restart();
    EXPECT_TRUE(again.didSetEnvironments());
    EXPECT_EQ(again.environments, (std::vector<int>{1, 0, 0, 2, 0}));
}

TEST_F(EnvironmentTest, TheBadgeLooksAtTheFirstLockedEnvironmentOnly) {
    Gamification& g = StartGame();
    g.environments = {2, 1, 0, 0};  // first locked: 2, 400 gems
    // One gem short of the price.
    g.SetGem(399);
    EXPECT_FALSE(g.ShallShowEnvironmentBadge());
    g.SetGem(400);
    EXPECT_TRUE(g.ShallShowEnvironmentBadge());
    // Entry 2 is already bought, yet the search stops at entry 1, whose 200 gems are covered.
    g.environments = {2, 0, 1, 0};  // first locked: 1, 200 gems
    g.SetGem(250);
    EXPECT_TRUE(g.ShallShowEnvironmentBadge());
    // With nothing locked there is nothing to offer.
    g.environments = {1, 2};
    EXPECT_FALSE(g.ShallShowEnvironmentBadge());
}

TEST_F(EnvironmentTest, CashingInMedals) {
    Gamification& g = StartGame();  // 10 rubies a Gold medal
    g.SetMedalCount(Medal::Gold, 3);
    g.SetMedalCount(Medal::Bronze, 1);
    EXPECT_EQ(g.ClaimMedalRubies(Medal::Gold), 30);
    EXPECT_EQ(g.GetMedalCount(Medal::Gold), 0);
    // The order is gold, silver, bronze. Only the claimed kind is emptied.
    EXPECT_EQ(Stored("Medals"), "0,0,1");
    EXPECT_EQ(g.ruby(), 0);  // the collector credits rubies as they land
}

}  // namespace
}  // namespace Tavrin
