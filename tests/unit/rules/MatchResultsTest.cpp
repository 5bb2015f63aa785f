/*
 * Checks what a finished match pays and what scoring it sets off. The first cases set a ranking,
 * participant count or elimination count and read the computed gold, gems and bonus phrase. The
 * later ones run MatchResultHandler, the pay-out calls and the PrepareEndingMatch routine, then
 * look at medals, leagues, achievements, analytics, the store and the match state. Rankings count
 * from 1, and a lower number is better.
 */
#include <string>
#include <vector>

#include "CheckpointCountingStore.h"
#include "RulesFixture.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/meta/AchievementManager.h"
#include "game/state/LeagueManager.h"

namespace Tavrin {
namespace {

using MatchResultsTest = RulesTest;

TEST_F(MatchResultsTest, EarningsInsideAndAboveTheSlicedBand) {
    Gamification& g =
        StartGame();  // maximum earning 320 at start level 1; band [0.25, 0.75] in slices of 0.1
    g.startParticipantsCount = 24;
    struct Row {
        int ranking;
        int64_t earning;
    };
    const std::vector<Row> rows = {
        {1, 320},   // above the band: the whole maximum
        {2, 306},   // above the band: linear
        {7, 240},   // a = 0.75 rounds up to 0.8 and is held at the band's top
        {12, 192},  // a = 0.54 rises to the next slice, 0.6
        {18, 96},   // a = 0.29 -> 0.3
        {19, 96},   // a = 0.25, the band's bottom
        {20, 66},   // below the band: linear
        {24, 13},
    };
    for (const Row& row : rows) {
        g.matchStats.ranking = row.ranking;
        EXPECT_EQ(g.maxMatchEarning(), 320);
        EXPECT_EQ(g.matchEarning(), row.earning) << "ranking " << row.ranking;
    }
    // With no participants the result is 0, so the share must not be divided out.
    g.startParticipantsCount = 0;
    EXPECT_EQ(g.matchEarning(), 0);
}

TEST_F(MatchResultsTest, MedalMultiplierTotalAndBonusPhrase) {
    Gamification& g = StartGame();
    g.startParticipantsCount = 24;
    struct Row {
        int ranking, multiplier;
        const char* phrase;
    };
    // Third and fourth place share multiplier 1, so the phrase cannot be chosen by the multiplier:
    // only third has a medal to name.
    const std::vector<Row> rows = {{1, 3, "Gold Medal Bonus x3"},
                                   {2, 2, "Silver Medal Bonus x2"},
                                   {3, 1, "Bronze Medal Bonus x1"},
                                   {4, 1, ""}};
    const char* const medals[] = {"medal.gold", "medal.silver", "medal.bronze"};
    for (const Row& row : rows) {
        g.matchStats.ranking = row.ranking;
        EXPECT_EQ(g.matchRankingMultiplier(), row.multiplier);
        EXPECT_EQ(g.totalMatchGoldEarning(), g.matchEarning() * row.multiplier);
        // The previous row left the texts in Chinese, so English is chosen again for each row.
        Texts::Use("en");
        EXPECT_EQ(g.matchBonusPhrase(), row.phrase);
        // The Chinese game names the medal in Chinese around the same multiplier.
        Texts::Use("zh");
        EXPECT_EQ(g.matchBonusPhrase(),
                  row.ranking > 3
                      ? ""
                      : Texts::Format("medal.bonus", {{"medal", Texts::Get(medals[row.ranking - 1])},
                                                      {"n", std::to_string(row.multiplier)}}));
    }
}

TEST_F(MatchResultsTest, EliminationGemsByStartLevelCapAndMultipliers) {
    Gamification& g = StartGame();
    // From level 4 on the step between levels doubles: 2, 4, 8, 16.
    const std::vector<int64_t> byLevel = {1, 2, 2, 4, 6, 10, 18, 34};
    for (int level = 1; level <= 8; ++level) {
        g.SetPlayerStartLevel(level);
        EXPECT_EQ(g.eliminateGemEarning(), byLevel[level - 1]) << "start level " << level;
    }
    // Changed in the loaded record, because StartGame has already copied `settings`. The player is
    // still at level 8, whose 34 gems are now cut to 20.
    g.gameSettingsLib[2].economy.maxEliminateGemEarning = 20;
    EXPECT_EQ(g.eliminateGemEarning(), 20);

    // Replaying an older league caps at the previous league's gems.
    g.leagueManager->Unlock(2, 9);
    g.leagueManager->SwitchLeague(1, false);
    EXPECT_EQ(g.eliminateGemEarning(), 5);
    // Back to the newest league, so the cap of 20 applies again to the checks below.
    g.leagueManager->SwitchLeague(2, false);

    g.matchStats.eliminateCount = 0;
    EXPECT_FALSE(g.didEarnEliminationGems());
    EXPECT_EQ(g.matchGemEarning(), 0);
    EXPECT_EQ(g.multipliedMatchGemEarning(), 0);

    g.matchStats.eliminateCount = 3;
    // The booster multiplies after the cap: 20 * 2 = 40 goes beyond the maximum of 20. Three
    // eliminations then make 120.
    g.activeDailyReward = DailyReward{.type = DailyRewardType::MatchGemEarnings, .rate = 2.9f, .count = 1};
    EXPECT_EQ(g.eliminateGemEarning(), 40);  // the rate counts as 2
    EXPECT_EQ(g.matchGemEarning(), 120);
    EXPECT_EQ(g.multipliedMatchGemEarning(), 120);  // a slot can still be unlocked
    // Twelve filled slots leave none to unlock, and the match gems are doubled.
    g.formation.assign(12, 1);
    EXPECT_EQ(g.multipliedMatchGemEarning(), 240);
    // A reward that is still present but has no uses left no longer boosts.
    g.activeDailyReward->count = 0;
    EXPECT_EQ(g.eliminateGemEarning(), 20);
}

TEST_F(MatchResultsTest, ScoringAMedalFinish) {
    Gamification& g = StartGame();
    g.activeDailyReward = DailyReward{.type = DailyRewardType::SpeedBoostDuration,
                                      .currency = DailyRewardCurrency::Match,
                                      .rate = 2,
                                      .count = 2};
    g.matchStats = MatchStat{
        .collectibleCount = 25, .bonusCount = 1, .upgradeCount = 2, .eliminateCount = 3, .ranking = 2};
    g.SetMatchCount(4);
    analytics.clear();
    g.MatchResultHandler();

    // Compared as a whole list, so the order matters and an extra event fails. The LeagueComplete
    // value is the league just finished, not the one now active.
    const std::vector<SentAnalytics> expected = {
        {AnalyticsType::MatchActions, "Complete", "Match", 4},
        {AnalyticsType::MatchActions, "Ranking", "Rank", 2},
        {AnalyticsType::Achievement, "Completed", "Collection", 1},
        {AnalyticsType::MatchActions, "DidGetMedal", "Silver", 0},
        {AnalyticsType::MatchActions, "LeagueComplete", "League", 1},
        {AnalyticsType::Achievement, "Completed", "CompleteLeague", 1},
    };
    EXPECT_EQ(analytics, expected);
    // Looked up by ID, because scoring has already made league 2 the active one.
    const LeaguePlayerData* first = g.leagueManager->GetData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->minRank(), 2);
    EXPECT_EQ(g.league(), 2);
    EXPECT_EQ(g.GetMedalCount(Medal::Silver), 1);
    // The stored counts are in the order gold, silver, bronze.
    EXPECT_EQ(Stored("Medals"), "0,1,0");
    EXPECT_TRUE(g.shallShowLeagueComplete);
    const Achievement* collection = g.achievementManager->Find(AchievementType::Collection);
    EXPECT_EQ(collection->levelCount, 25);
    // The match is counted here although it completes no achievement, which is why the list above
    // has no event for it.
    EXPECT_EQ(g.achievementManager->Find(AchievementType::MatchCount)->count, 1);
    EXPECT_NE(Stored(AchievementManager::prefsKey).find("\"levelCount\":25"), std::string::npos);
    ASSERT_TRUE(g.activeDailyReward.has_value());
    EXPECT_EQ(g.activeDailyReward->count, 1);  // one match spent
}

TEST_F(MatchResultsTest, EachPayOutAsksOnceForTheStoreToReachItsMainFile) {
    // The reference is taken before ownership moves to the store's global slot, as the counter is
    // read later through it.
    auto owned = std::make_unique<CheckpointCountingStore>(folder() / "counting.db");
    CheckpointCountingStore& counting = *owned;
    engine::KeyValueStore::SetCurrent(std::move(owned));
    // The new store replaces the fixture's and lacks its version entry, so the entry is written
    // before the profile loads.
    store().SetString(Config::kInitialVersionKey, "1.0.8");
    Gamification& g = StartGame();
    g.startParticipantsCount = 24;
    g.matchStats.ranking = 5;
    // Loading may already have asked for checkpoints, so only the difference is checked.
    const int before = counting.started;
    g.PayOutMatch();  // the arena's pay-out, gold and gems in one change
    EXPECT_EQ(counting.started, before + 1);
    g.PayOutMatchGold();  // the end pop-up's
    EXPECT_EQ(counting.started, before + 2);
}

TEST_F(MatchResultsTest, ScoringOffThePodiumAndWithoutAchievements) {
    Gamification& g = StartGame();
    g.matchStats.ranking = 4;
    // A best rank of 3 is set first, so that finishing fourth could only make it worse.
    g.leagueManager->SetMinRank(3);
    analytics.clear();
    g.MatchResultHandler();
    EXPECT_EQ(g.leagueManager->minRank(), 3);  // 4 is not better
    EXPECT_EQ(g.league(), 1);
    for (const SentAnalytics& event : analytics) EXPECT_NE(event.action, "DidGetMedal");

    Restart();
    // A profile that began with 1.0.7 gets no achievement manager. Scoring has to cope with the
    // null pointer and still give the medal and the next league.
    store().SetString(Config::kInitialVersionKey, "1.0.7");
    Gamification& old = Restart();
    ASSERT_EQ(old.achievementManager, nullptr);
    old.matchStats.ranking = 1;
    old.MatchResultHandler();
    EXPECT_EQ(old.league(), 2);
    EXPECT_EQ(old.GetMedalCount(Medal::Gold), 1);
}

TEST_F(MatchResultsTest, EndingTheMatchWaitsThePostEliminationTime) {
    Gamification& g = StartGame();  // post-elimination time 1 s
    g.matchStartTime = 3.0f;
    g.deathMatchStartTime = 4.0f;
    g.StartRoutine(g.PrepareEndingMatch());
    // 30 frames are 0.5 s, short of the 1 s wait. The next 40 bring it to about 1.17 s, past its
    // end.
    for (int frame = 0; frame < 30; ++frame) scene().Tick(1.0 / 60.0);
    EXPECT_TRUE(Config::isMatchActive());
    for (int frame = 0; frame < 40; ++frame) scene().Tick(1.0 / 60.0);
    EXPECT_FALSE(Config::isMatchActive());
    EXPECT_EQ(g.deathMatchStartTime, 0.0f);
}

}  // namespace
}  // namespace Tavrin
