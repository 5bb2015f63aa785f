/*
 * Checks how the player's profile is stored and read back: defaults of a fresh install, the split
 * by first installed version, the gold unit, damaged values and the daily reward. A test writes
 * keys to the store, launches or relaunches the game and then compares the game's getters, the
 * keys, or both. Keys have to be in place before the launch, because that is when they are read
 * and put right. Two tests also listen to the log, and the last one sets up network time, first by
 * hand and then through a time server of its own.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/LocalTimeServer.h"
#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/NtpClient.h"
#include "game/frame/Utilities.h"
#include "game/state/LeagueManager.h"

using namespace Tavrin;

namespace {

using Keys = std::map<std::string, std::string>;

// Compares the stored text, not the parsed value. Keys that are not listed are ignored, and the
// first missing one ends the check.
void ExpectKeys(const Keys& expected) {
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(engine::KeyValueStore::Current().HasKey(key)) << key;
        EXPECT_EQ(engine::KeyValueStore::Current().GetString(key), value) << key;
    }
}

}  // namespace

using GamificationProfile = ProfileFixture;

TEST_F(GamificationProfile, RecordChosenByFirstInstalledVersion) {
    // The borders are at 1.0.5, which has record 1 to itself here, and 1.0.6, from which record 2
    // is used. A version with a single part is accepted too.
    const std::pair<const char*, int> cases[] = {{"1.0.0", 0}, {"1.0.4", 0}, {"1.0.5", 1}, {"1.0.6", 2},
                                                 {"1.0.8", 2}, {"1.1.0", 2}, {"2", 2}};
    for (const auto& [version, index] : cases) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Gamification::SettingsIndexForVersion(Config::VersionNumber(version)), index);
    }
    Gamification& game = Launch("1.0.5");
    // The same address means that changes to gameSettingsLib take effect in the running game.
    EXPECT_EQ(&game.gameSettings(), &game.gameSettingsLib[1]);
    EXPECT_FALSE(game.isDifficultGame());
}

TEST_F(GamificationProfile, FreshInstallOfTheDefaultCohortStoresItsCounters) {
    Gamification& game = Launch("1.0.4");
    EXPECT_FALSE(game.isDifficultGame());
    // None of these were set by the test, so the launch itself writes the defaults.
    ExpectKeys({{"MatchCount", "0"},
                {"PlayerStartLevel", "1"},
                {"Gold", "0"},
                {"Gem", "0"},
                {"Card", "0"},
                {"Medals", "0,0,0"},
                {"Formation", "1,0,0"},
                {"League", "1"},
                {"LeagueStartLevel", "1"},
                {"LeagueMatchCount", "0"}});
    // These belong to the difficult cohort, and their absence shows that the launch leaves them
    // alone here.
    for (const char* absent :
         {"PlayerLeagueData", "AchivementData", "DailyRewards", "CardDeck", "Environments"}) {
        EXPECT_FALSE(store().HasKey(absent)) << absent;
    }
    EXPECT_EQ(game.league(), 1);
}

TEST_F(GamificationProfile, FreshInstallOfTheDifficultCohortKeepsLeaguesInTheLeagueRecord) {
    Gamification& game = Launch();
    ASSERT_TRUE(game.isDifficultGame());
    ASSERT_NE(game.leagueManager, nullptr);
    EXPECT_NE(game.achievementManager, nullptr);
    std::string zeros;
    // One zero for each reward day, joined by commas: three days would give 0,0,0.
    for (size_t i = 0; i < game.gameSettings().metadata.rewards.size(); ++i) zeros += i == 0 ? "0" : ",0";
    ExpectKeys({{"MatchCount", "0"},
                {"PlayerStartLevel", "1"},
                {"Gold", "0"},
                {"Medals", "0,0,0"},
                {"Formation", "1,0,0"},
                {"InitialVersion", "1.1.0"},
                {"DailyRewards", zeros},
                {"CardDeck", ""}});
    EXPECT_TRUE(store().HasKey("PlayerLeagueData"));
    EXPECT_TRUE(store().HasKey("AchivementData"));
    // The league, its start level and its match count live inside PlayerLeagueData for this
    // cohort, yet the getters below return the same first values as for the default one.
    for (const char* absent : {"League", "LeagueStartLevel", "LeagueMatchCount"}) {
        EXPECT_FALSE(store().HasKey(absent)) << absent;
    }
    EXPECT_EQ(game.league(), 1);
    EXPECT_EQ(game.leagueStartLevel(), 1);
    EXPECT_EQ(game.leagueDifficultyLevel(), 1);
}

TEST_F(GamificationProfile, LeagueMatchCountFollowsTheCohort) {
    Gamification& defaultGame = Launch("1.0.4");
    defaultGame.SetLeagueMatchCount(5);
    defaultGame.SetLeague(4);
    EXPECT_EQ(defaultGame.leagueMatchCount(), 5);
    ExpectKeys({{"LeagueMatchCount", "5"}, {"League", "4"}});
    EXPECT_EQ(Relaunch().league(), 4);

    // Moves the same store to the difficult cohort. The key of the old cohort is deleted so that
    // finding it later would mean it was written again.
    store().SetString("InitialVersion", "1.1.0");
    store().DeleteKey("LeagueMatchCount");
    Gamification& difficult = Relaunch();
    // Whatever is passed, one more match is counted in the active league's record.
    difficult.SetLeagueMatchCount(99);
    difficult.SetLeagueMatchCount(0);
    EXPECT_EQ(difficult.leagueMatchCount(), 2);
    EXPECT_FALSE(store().HasKey("LeagueMatchCount"));
    EXPECT_EQ(Relaunch().leagueMatchCount(), 2);
}

TEST_F(GamificationProfile, StartLevelTwelveSwitchesGoldToThousandsOnce) {
    struct Case {
        int from, to, coefficient;
        int64_t gold;
        int64_t expectedGold;
        int expectedCoefficient;
    };
    // Only the step from 11 to 12 with coefficient 0 converts: 123456789 / 1000 is cut to 123456.
    // With coefficient 1 the gold already counts in thousands and stays. Jumping over either
    // level, 10 to 12 or 11 to 13, leaves gold and coefficient untouched.
    const Case cases[] = {
        {11, 12, 0, 123456789, 123456, 1},
        {11, 12, 1, 123456, 123456, 1},
        {10, 12, 0, 5000, 5000, 0},
        {11, 13, 0, 5000, 5000, 0},
    };
    Gamification& game = Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // Gold is set after the coefficient and the level, so that the second level change is the
        // one step that can convert it.
        game.SetCoefficient(c.coefficient);
        game.SetPlayerStartLevel(c.from);
        game.SetGold(c.gold);
        game.SetPlayerStartLevel(c.to);
        EXPECT_EQ(game.gold(), c.expectedGold);
        EXPECT_EQ(game.coefficient(), c.expectedCoefficient);
        ExpectKeys({{"Gold", std::to_string(c.expectedGold)},
                    {"Coefficient", std::to_string(c.expectedCoefficient)},
                    {"PlayerStartLevel", std::to_string(c.to)}});
    }
}

TEST_F(GamificationProfile, AddGoldConvertsToTheGoldUnit) {
    // Under coefficient 1 the amount is divided by 1000 and the rest is lost: 2500 adds 2 and 999
    // adds nothing. Five thousand million does not fit 32 bits, so it would expose a narrower type
    // on the way.
    const struct {
        int coefficient;
        int64_t added, expected;
    } cases[] = {{0, 2500, 2500}, {1, 2500, 2}, {1, 999, 0}, {0, 5000000000, 5000000000}};
    Gamification& game = Launch();
    for (const auto& c : cases) {
        game.SetGold(0);
        game.SetCoefficient(c.coefficient);
        game.AddGold(c.added);
        EXPECT_EQ(game.gold(), c.expected) << c.added;
    }
    // The last case left the coefficient at 0, so the 10 is added in full. The sum would pass the
    // 64-bit limit and stops at the limit instead of wrapping to a negative number.
    game.SetGold(INT64_MAX - 1);
    game.AddGold(10);
    EXPECT_EQ(game.gold(), INT64_MAX);
}

TEST_F(GamificationProfile, StoredValuesSurviveARelaunch) {
    Gamification& game = Launch();
    game.SetGold(5000000000);
    game.SetGem(42);
    game.SetRuby(7);
    game.SetMatchCount(3);
    game.SetMedalCount(Medal::Silver, 2);
    game.SetPurchaseCount(9);
    Gamification& again = Relaunch();
    EXPECT_EQ(again.gold(), 5000000000);
    EXPECT_EQ(again.gem(), 42);
    EXPECT_EQ(again.ruby(), 7);
    EXPECT_EQ(again.matchCount(), 3);
    EXPECT_EQ(again.GetMedalCount(Medal::Silver), 2);
    EXPECT_EQ(again.purchaseCount(), 9);
    // Silver is the second medal, so two of them earn twice the rate at index 1.
    EXPECT_EQ(again.MedalRubyEarning(Medal::Silver), 2 * again.gameSettings().medalRubyRates[1]);
}

TEST_F(GamificationProfile, UnchangedMatchCountWritesNothing) {
    Gamification& game = Launch();
    // With the key gone, a write would bring it back, which makes a skipped write visible.
    store().DeleteKey("MatchCount");
    game.SetMatchCount(0);
    EXPECT_FALSE(store().HasKey("MatchCount"));
    game.SetMatchCount(1);
    ExpectKeys({{"MatchCount", "1"}});
}

TEST_F(GamificationProfile, CorruptStoredValuesReadAsDefaults) {
    // A value that does not parse as a whole is given up as a whole: 12x does not count as 12, and
    // a medal list with one bad or missing entry does not keep the others. In each case one key is
    // bad, and the full set of defaults is checked.
    const struct {
        const char* key;
        const char* stored;
    } cases[] = {
        {"MatchCount", "abc"},
        {"PlayerStartLevel", "1.5"},
        {"Gold", "abc"},
        {"Gem", "12x"},
        {"Card", ""},
        {"Medals", "1,x,3"},
        {"Medals", "1,2"},
        {"Formation", "1,,0"},
        {"Formation", ""},
        {"DailyRewards", "zz"},
        {"CardDeck", "3;1"},
        {"PlayerLeagueData", "{broken"},
        {"AchivementData", "[1"},
        {"Coefficient", "1000000000"},
        {"Coefficient", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        store().SetString(c.key, c.stored);
        Gamification& game = Relaunch();
        EXPECT_EQ(game.matchCount(), 0);
        EXPECT_EQ(game.playerStartLevel(), 1);
        EXPECT_EQ(game.gold(), 0);
        EXPECT_EQ(game.gem(), 0);
        EXPECT_EQ(game.card(), 0);
        EXPECT_EQ(game.medals, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(game.formation, (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(game.dailyRewardStats, std::vector<int>(game.gameSettings().metadata.rewards.size(), 0));
        EXPECT_TRUE(game.cardDeck.empty());
        EXPECT_EQ(game.league(), 1);
        EXPECT_EQ(game.coefficient(), 0);
        // Shows that the bad coefficient has no effect on gold: with a coefficient of 1 the same
        // call would add 2.
        game.AddGold(2500);
        EXPECT_EQ(game.gold(), 2500);
        // AddGold has stored its result, so this key is removed along with the bad one before the
        // next case expects 0 gold.
        store().DeleteKey("Gold");
        store().DeleteKey(c.key);
    }
}

// Every stored key has a domain: a value outside it is logged and read as its default, or pulled into its
// range where that keeps what the player earned; a value inside it is kept as it stands.
TEST_F(GamificationProfile, EveryStoredKeyIsReadInsideItsDomain) {
    const std::string days = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";  // 25 of the 28
    struct Case {
        const char* key;
        std::string stored;
        std::string read;  // what the store holds after the launch; TOP is the highest character level
        bool logged;
        const char* version = "";  // the first installed version; empty for this build's
        Keys also = {};
    };
    // Counts below 0 become 0 and levels above the table become TOP. A formation slot may be -1
    // but nothing lower, and a card of 0 or less is dropped. Environments has five entries with a
    // single 2: bad entries become 0, a short list is filled up and a long one cut, a second 2
    // becomes 1, and without a 2 the first entry gets it, so 0,1 reads as 2,1,0,0,0. InstallDay is
    // InstallTime cut to a whole day: 19675 * 86400 = 1699920000.
    const Case cases[] = {
        {"MatchCount", "2147483647", "2147483647", false},
        {"MatchCount", "-1", "0", true},
        {"MatchCount", "-2147483648", "0", true},
        {"PlayerStartLevel", "TOP", "TOP", false},
        {"PlayerStartLevel", "0", "1", true},
        {"PlayerStartLevel", "999", "TOP", true},
        {"PlayerStartLevel", "2147483647", "TOP", true},
        {"Gold", "9223372036854775807", "9223372036854775807", false},
        {"Gold", "-1", "0", true},
        {"Gem", "-5", "0", true},
        {"Card", "-3", "0", true},
        {"Ruby", "-1", "0", true},
        {"Coefficient", "2", "0", true},
        {"Medals", "-1,-1,-1", "0,0,0", true},
        {"Medals", "5,-2,7", "5,0,7", true},
        {"Formation", "25,0,-1", "25,0,-1", false},
        {"Formation", "-5", "0", true},
        {"Formation", "-2147483648", "0", true},
        {"Formation", "999,999,2", "TOP,TOP,2", true},
        {"PurchaseCount", "-1", "0", true},
        {"LevelPurchaseCount", "-7", "0", true},
        {"League", "51", "51", false, "1.0.5"},
        {"League", "0", "1", true, "1.0.5"},
        {"League", "-5", "1", true, "1.0.5"},
        {"LeagueStartLevel", "999", "TOP", true, "1.0.5"},
        {"LeagueMatchCount", "-1", "0", true, "1.0.5"},
        {"DailyRewards", "2,1,0" + days, "2,1,0" + days, false},
        {"DailyRewards", "2,7,-1" + days, "2,0,0" + days, true},
        {"CardDeck", "30,0,-4,3", "TOP,3", true},
        {"Environments", "1,2,0,0,1", "1,2,0,0,1", false},
        {"Environments", "1,1,1,1,1,1,1,2", "2,1,1,1,1", true},
        {"Environments", "2,2,1,0,0", "2,1,1,0,0", true},
        {"Environments", "0,9,0,0,0", "2,0,0,0,0", true},
        {"Environments", "0,1", "2,1,0,0,0", true},
        {"InitialVersion", "1.0.10", "1.0.10", false},
        {"InitialVersion", "2147483647", "1.1.0", true},
        {"InitialVersion", "-1.0.0", "1.1.0", true},
        {"MergeTutorial", "7", "7", false},
        {"MergeTutorial", "-1", "0", true},
        {"InstallTime", "1699999000", "1699999000", false, "", {{"InstallDay", "1699920000"}}},
        {"InstallTime", "-1", "1700000000", true},
        {"InstallDay", "99999999", "1699920000", true, "", {{"InstallTime", "1699999000"}}},
        {"InstallDay", "-2147483648", "1699920000", true, "", {{"InstallTime", "1699999000"}}},
        // A switch other than 1 is off, as it always was.
        {"SoundOn", "5", "0", false},
    };
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it has to be removed before the test returns.
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    const auto withTop = [](std::string text, int top) {
        // Replaces the placeholder wherever it stands, so TOP,TOP,2 gets the number twice. The
        // loop ends because the digits put in contain no placeholder.
        for (size_t at = text.find("TOP"); at != std::string::npos; at = text.find("TOP"))
            text.replace(at, 3, std::to_string(top));
        return text;
    };
    // Taken from record 2, while the cases for 1.0.5 run on record 1. Their expectation of TOP
    // holds as long as both level tables have the same length.
    const int top = static_cast<int>(SettingsLibrary::Current().gameSettingsLib[2].progression.data.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Each case starts from an empty store. The key under test is written last, after the
        // version and the companion keys.
        for (const auto& [key, value] : store().All()) store().DeleteKey(key);
        if (*c.version) store().SetString("InitialVersion", c.version);
        for (const auto& [key, value] : c.also) store().SetString(key, value);
        store().SetString(c.key, withTop(c.stored, top));
        warnings.clear();
        Relaunch();
        // The store is compared, not the getter, so a corrected value must also have been written
        // back by the launch.
        EXPECT_EQ(store().GetString(c.key), withTop(c.read, top));
        // Warnings about other keys do not count; what matters is whether this key is named.
        const bool logged = std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
            return line.find(c.key) != std::string::npos;
        });
        EXPECT_EQ(logged, c.logged);
    }
    engine::Log::SetSink({});
}

TEST_F(GamificationProfile, ABadStoredValueIsQuotedShortAndEscapedInTheWarning) {
    // An escape sequence that clears a terminal, a million digits and a line break. Printed raw,
    // it would wipe the screen, flood the log and split the line.
    const std::string huge = "\x1b[2J" + std::string(1'000'000, '9') + "\n";
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    for (const char* key : {"MatchCount", "Gold", "Medals"}) {
        SCOPED_TRACE(key);
        warnings.clear();
        store().SetString(key, huge);
        Relaunch();
        store().DeleteKey(key);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_LT(warnings[0].size(), 200u) << warnings[0].substr(0, 300);
        // The escape character has to appear as the four visible characters \x1b, followed by the
        // first digits, so the start of the bad value can still be read.
        EXPECT_NE(warnings[0].find("\\x1b[2J999"), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find_first_of("\x1b\n"), std::string::npos);
    }
    engine::Log::SetSink({});
}

TEST_F(GamificationProfile, CardDeckIsSortedHighestFirst) {
    // The deck is sorted at launch and keeps both fives. The environments stay in their order,
    // since there the position says which one is meant.
    store().SetString("CardDeck", "2,5,1,5");
    store().SetString("Environments", "0,2,1,0,0");
    Gamification& game = Launch();
    EXPECT_EQ(game.cardDeck, (std::vector<int>{5, 5, 2, 1}));
    EXPECT_EQ(game.environments, (std::vector<int>{0, 2, 1, 0, 0}));
}

TEST_F(GamificationProfile, SecondInstanceDestroysItself) {
    Gamification& first = Launch();
    engine::GameObject& other = first.scene().CreateObject("Other");
    other.AddComponent<Gamification>();
    // Adding the second component must not take over the global pointer.
    EXPECT_EQ(Gamification::Instance, &first);
}

TEST_F(GamificationProfile, StartLoadsTheActiveDailyRewardWhenNetworkTimeIsKnown) {
    DailyReward stored;
    stored.type = DailyRewardType::ShieldDuration;
    stored.currency = DailyRewardCurrency::Match;
    stored.rate = 2.0f;
    stored.count = 3;
    stored.claimCount = 3;
    // One day after the time the clock starts at, so the reward is still running once the time is
    // known.
    stored.expireTime = 1700000000 + 86400;
    store().SetString("ActiveDailyReward", stored.ToJson().dump());

    // Without network time the expiry cannot be judged. The reward is neither loaded nor thrown
    // away, and the next relaunch still finds it.
    EXPECT_FALSE(Launch().activeDailyReward.has_value());  // no network time: left for a later check
    EXPECT_TRUE(store().HasKey("ActiveDailyReward"));

    auto network = std::make_unique<engine::ManualNetworkTime>();
    // Makes the network time agree with the test clock, and the start then loads the reward at
    // once.
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    Gamification& game = Relaunch();
    ASSERT_TRUE(game.activeDailyReward.has_value());
    EXPECT_EQ(game.activeDailyReward->count, 3);
    EXPECT_FLOAT_EQ(game.GetBonusDuration(BonusType::Shield, true),
                    2.0f * game.gameSettings().shieldDuration);

    // A real server answers after the start: the reward is loaded on the frame its answer comes in.
    stored.expireTime = 1800000000;
    store().SetString("ActiveDailyReward", stored.ToJson().dump());
    // NTP counts seconds from 1900 and Unix time from 1970; 2208988800 is the difference. The sum
    // still fits an unsigned 32-bit field.
    ntptest::LocalTimeServer server(
        [](const ntptest::Packet& request) { return ntptest::Answer(request, 1790000000u + 2208988800u); });
    // The client and the host must be in place before the relaunch, since the start is what asks
    // for the time.
    engine::NetworkTime::SetCurrent(std::make_unique<engine::NtpClient>());
    Utilities::ntpHost = server.server();
    Gamification& later = Relaunch();
    EXPECT_FALSE(later.activeDailyReward.has_value());
    std::vector<UIRefreshType> refreshes;
    EventManager::uiRefreshEvent->AddListener(
        this, [&refreshes](UIRefreshType type) { refreshes.push_back(type); });
    // The answer arrives over a socket in real time, so the wait uses the steady clock and not the
    // game's. Update is called directly until the reward appears or three seconds have gone.
    const auto start = std::chrono::steady_clock::now();
    while (!later.activeDailyReward && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        later.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Put back before the assertion, which would leave the test early and pass the local host on
    // to later ones.
    Utilities::ntpHost = "pool.ntp.org";
    ASSERT_TRUE(later.activeDailyReward.has_value());
    EXPECT_EQ(later.activeDailyReward->expireTime, 1800000000);
    // The reward came in after the start, so the interface has to be told to redraw it.
    EXPECT_NE(std::find(refreshes.begin(), refreshes.end(), UIRefreshType::ActiveDailyReward),
              refreshes.end());
}
