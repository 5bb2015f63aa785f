/*
 * Checks the achievement record from its first saved form through progress, claim and payout to
 * recovery from damaged text. The tests start the game through the rules fixture, add progress
 * with Log and claim through Gamification, then compare the award, the record in memory, the
 * analytics and the JSON in the store. Loading is tested by writing text into the store and
 * calling Restart.
 */
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/meta/AchievementManager.h"

namespace Tavrin {
namespace {

using AchievementManagerTest = RulesTest;

// The exact text a new record is saved as. It is compared as a whole string, so key order and the
// lack of spaces count, and it is also the expected result once a damaged record has been
// replaced.
constexpr const char* kFresh =
    R"({"achievements":[{"type":1,"level":1,"count":0,"levelCount":0},{"type":2,"level":1,"count":0,"levelCount":0},)"
    R"({"type":3,"level":1,"count":0,"levelCount":0},{"type":4,"level":1,"count":0,"levelCount":0},)"
    R"({"type":5,"level":1,"count":0,"levelCount":0},{"type":6,"level":1,"count":0,"levelCount":0},)"
    R"({"type":7,"level":1,"count":0,"levelCount":0}]})";

TEST_F(AchievementManagerTest, AFreshRecordHoldsSevenAchievementsInTypeOrder) {
    Gamification& g = StartGame();
    EXPECT_EQ(Stored(AchievementManager::prefsKey), kFresh);
    EXPECT_FALSE(g.achievementManager->hasClaimable());
    EXPECT_EQ(g.achievementManager->GetSingleCompleted(), nullptr);
}

TEST_F(AchievementManagerTest, ClaimingPaysAndMovesToTheNextLevel) {
    Gamification& g = StartGame();
    AchievementManager& manager = *g.achievementManager;
    // Drops anything sent while the game started, so the comparison of the whole list below sees
    // just the two Log calls.
    analytics.clear();
    manager.Log(AchievementType::Collection, 25, false);
    manager.Log(AchievementType::Collection, 0, true);  // announced again while claimable
    const SentAnalytics completed{AnalyticsType::Achievement, "Completed", "Collection", 1};
    // The outer parentheses keep the preprocessor from splitting the braced list at its comma into
    // extra macro arguments.
    EXPECT_EQ(analytics, (std::vector<SentAnalytics>{completed, completed}));
    EXPECT_EQ(manager.claimableCount(), 1);
    EXPECT_EQ(manager.GetSingleCompleted()->type, AchievementType::Collection);

    const Award award = g.ClaimAchievement(AchievementType::Collection, 1);
    EXPECT_EQ(award.currency, Currency::Card);
    EXPECT_EQ(award.amount, 1);
    EXPECT_EQ(g.cardDeck, (std::vector<int>{1}));
    const Achievement& collection = *manager.Find(AchievementType::Collection);
    EXPECT_EQ(collection.level, 2);
    EXPECT_EQ(collection.levelCount, 0);  // the 5 above the target are dropped
    EXPECT_EQ(collection.count, 25);
    EXPECT_EQ(analytics.back(), (SentAnalytics{AnalyticsType::Achievement, "Claim", "Collection", 1}));
    EXPECT_NE(Stored(AchievementManager::prefsKey).find(R"({"type":1,"level":2,"count":25,"levelCount":0})"),
              std::string::npos);

    const Award again = g.ClaimAchievement(AchievementType::Collection, 1);  // no longer claimable
    EXPECT_EQ(again.currency, Currency::None);
    EXPECT_EQ(manager.Find(AchievementType::Collection)->level, 2);
}

TEST_F(AchievementManagerTest, AVideoDoublesTheAward) {
    Gamification& g = StartGame();
    Achievement& bonus = *g.achievementManager->Find(AchievementType::Bonus);
    bonus.level = 5;
    g.achievementManager->Log(AchievementType::Bonus, 10, true);
    // The last argument multiplies the award: 40 gems at level 5 times 2 gives the 80 expected
    // below.
    const Award award = g.ClaimAchievement(AchievementType::Bonus, 2);
    EXPECT_EQ(award.currency, Currency::Gem);
    EXPECT_EQ(award.amount, 80);
    EXPECT_EQ(g.gem(), 0);  // the collector credits gems as they land

    Achievement& matches = *g.achievementManager->Find(AchievementType::MatchCount);
    matches.level = 6;  // 2 cards, doubled
    g.achievementManager->Log(AchievementType::MatchCount, 14, true);
    // The start level decides the level of the cards paid: 13 gives cards of level 7. The deck was
    // empty before, so it holds exactly the four doubled cards.
    g.SetPlayerStartLevel(13);
    EXPECT_EQ(g.ClaimAchievement(AchievementType::MatchCount, 2).amount, 4);
    EXPECT_EQ(g.cardDeck, (std::vector<int>{7, 7, 7, 7}));
}

TEST_F(AchievementManagerTest, MalformedStoredRecordsStartAfresh) {
    // One defect per entry: JSON cut short, no achievements key, an object in place of the list, a
    // missing field, a level given as a string, a type outside 1 to 7, a level below 1 and a
    // fractional level.
    const std::vector<std::string> broken = {
        "{",
        R"({"list":[]})",
        R"({"achievements":{}})",
        R"({"achievements":[{"type":1,"level":1,"count":0}]})",
        R"({"achievements":[{"type":1,"level":"1","count":0,"levelCount":0}]})",
        R"({"achievements":[{"type":9,"level":1,"count":0,"levelCount":0}]})",
        R"({"achievements":[{"type":2,"level":0,"count":0,"levelCount":0}]})",
        R"({"achievements":[{"type":2,"level":1.5,"count":0,"levelCount":0}]})",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Cleared for each text, so that the file name found below comes from this restart and not
        // from an earlier one.
        warnings.clear();
        store().SetString(AchievementManager::prefsKey, text);
        Gamification& g = Restart();
        EXPECT_EQ(Stored(AchievementManager::prefsKey), kFresh);
        EXPECT_EQ(g.achievementManager->achievements.size(), 7u);
        // The text that did not parse is kept in a file of its own, not lost.
        std::string kept;
        const std::regex keptAs("AchivementData is malformed; kept it as (\\S+) and starting afresh");
        for (const std::string& line : warnings)
            if (std::smatch found; std::regex_search(line, found, keptAs)) kept = found[1];
        // Without a matching warning kept stays empty, find returns npos and the test stops before
        // it opens a file.
        ASSERT_NE(kept.find(".AchivementData.damaged-"), std::string::npos) << kept;
        std::ifstream in(kept);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    }

    // A well-formed list with fewer than seven entries is accepted as it stands: one entry stays
    // one entry and is not topped up with fresh ones.
    store().SetString(AchievementManager::prefsKey,
                      R"({"achievements":[{"type":6,"level":3,"count":17,"levelCount":4}]})");
    Gamification& g = Restart();
    ASSERT_EQ(g.achievementManager->achievements.size(), 1u);
    EXPECT_EQ(g.achievementManager->Find(AchievementType::CompleteLeague)->count, 17);
}

}  // namespace
}  // namespace Tavrin
