/*
 * Checks the rules of a match: participants and fakes, spawn timing, rival levels, bonuses,
 * collecting, winning and the death match. Tests that need a running game launch one, usually put
 * a single league record of their own in its settings, set the fields that matter and compare with
 * values worked out by hand. Many tables share one Gamification object across their cases, so
 * state left by one case has to be reset before the next. The version passed to Launch, or stored
 * before Relaunch, decides which settings and which way of keeping leagues are in force.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "ProfileFixture.h"
#include "game/frame/Texts.h"
#include "game/state/LeagueManager.h"

using namespace Tavrin;

namespace {

// Gives n0, n1 and so on in order, so a test can tell which name was taken first.
std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("n" + std::to_string(i));
    return names;
}

/// Makes the active league of the running game the given record.
void SetLeague(Gamification& game, const LeagueData& league) {
    // The record has to be the one the first installed version selects, since that is where the
    // game reads. A table of one league also serves whatever league number is active, because the
    // lookup is clamped to the table.
    GameSettings& s = game.gameSettingsLib[static_cast<size_t>(
        Gamification::SettingsIndexForVersion(Config::initialVersionNum()))];
    s.progression.leagues.assign(1, league);
}

}  // namespace

using GamificationMatch = ProfileFixture;

using GamificationRules = FreshStart;

// The limits are the second and third arguments. Radius 50 gives 36 under either upper limit, so
// that is the rule's own result, while radius 70 gives 68 and is cut to 36 by the lower one.
// Growth is not linear: 30 to 50 adds 24 participants, 50 to 70 adds 32.
TEST_F(GamificationRules, ParticipantCountByStartRadius) {
    const struct {
        float radius;
        int expected;
    } cases[] = {{40, 24}, {30, 12}, {50, 36}, {28.5f, 12}, {20, 8}, {70, 36}};
    for (const auto& c : cases)
        EXPECT_EQ(Gamification::GetParticipantCount(c.radius, 8, 36), c.expected) << c.radius;
    EXPECT_EQ(Gamification::GetParticipantCount(50, 1, 100), 36);
    EXPECT_EQ(Gamification::GetParticipantCount(70, 1, 100), 68);
}

// Both kinds of half are covered: 0.25 * 10 = 2.5 goes down to 2 and 0.25 * 14 = 3.5 goes up to 4.
// Rounding halves upward would give 3 for the first and for 0.5 * 5.
TEST_F(GamificationRules, FakeCountRoundsHalvesToEven) {
    const struct {
        float rate;
        int participants, expected;
    } cases[] = {{0.25f, 10, 2}, {0.25f, 14, 4}, {0.25f, 12, 3}, {0.0f, 36, 0}, {0.5f, 5, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Gamification::FakeEnemyCount(c.rate, c.participants), c.expected) << c.participants;
    }
}

TEST_F(GamificationMatch, SpawnIntervalSpreadsRealEnemiesOverTheShrink) {
    Gamification& game = Launch();
    // A start radius of 30 means 12 participants, which is the 12 in the formula below. 95 / 22 *
    // 16 / 9 comes to 7.6767677 seconds.
    SetLeague(game, {.areaStartRadius = 30, .matchDuration = 100});
    // (100 - 5) / (30 - 8) * 16 / (12 - 3)
    EXPECT_FLOAT_EQ(game.enemySpawnFreq(), 7.6767677f);
    // The next spawn is the current time plus the interval, and a fake drops out at the same
    // moment.
    engine::Time::Advance(2.0);
    EXPECT_FLOAT_EQ(game.enemySpawnTime(), 2.0f + 7.6767677f);
    EXPECT_FLOAT_EQ(game.fakeEnemyRemoveTime(), game.enemySpawnTime());
}

TEST_F(GamificationMatch, LeagueRecordIsClampedToTheTable) {
    Gamification& game = Launch("1.0.4");
    const std::vector<LeagueData>& leagues = game.gameSettings().progression.leagues;
    // The numbers below 1 give the first record and those above the table size the last: -3, 0 and
    // 1 share index 0. Comparing addresses shows that the record in the table is returned, not a
    // copy of it.
    for (int league : {-3, 0, 1, 7, 500}) {
        game.SetLeague(league);
        const size_t index = static_cast<size_t>(std::clamp(league, 1, static_cast<int>(leagues.size())) - 1);
        EXPECT_EQ(&game.leagueData(), &leagues[index]) << league;
    }
}

TEST_F(GamificationMatch, PrepareForMatchDrawsParticipantsAndFakes) {
    Gamification& game = Launch();
    // Filled with non-zero values so that the reset by PrepareForMatch can be seen.
    game.matchStats = {1, 2, 3, 4, 5, 6};
    // A copy, because PrepareForMatch reorders the list. Fakes and real participants both draw
    // from it, so the rotation is by the full count: with 12 participants, the name at index 12
    // becomes the first.
    const std::vector<std::string> pool = game.nickNameList;
    game.PrepareForMatch();
    const int count = game.participantCount();
    EXPECT_EQ(game.startParticipantsCount, count);
    EXPECT_EQ(static_cast<int>(game.fakeParticipants.size()), game.fakeEnemyCount());
    EXPECT_EQ(static_cast<int>(game.participants.size()), count - game.fakeEnemyCount());
    EXPECT_EQ(game.matchStats.ranking, 0);
    EXPECT_EQ(game.matchStats.collectibleCount, 0);
    // The names taken move to the end of the pool, so the next match starts with fresh ones.
    std::vector<std::string> rotated(pool.begin() + count, pool.end());
    rotated.insert(rotated.end(), pool.begin(), pool.begin() + count);
    EXPECT_EQ(game.nickNameList, rotated);
    // Copied as well, since GetNickname removes the front name from the list it returns it from.
    const std::string first = game.participants.front();
    EXPECT_EQ(game.GetNickname(), first);
    EXPECT_EQ(static_cast<int>(game.participants.size()), count - game.fakeEnemyCount() - 1);
}

TEST_F(GamificationMatch, LastOneStandingWins) {
    // Every case begins with the removal of a fake and varies what is left. One remaining name
    // does not stand in the way of a win, a second one does, and so does one live enemy. A user
    // who is already out cannot win.
    const struct {
        const char* name;
        int names, fakes, liveEnemies;
        bool alive;
        bool wins;
    } cases[] = {
        {"last fake drops out", 1, 1, 0, true, true},
        {"an enemy still lives", 1, 1, 1, true, false},
        {"another name to spawn", 2, 1, 0, true, false},
        {"the user was out first", 1, 1, 0, false, false},
    };
    Gamification& game = Launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same game serves all cases, so the recorded events and the ranking of the previous
        // case must go first.
        gameEvents.clear();
        game.matchStats.ranking = 0;
        game.participants = Names(c.names);
        game.fakeParticipants = Names(c.fakes);
        // The callback outlives this pass of the loop, so it captures a copy of the number and not
        // a reference to it.
        const int live = c.liveEnemies;
        game.liveEnemyCount = [live] { return live; };
        Config::isPlayerAlive = c.alive;
        Config::isPointerDown = true;
        // Taking the fake's name is what triggers the check for a win. On a win the ranking
        // becomes 1, the pointer is released and one event is sent; otherwise the three stay as
        // they were.
        EXPECT_EQ(game.GetFakeNickname(), "n0");
        EXPECT_EQ(game.matchStats.ranking, c.wins ? 1 : 0);
        EXPECT_EQ(Config::isPointerDown, !c.wins);
        EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), GameEventType::PlayerDidWin),
                  c.wins ? 1 : 0);
    }
}

TEST_F(GamificationMatch, TheArenaMovesTheRunningMatchThroughItsOperations) {
    Gamification& game = Launch();
    game.SetPlayerStartLevel(4);
    game.playerLevel = 9;
    game.ResetPlayerLevel();
    EXPECT_EQ(game.playerLevel, 4) << "a match starts at the start level";
    // An eliminated user is ranked behind everyone still in play: names to spawn, fakes and live enemies.
    game.participants = Names(2);
    // The ranking is the plain sum 2 + 3 + 4 = 9, with no further place added for the user.
    game.fakeParticipants = Names(3);
    game.liveEnemyCount = [] { return 4; };
    game.RankEliminatedPlayer();
    EXPECT_EQ(game.matchStats.ranking, 9);
    game.CountPlayerBonus();
    game.CountPlayerBonus();
    game.CountPlayerElimination();
    EXPECT_EQ(game.matchStats.bonusCount, 2);
    EXPECT_EQ(game.matchStats.eliminateCount, 1);
    game.MovePlayer({3.f, 0.5f, -2.f});
    EXPECT_EQ(game.playerPos, glm::vec3(3.f, 0.5f, -2.f));
    engine::Time::Advance(3.0);
    game.SetArenaRadius(8.0f);
    ASSERT_TRUE(game.deathMatchStarted());
    game.EndDeathMatch();
    EXPECT_FALSE(game.deathMatchStarted());
}

TEST_F(GamificationMatch, EnemyLevelPoolComesWeakestFirstStrongestLast) {
    // With 9 names and difficulty 0.5, d is 4 and 5 names are left. One of each group turns even:
    // 4 - 1 = 3 stronger, 5 - 1 = 4 weaker and 1 + 1 = 2 even. At difficulty 1 nobody is weaker,
    // at 0 nobody is stronger.
    const struct {
        float difficulty;
        int names, stronger, weaker, even;
    } cases[] = {
        // n 9: d = 4.5 -> 4 (to even), c1 = 1, c2 = 1.
        {0.5f, 9, 3, 4, 2},
        {0.2f, 27, 4, 18, 5},
        {1.0f, 10, 8, 0, 2},
        {0.0f, 5, 0, 4, 1},
    };
    Gamification& game = Launch();
    // Level 6 is the even level below. The ranges then bound the pool: 6 - 3 = 3 at the bottom and
    // 6 + 2 = 8 at the top.
    game.leagueManager->Unlock(2, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        SetLeague(game, {.areaStartRadius = 30,
                         .matchDuration = 100,
                         .difficulty = c.difficulty,
                         .weakRange = 3,
                         .strongerRange = 2});
        game.participants = Names(c.names);
        const std::vector<int> pool = game.GetEnemyLevelPool();
        ASSERT_EQ(static_cast<int>(pool.size()), c.names);
        EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l > 6; }), c.stronger);
        EXPECT_EQ(std::count_if(pool.begin(), pool.end(), [](int l) { return l < 6; }), c.weaker);
        EXPECT_EQ(std::count(pool.begin(), pool.end(), 6), c.even);
        for (int level : pool) {
            EXPECT_GE(level, 3);
            EXPECT_LE(level, 8);
        }
        // The pool is ordered in four blocks: the m weakest, a lower part of t, an upper part and
        // the m strongest. For 9 names m is 0.9 rounded to 1 and t is 3.5 rounded to 4, leaving 3
        // for the upper part. Inside the two middle parts no order is required, only that the
        // lower one does not exceed the upper. For 5 names m is 0 and the two end checks compare
        // empty ranges.
        std::vector<int> sorted = pool;
        std::sort(sorted.begin(), sorted.end());
        const int m = static_cast<int>(std::nearbyint(0.1f * static_cast<float>(c.names)));
        const int t = static_cast<int>(std::nearbyint(0.5f * static_cast<float>(c.names - 2 * m)));
        EXPECT_TRUE(std::equal(pool.begin(), pool.begin() + m, sorted.begin()));
        EXPECT_TRUE(std::equal(pool.end() - m, pool.end(), sorted.end() - m));
        EXPECT_LE(*std::max_element(pool.begin() + m, pool.begin() + m + t),
                  *std::min_element(pool.begin() + m + t, pool.end() - m));
    }
}

TEST_F(GamificationMatch, TheNewestLeaguesRivalsFollowAStartLevelThatOutgrewIt) {
    Gamification& game = Launch();
    game.leagueManager->Unlock(2, 6);  // opened at start level 5: rivals around 6
    // Difficulty 0 leaves no stronger rivals, so the maximum of the pool is the even level.
    SetLeague(game, {.areaStartRadius = 30,
                     .matchDuration = 100,
                     .difficulty = 0.0f,
                     .weakRange = 1,
                     .strongerRange = 1});
    game.participants = Names(10);
    // The newest league gives rivals one above the start level: 5 gives 6, the level it was
    // unlocked with, and 11 gives 12. League 1 stays at 1 although the start level is also 11.
    const struct {
        int league, startLevel, even;
    } cases[] = {
        {2, 5, 6},    // the level it was opened at
        {2, 11, 12},  // the newest league follows the user up
        {1, 11, 1},   // a replayed league keeps its own level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.league);
        game.leagueManager->SwitchLeague(c.league, false);
        game.SetPlayerStartLevel(c.startLevel);
        const std::vector<int> pool = game.GetEnemyLevelPool();
        EXPECT_EQ(*std::max_element(pool.begin(), pool.end()), c.even) << "the even rivals are the strongest";
    }
}

TEST_F(GamificationMatch, EnemyLevelOfTheDefaultCohortStaysInRange) {
    Gamification& game = Launch("1.0.4");
    // This cohort draws around the league start level: 2 + 2 = 4 is the upper end, and the lower
    // end would be -1.
    game.SetLeagueStartLevel(2);
    SetLeague(game, {.areaStartRadius = 30,
                     .matchDuration = 100,
                     .difficulty = 0.5f,
                     .weakRange = 3,
                     .strongerRange = 2});
    int lowest = 100, highest = 0;
    // A single draw says nothing about the ends of the range, so many are taken and the extremes
    // compared.
    for (int i = 0; i < 400; ++i) {
        const int level = game.GetEnemyLevel();
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
    }
    EXPECT_EQ(lowest, 1);  // 2 - 3 is raised to the first level
    EXPECT_EQ(highest, 4);
    // From the highest level, the stronger range of 2 would point past the table.
    game.SetLeagueStartLevel(game.maxCharacterLevel());
    for (int i = 0; i < 50; ++i) EXPECT_LE(game.GetEnemyLevel(), game.maxCharacterLevel());
}

TEST_F(GamificationMatch, ArenaRadiusStartsTheDeathMatchOnce) {
    Gamification& game = Launch();
    engine::Time::Advance(3.0);
    // A radius of 20 is still too wide for the death match, 8 starts it. The game keeps squared
    // radii, hence 20 * 20 = 400.
    game.SetArenaRadius(20.0f);
    EXPECT_FLOAT_EQ(game.arenaSqrRadius, 400.0f);
    EXPECT_FLOAT_EQ(game.battleRoyaleCheckSqrRadius, 196.0f);  // (20 - 6)^2
    EXPECT_FALSE(game.deathMatchStarted());
    game.SetArenaRadius(8.0f);
    EXPECT_FLOAT_EQ(game.deathMatchStartTime, 3.0f);
    // The clock now stands at 5. A start time still at 3 shows that a further shrink does not
    // restart the death match.
    engine::Time::Advance(2.0);
    game.SetArenaRadius(7.0f);
    EXPECT_FLOAT_EQ(game.deathMatchStartTime, 3.0f);
}

TEST_F(GamificationMatch, BonusCountGrowsWithTheLogOfTheRadius) {
    Gamification& game = Launch();
    // The gain flattens out: going from 30 to 40 adds 6 bonuses, the next 11 units add 2.
    const struct {
        float radius;
        int expected;
    } cases[] = {{30, 3}, {51, 11}, {40, 9}};
    for (const auto& c : cases) {
        SetLeague(game, {.areaStartRadius = c.radius, .matchDuration = 100});
        EXPECT_EQ(game.bonusCount(), c.expected) << c.radius;
    }
}

TEST_F(GamificationMatch, SpeedCurvesRunFromTheBoostToOne) {
    // Both versions select the same settings record, so the different curves come from the version
    // itself. For 1.1.0 the multiplier loses almost half of its 0.6 in the first tenth and then
    // hardly moves until the middle. At 0.5 both lie below the 1.3 of a straight line.
    const struct {
        const char* version;
        float progress, expected;
    } cases[] = {
        {"1.1.0", 0.0f, 1.6f},       {"1.1.0", 1.0f, 1.0f}, {"1.1.0", 0.1f, 1.3235128f},
        {"1.1.0", 0.5f, 1.2715029f}, {"1.0.8", 0.0f, 1.6f}, {"1.0.8", 1.0f, 1.0f},
        {"1.0.8", 0.5f, 1.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " at " + std::to_string(c.progress));
        // The first installed version is read at launch, so it has to be stored before the
        // relaunch.
        store().SetString("InitialVersion", c.version);
        Gamification& game = Relaunch();
        ASSERT_FLOAT_EQ(game.gameSettings().speedBoost, 1.6f);
        EXPECT_NEAR(game.GetSpeedMultiplier(c.progress), c.expected, 2e-6f);
    }
}

TEST_F(GamificationMatch, DailyRewardLengthensOnlyTheUsersMatchingBonus) {
    const auto reward = [](DailyRewardType type, DailyRewardCurrency currency, float rate, int count) {
        DailyReward r;
        r.type = type;
        r.currency = currency;
        r.rate = rate;
        r.count = count;
        return std::optional<DailyReward>(r);
    };
    using T = DailyRewardType;
    using C = DailyRewardCurrency;
    // A per-match reward needs a count above 0 and a type that fits the bonus, while an all-day
    // one works with count 0 and lengthens speed and shield alike. BonusDuration combined with
    // Match has no effect, even with uses left. Enemies get the plain duration in every case.
    const struct {
        const char* name;
        std::optional<DailyReward> active;
        BonusType bonus;
        bool isPlayer;
        float factor;
    } cases[] = {
        {"no reward", std::nullopt, BonusType::SpeedBooster, true, 1.0f},
        {"speed reward, speed bonus", reward(T::SpeedBoostDuration, C::Match, 1.5f, 2),
         BonusType::SpeedBooster, true, 1.5f},
        {"speed reward, shield", reward(T::SpeedBoostDuration, C::Match, 1.5f, 2), BonusType::Shield, true,
         1.0f},
        {"speed reward used up", reward(T::SpeedBoostDuration, C::Match, 1.5f, 0), BonusType::SpeedBooster,
         true, 1.0f},
        {"shield reward, shield", reward(T::ShieldDuration, C::Match, 2.0f, 1), BonusType::Shield, true,
         2.0f},
        {"shield reward, enemy", reward(T::ShieldDuration, C::Match, 2.0f, 1), BonusType::Shield, false,
         1.0f},
        {"all day, speed", reward(T::BonusDuration, C::AllDay, 1.5f, 0), BonusType::SpeedBooster, true, 1.5f},
        {"all day, shield", reward(T::BonusDuration, C::AllDay, 1.5f, 0), BonusType::Shield, true, 1.5f},
        {"all day, enemy", reward(T::BonusDuration, C::AllDay, 1.5f, 0), BonusType::Shield, false, 1.0f},
        {"bonus duration per match", reward(T::BonusDuration, C::Match, 1.5f, 3), BonusType::Shield, true,
         1.0f},
        {"gem reward", reward(T::MatchGemEarnings, C::Match, 2.0f, 3), BonusType::Shield, true, 1.0f},
    };
    Gamification& game = Launch();
    const float speed = game.gameSettings().speedBoostDuration;
    const float shield = game.gameSettings().shieldDuration;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.activeDailyReward = c.active;
        const float base = c.bonus == BonusType::SpeedBooster ? speed : shield;
        EXPECT_FLOAT_EQ(game.GetBonusDuration(c.bonus, c.isPlayer), base * c.factor);
    }

    // Without daily rewards (first installed before 1.0.8) nothing lengthens a bonus.
    store().SetString("InitialVersion", "1.0.7");
    Gamification& older = Relaunch();
    // The same all-day reward gave a factor of 1.5 in the table above, so the plain duration here
    // is due to the version alone.
    older.activeDailyReward = reward(T::BonusDuration, C::AllDay, 1.5f, 0);
    EXPECT_FLOAT_EQ(older.GetBonusDuration(BonusType::Shield, true), older.gameSettings().shieldDuration);
}

TEST_F(GamificationMatch, CollectionFillsTheBarAndLevelsUp) {
    // The target of level 1 is 8: 3 + 5 fills the bar exactly, and 11 overshoots by 3. The excess
    // is lost to the bar and to the total, which ends at 100 + 11 - 3 = 108. At the highest level
    // the bar stays full and what exceeds the target is dropped. A -1 stands for a value that
    // depends on that target.
    const struct {
        const char* name;
        int level, current, point;
        int expectedLevel, expectedCurrent, totalDropped, upgrades;
    } cases[] = {
        {"part of the bar", 1, 0, 5, 1, 5, 0, 0},
        {"exactly full", 1, 3, 5, 2, 0, 0, 1},
        {"overshoot by 3", 1, 0, 11, 2, 0, 3, 1},
        {"highest level", 0, 0, 1000, 0, -1, -1, 0},
    };
    Gamification& game = Launch();
    std::vector<int> collected;
    EventManager::collectionEvent->AddListener(
        this, [&](const glm::vec3&, int point) { collected.push_back(point); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gameEvents.clear();
        collected.clear();
        game.matchStats = {};
        // Level 0 in the table stands for the highest level.
        const int level = c.level == 0 ? game.maxCharacterLevel() : c.level;
        game.playerLevel = level;
        game.SetCurrentCollection(c.current);
        game.SetTotalCollection(100);
        // Read before collecting, because DidCollect can raise the level and with it the target.
        const int target = game.TargetPoint(level);
        game.DidCollect(c.point, glm::vec3(1, 0, 2));

        EXPECT_EQ(game.playerLevel, c.expectedLevel == 0 ? game.maxCharacterLevel() : c.expectedLevel);
        const int expectedCurrent = c.expectedCurrent < 0 ? target : c.expectedCurrent;
        EXPECT_EQ(game.currentCollection(), expectedCurrent);
        const int dropped = c.totalDropped < 0 ? c.point - target : c.totalDropped;
        EXPECT_EQ(game.totalCollection(), 100 + c.point - dropped);
        EXPECT_EQ(store().GetInt("TotalCollection"), game.totalCollection());
        EXPECT_EQ(game.matchStats.collectibleCount, 1);
        // The match statistics and the event carry the full points, including those the total has
        // dropped.
        EXPECT_EQ(game.matchStats.collectiblePoints, c.point);
        EXPECT_EQ(game.matchStats.upgradeCount, c.upgrades);
        EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), GameEventType::PlayerShallUpgrade),
                  c.upgrades);
        EXPECT_EQ(collected, std::vector<int>{c.point});
    }
    // Relies on the last case of the table, which leaves the game at the highest level with a full
    // bar.
    const std::string top = std::to_string(game.TargetPoint(game.maxCharacterLevel()));
    EXPECT_EQ(game.collectionLabel(), top + "/" + top);
    EXPECT_FLOAT_EQ(game.collectionFillRate(), 1.0f);

    // The overload by type looks up the points itself. They must stay below the level 1 target of
    // 8, or the bar would not show them unchanged.
    game.playerLevel = 1;
    game.SetCurrentCollection(0);
    game.DidCollect(CollectibleType::Chicken, glm::vec3(0));
    EXPECT_EQ(game.currentCollection(), game.gameSettings().GetCollectiblePoint(CollectibleType::Chicken));
}

TEST_F(GamificationMatch, LevelLookupsAndHints) {
    Gamification& game = Launch();
    EXPECT_EQ(game.maxCharacterLevel(), static_cast<int>(game.gameSettings().progression.data.size()));
    EXPECT_EQ(game.GetTemplate(5), "05_Mossy");
    EXPECT_EQ(game.GetCharacterName(5), Texts::Get("creature.05_Mossy"));
    EXPECT_EQ(game.GetCollectionLabel(1, 7), "7/" + std::to_string(game.TargetPoint(1)));

    const std::vector<std::string> hints = game.hints;
    // Two rounds through the list show that the hints start over after the last one.
    for (size_t i = 0; i < hints.size() * 2; ++i) EXPECT_EQ(game.GetGameHint(), hints[i % hints.size()]);
}

TEST_F(GamificationMatch, EnemyLevelPoolStaysInsideTheLevelTable) {
    Gamification& game = Launch();
    const int top = game.maxCharacterLevel();
    // The rivals' even level lies one above the table. The weak range is counted from that raw
    // level, top + 1 - 3 = top - 2, and levels above the table are then lowered to top. Lowering
    // the even level first would let top - 3 into the pool.
    game.leagueManager->Unlock(2, top + 1);
    SetLeague(game, {.areaStartRadius = 30,
                     .matchDuration = 100,
                     .difficulty = 0.5f,
                     .weakRange = 3,
                     .strongerRange = 3});
    game.participants = Names(20);
    const std::vector<int> pool = game.GetEnemyLevelPool();
    ASSERT_EQ(pool.size(), 20u);
    EXPECT_EQ(*std::max_element(pool.begin(), pool.end()), top);
    EXPECT_GE(*std::min_element(pool.begin(), pool.end()), top - 2);
}
