/*
 * Checks how a player moves through the leagues: what is stored for each one, when a result opens
 * the next, what a replay changes and how stored text is read back. A typical case starts the game
 * state, sets the ranking by hand, calls DidCompleteLeague and then compares the live records with
 * the JSON under LeagueManager::prefsKey. Settings and stored text take effect when the profile is
 * loaded, so they are changed before StartGame or Restart. The Default cohort case has no
 * LeagueManager and treats the league as a plain number.
 */
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/frame/Config.h"
#include "game/state/Economy.h"
#include "game/state/LeagueManager.h"

namespace Tavrin {
namespace {

using LeagueTest = RulesTest;

// Compared as a whole string, so key order and spacing count too. It is also what a malformed
// record has to be replaced with.
constexpr const char* kFresh =
    R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1,0,0],"maxEarning":0}],"shallSwitchToNewest":false})";

TEST_F(LeagueTest, AFreshInstallStoresLeagueOne) {
    Gamification& g = StartGame();
    EXPECT_EQ(Stored(LeagueManager::prefsKey), kFresh);
    EXPECT_EQ(g.league(), 1);
    EXPECT_EQ(g.leagueDifficultyLevel(), 1);
}

TEST_F(LeagueTest, CompletingTheNewestLeagueUnlocksTheNext) {
    Gamification& g = StartGame();
    g.SetPlayerStartLevel(5);
    // Read before the league changes, because completing league 1 freezes this value in its
    // record.
    const int64_t cap = Economy::maxMatchEarning();
    g.matchStats.ranking = 1;
    refreshes.clear();
    g.DidCompleteLeague();

    EXPECT_EQ(g.league(), 2);
    const LeaguePlayerData& second = g.leagueManager->activeData();
    // The second number is the start level 5 at the moment of unlocking, and the first is one
    // above it.
    EXPECT_EQ(second.data, (std::array<int, 4>{6, 5, 0, 0}));
    EXPECT_EQ(g.leagueManager->GetData(1)->maxEarning, cap);
    EXPECT_TRUE(g.shallShowLeagueComplete);
    EXPECT_EQ(g.GetMedalCount(Medal::Gold), 1);
    EXPECT_NE(std::find(refreshes.begin(), refreshes.end(), static_cast<int>(UIRefreshType::Leagues)),
              refreshes.end());
    const std::string stored = Stored(LeagueManager::prefsKey);
    EXPECT_NE(stored.find(R"({"id":2,"data":[6,5,0,0],"maxEarning":0})"), std::string::npos);
    EXPECT_NE(stored.find(R"("activeLeagueID":2)"), std::string::npos);
}

TEST_F(LeagueTest, ReplayingAnOlderLeague) {
    Gamification& g = StartGame();
    LeagueManager& leagues = *g.leagueManager;
    // Set while league 1 is still active, so the value lands in the record that the replay below
    // reads.
    leagues.SetMaxEarning(777);
    leagues.Unlock(2, 2);
    leagues.Unlock(3, 3);
    analytics.clear();
    leagues.SwitchLeague(1, true);
    EXPECT_EQ(analytics.back(), (SentAnalytics{AnalyticsType::UIActions, "SwitchLeague", "League", 1}));
    EXPECT_EQ(g.maxMatchEarning(), 777);  // a replay earns at most the frozen cap

    g.matchStats.ranking = 2;  // a medal, but no switch
    g.DidCompleteLeague();
    EXPECT_EQ(g.league(), 1);
    EXPECT_FALSE(leagues.shallSwitchToNewest);
    EXPECT_EQ(g.GetMedalCount(Medal::Silver), 1);
    EXPECT_FALSE(g.shallShowLeagueComplete);

    // Only now does the replay ask for a switch: first place sets the flag, where second place
    // earned just the medal.
    g.matchStats.ranking = 1;
    analytics.clear();
    g.DidCompleteLeague();
    EXPECT_TRUE(leagues.shallSwitchToNewest);
    EXPECT_EQ(analytics.front(),
              (SentAnalytics{AnalyticsType::MatchActions, "LeagueReplayComplete", "League", 1}));
    // Winning a replay opens no fourth league.
    EXPECT_EQ(leagues.data.size(), 3u);

    // The flag is a request only. The league changes here, and the same call clears the flag.
    leagues.SwitchToNewest();
    EXPECT_EQ(g.league(), 3);
    EXPECT_FALSE(leagues.shallSwitchToNewest);
    leagues.SwitchLeague(9, true);  // never unlocked
    EXPECT_EQ(g.league(), 3);
}

// The list runs from start level minus weakRange to start level plus strongerRange, both included,
// and is cut to the existing levels. League 2 gives 2-3 to 2+2, cut to 1..4; league 3 gives 18-1
// to 18+4, cut to 17..20.
TEST_F(LeagueTest, OpponentLevelsOfTheLeagueList) {
    // The settings list counts from 0, so index 1 belongs to league 2.
    settings.progression.leagues[1].weakRange = 3;
    settings.progression.leagues[1].strongerRange = 2;
    settings.progression.leagues[2].weakRange = 1;
    settings.progression.leagues[2].strongerRange = 4;
    Gamification& g = StartGame();  // 20 levels
    // Each Unlock records the start level of that moment, so league 2 keeps 2 after the player
    // rises to 18.
    g.SetPlayerStartLevel(2);
    g.leagueManager->Unlock(2, 3);
    g.SetPlayerStartLevel(18);
    g.leagueManager->Unlock(3, 19);
    EXPECT_EQ(g.leagueManager->OpponentLevels(2), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.leagueManager->OpponentLevels(3), (std::vector<int>{17, 18, 19, 20}));
    EXPECT_TRUE(g.leagueManager->OpponentLevels(4).empty());
}

TEST_F(LeagueTest, TheSwitchFlagDoesNotSurviveARestart) {
    StartGame();
    store().SetString(LeagueManager::prefsKey,
                      R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1,0,0],"maxEarning":0},)"
                      R"({"id":2,"data":[3,2,4,1],"maxEarning":50}],"shallSwitchToNewest":true})");
    Gamification& g = Restart();
    EXPECT_FALSE(g.leagueManager->shallSwitchToNewest);
    // The fourth number of a record's data is the best rank.
    EXPECT_EQ(g.leagueManager->GetData(2)->minRank(), 1);
    EXPECT_EQ(g.leagueManager->GetData(2)->maxEarning, 50);
    EXPECT_EQ(g.leagueManager->lastUnlockedID(), 2);
}

TEST_F(LeagueTest, DefaultCohortCountsLeaguesAndAsksForARatingEveryTenth) {
    settings.matchDifficulty = Cohort::Default;  // rating every league ending in 3
    Gamification& g = StartGame();
    ASSERT_EQ(g.leagueManager, nullptr);
    g.matchStats.ranking = 3;
    struct Row {
        int from;
        bool asks;
    };
    // The row names the league being left, so the rating is asked on reaching 3, 13 and 23.
    for (const Row& row : std::vector<Row>{{1, false}, {2, true}, {3, false}, {12, true}, {22, true}}) {
        g.SetLeague(row.from);
        g.SetLeagueMatchCount(4);
        // The flag is static and outlives a row, so it is cleared before each completion.
        Config::shallShowRatingView = false;
        g.DidCompleteLeague();
        EXPECT_EQ(g.league(), row.from + 1);
        EXPECT_EQ(Stored("LeagueMatchCount"), "0");
        EXPECT_EQ(Config::shallShowRatingView, row.asks) << "reaching league " << row.from + 1;
    }
    EXPECT_EQ(g.GetMedalCount(Medal::Bronze), 5);

    // Once the rating view has been shown, even the step from 2 to 3, which asked above, stays
    // silent.
    Config::SetDidShowRatingView(true);
    Config::shallShowRatingView = false;
    g.SetLeague(2);
    g.DidCompleteLeague();
    EXPECT_FALSE(Config::shallShowRatingView);
}

TEST_F(LeagueTest, MalformedStoredRecordsStartAfresh) {
    // Besides unreadable text, these cover a wrong type for the ID, the maximum or a single
    // number, an empty list, a record with three numbers instead of four, and an entry that is no
    // record.
    const std::vector<std::string> broken = {
        "not json",
        "{}",
        "[]",
        R"({"activeLeagueID":"1","data":[{"id":1,"data":[1,1,0,0],"maxEarning":0}]})",
        R"({"activeLeagueID":1,"data":[]})",
        R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1,0],"maxEarning":0}]})",
        R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,1,0,0],"maxEarning":"0"}]})",
        R"({"activeLeagueID":1,"data":[{"id":1,"data":[1,true,0,0],"maxEarning":0}]})",
        R"({"activeLeagueID":1,"data":[7]})",
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // Cleared for each text, so a warning from an earlier one cannot satisfy the check.
        warnings.clear();
        store().SetString(LeagueManager::prefsKey, text);
        Gamification& g = Restart();
        EXPECT_EQ(Stored(LeagueManager::prefsKey), kFresh);
        EXPECT_TRUE(Warned("PlayerLeagueData"));
        EXPECT_EQ(g.league(), 1);
    }

    // An active league without a record keeps the others and moves to the newest.
    store().SetString(LeagueManager::prefsKey,
                      R"({"activeLeagueID":5,"data":[{"id":2,"data":[3,2,0,0],)"
                      R"("maxEarning":0},{"id":1,"data":[1,1,0,0],"maxEarning":9}]})");
    Gamification& g = Restart();
    // Newest means the highest ID, not the last entry: league 2 is listed first here.
    EXPECT_EQ(g.league(), 2);
    EXPECT_EQ(g.leagueManager->GetData(1)->maxEarning, 9);
}

}  // namespace
}  // namespace Tavrin
