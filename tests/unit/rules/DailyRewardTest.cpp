/*
 * Checks the daily reward calendar: when a day can be claimed, what each kind of reward pays, how
 * a booster lives and ends, and which texts describe it. The tests move the network clock by days
 * counted from the install, claim through Gamification and compare the award with the states saved
 * under DailyRewards and the booster saved under ActiveDailyReward. A booster pays nothing at once
 * but becomes the active reward, while a paid reward ends whatever booster is active. Restart is
 * used to check what loading does with stored text that is live, expired, damaged or of the wrong
 * length.
 */
#include <string>
#include <vector>

#include "RulesFixture.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"

namespace Tavrin {
namespace {

class DailyRewardTest : public RulesTest {
  protected:
    // Reads the settings of the running game, so StartGame has to come first. The index counts
    // from 0, so Day(2) is the reward of day 3, and operator[] does not check it against the
    // calendar's length.
    const DailyReward& Day(int index) { return game->gameSettings().metadata.rewards[index]; }
    // Called ahead of StartGame in these tests, so that the game starts with the replaced
    // calendar.
    void SetCalendar(std::vector<DailyReward> rewards) { settings.metadata.rewards = std::move(rewards); }
};

constexpr int kDay = 86400;

TEST_F(DailyRewardTest, ClaimableFromTheDayAfterInstallUntilTheCalendarEnds) {
    Gamification& g = StartGame();
    ASSERT_EQ(Config::installDay(), kInstallUtc);
    EXPECT_FALSE(g.hasClaimableDailyReward());  // the install day
    SetNetworkDay(1);
    EXPECT_TRUE(g.hasClaimableDailyReward());
    // Index 0 belongs to day 1, the day after the install, which is why the install day itself has
    // nothing to claim.
    g.MarkDailyRewardClaimed(0);
    EXPECT_FALSE(g.hasClaimableDailyReward());
    // Day 7 is index 6, the last of the seven entries. Day 8 would be index 7, which the calendar
    // does not have.
    SetNetworkDay(7);
    EXPECT_TRUE(g.hasClaimableDailyReward());
    SetNetworkDay(8);
    EXPECT_FALSE(g.hasClaimableDailyReward());

    g.MarkDailyRewardClaimed(3);
    // A state is 0 while open, 1 when missed and 2 when claimed. The call covers indexes 0 to 3:
    // the unclaimed 1 and 2 become 1, the claimed 0 and 3 keep their 2, and index 4, the current
    // day 5, stays open.
    g.ExpireMissedDailyRewards(4);  // opened on day 5
    EXPECT_EQ(Stored("DailyRewards"), "2,1,1,2,0,0,0");
}

TEST_F(DailyRewardTest, BoostersBecomeTheActiveRewardUntilTheClaimingDayEnds) {
    SetCalendar({{},
                 {},
                 DailyReward{.type = DailyRewardType::MergeGemEarnings,
                             .currency = DailyRewardCurrency::Merge,
                             .rate = 1.5f,
                             .count = 5}});
    Gamification& g = StartGame();
    SetNetworkDay(3);
    refreshes.clear();
    // The second argument says that a video was watched, which doubles the uses from 5 to 10. The
    // returned award is empty because the booster pays out later, through its uses.
    const Award award = g.ClaimDailyReward(Day(2), true);
    EXPECT_EQ(award.currency, Currency::None);
    ASSERT_TRUE(g.hasActiveDailyReward());
    EXPECT_EQ(g.activeDailyReward->count, 10);
    EXPECT_EQ(g.activeDailyReward->claimCount, 10);
    // 172800 seconds are two days, so this is the same moment as the kInstallUtc + 4 * kDay in the
    // stored text below: the end of day 3, on which the reward was claimed.
    EXPECT_EQ(g.activeDailyReward->expireTime, kInstallUtc + 2 * kDay + 172800);
    EXPECT_EQ(Stored("ActiveDailyReward"), R"({"type":5,"currency":6,"rate":1.5,"count":10,"claimCount":10,)"
                                           R"("expireTime":)" +
                                               std::to_string(kInstallUtc + 4 * kDay) + "}");
    // A claim marks its own entry alone. The skipped days 1 and 2 stay 0, since marking them as
    // missed is the work of ExpireMissedDailyRewards.
    EXPECT_EQ(Stored("DailyRewards"), "0,0,2");
    EXPECT_EQ(refreshes.back(), static_cast<int>(UIRefreshType::ActiveDailyReward));
    EXPECT_EQ(gameEvents.back(), GameEventType::HideAchievementsPopUp);
    EXPECT_EQ(analytics.back(), (SentAnalytics{AnalyticsType::DailyReward, "Claim", "Day", 3}));

    EXPECT_EQ(g.ClaimDailyReward(Day(2), true).currency, Currency::None);  // a day pays once
    EXPECT_EQ(g.activeDailyReward->count, 10);

    g.UseActiveDailyReward();
    EXPECT_EQ(g.activeDailyReward->count, 9);
    EXPECT_NE(Stored("ActiveDailyReward").find("\"count\":9,"), std::string::npos);
    // Jumps to the last use. Spending it removes the booster from memory and from the store, so no
    // booster with a count of 0 is left behind.
    g.activeDailyReward->count = 1;
    g.UseActiveDailyReward();
    EXPECT_FALSE(g.activeDailyReward.has_value());
    EXPECT_FALSE(store().HasKey("ActiveDailyReward"));
}

TEST_F(DailyRewardTest, TheStoredActiveRewardAtLoad) {
    StartGame();
    // Builds a complete record in which only the expiry varies, so the restarts below differ by
    // the clock and not by the text.
    const auto stored = [](int expireTime) {
        return R"({"type":4,"currency":4,"rate":2.0,"count":3,"claimCount":3,"expireTime":)" +
               std::to_string(expireTime) + "}";
    };
    SetNetworkDay(2);
    store().SetString("ActiveDailyReward", stored(kInstallUtc + 3 * kDay));
    Gamification& live = Restart();
    ASSERT_TRUE(live.hasActiveDailyReward());
    EXPECT_EQ(live.activeDailyReward->type, DailyRewardType::MatchGemEarnings);
    EXPECT_FLOAT_EQ(live.activeDailyReward->rate, 2.0f);

    networkTime->SetMilliseconds(0);  // no network: nothing is loaded, nothing is lost
    Gamification& offline = Restart();
    EXPECT_FALSE(offline.activeDailyReward.has_value());
    EXPECT_TRUE(store().HasKey("ActiveDailyReward"));

    // The offline restart left the key in place, so this one reads the same record again, and now
    // deletes it.
    SetNetworkDay(3, 7200);  // past its expiry
    Gamification& expired = Restart();
    EXPECT_FALSE(expired.activeDailyReward.has_value());
    EXPECT_FALSE(store().HasKey("ActiveDailyReward"));

    // JSON cut short, a record with fields missing, and a complete one whose type 44 is not known.
    // A damaged booster is dropped along with its key, so the next start does not meet it again.
    for (const std::string& broken :
         {std::string("{"), std::string(R"({"type":4,"count":3})"),
          std::string(R"({"type":44,"currency":4,"rate":2,"count":3,"claimCount":3,)"
                      R"("expireTime":1})")}) {
        store().SetString("ActiveDailyReward", broken);
        Gamification& g = Restart();
        EXPECT_FALSE(g.activeDailyReward.has_value()) << broken;
        EXPECT_FALSE(store().HasKey("ActiveDailyReward")) << broken;
        EXPECT_TRUE(Warned("ActiveDailyReward")) << broken;
    }
}

TEST_F(DailyRewardTest, PaidRewardsEndTheActiveBooster) {
    SetCalendar({DailyReward{.type = DailyRewardType::GoldChest, .rate = 3},
                 DailyReward{.type = DailyRewardType::CharacterCard,
                             .currency = DailyRewardCurrency::MaxCardLevel,
                             .count = 2},
                 DailyReward{.type = DailyRewardType::GemChest, .rate = 2},
                 DailyReward{.type = DailyRewardType::SpecialEnvironment}});
    Gamification& g = StartGame();
    g.SetPlayerStartLevel(3);
    // Set by hand and then saved by UpdateActiveDailyReward, so that the checks after the claim
    // show it leaving both memory and store.
    g.activeDailyReward = DailyReward{.type = DailyRewardType::MatchGemEarnings, .rate = 2, .count = 1};
    g.UpdateActiveDailyReward();

    // The clock has not been moved from the install day, on which hasClaimableDailyReward is
    // false. ClaimDailyReward pays for the entry it is given all the same, so a caller has to
    // check the day first.
    const Award gold = g.ClaimDailyReward(Day(0), false);
    EXPECT_EQ(gold.currency, Currency::Gold);
    EXPECT_EQ(gold.amount, 3 * 5120);  // three maximum match earnings at level 3
    EXPECT_FALSE(g.activeDailyReward.has_value());
    EXPECT_FALSE(store().HasKey("ActiveDailyReward"));

    g.SetPlayerStartLevel(7);  // purchase level 1: the cards are of level 9
    // The video leaves the number of cards alone: a count of 2 pays 2, whereas the gem chest below
    // is doubled.
    const Award cards = g.ClaimDailyReward(Day(1), true);
    EXPECT_EQ(cards.currency, Currency::Card);
    EXPECT_EQ(cards.amount, 2);
    EXPECT_EQ(Stored("CardDeck"), "9,9");

    const Award gems = g.ClaimDailyReward(Day(2), true);  // 2 x 18 gems per elimination at level 7, doubled
    EXPECT_EQ(gems.currency, Currency::Gem);
    EXPECT_EQ(gems.amount, 72);
    // Leaves arena 1 locked, so the claim has something to open. With every arena owned it would
    // pay gems instead.
    g.environments = {2, 0};
    EXPECT_EQ(g.ClaimDailyReward(Day(3), false).currency, Currency::None);  // the arena itself
    EXPECT_EQ(Stored("DailyRewards"), "2,2,2,2");
}

TEST_F(DailyRewardTest, TheSpecialEnvironmentDayOpensTheNextLockedArenaOrPaysItsPrice) {
    SetCalendar({DailyReward{.type = DailyRewardType::SpecialEnvironment}});
    struct Case {
        const char* what;
        // One state per arena: 0 is locked, 1 is owned and 2 is owned and selected.
        std::vector<int> before;
        bool video;
        std::string after;
        int64_t gems;  // paid instead of an arena; base price 100, the dearest of five arenas costs 800
    };
    // A claim has one turn, or two with the video. A turn opens the first locked arena or, if none
    // is left, pays 800 gems. From {1, 1, 2, 1, 0} the first turn opens index 4 and the second
    // pays 800; with all five owned both turns pay, 2 x 800 = 1600.
    const Case cases[] = {
        {"the first locked arena", {2, 1, 0, 0, 0}, false, "2,1,1,0,0", 0},
        {"the video opens two", {2, 0, 1, 0, 0}, true, "2,1,1,1,0", 0},
        {"the last one, then its worth", {1, 1, 2, 1, 0}, true, "1,1,2,1,1", 800},
        {"every arena owned", {1, 1, 1, 1, 2}, false, "1,1,1,1,2", 800},
        {"every arena owned, after a video", {1, 1, 1, 1, 2}, true, "1,1,1,1,2", 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store outlasts StartGame within a test. Without this the day would still be marked
        // as claimed by the case before and would pay nothing.
        store().DeleteKey("DailyRewards");
        Gamification& g = StartGame();
        g.environments = c.before;
        g.SaveEnvironments();
        const int64_t gems = g.gem();
        const Award award = g.ClaimDailyReward(Day(0), c.video);
        EXPECT_EQ(Stored("Environments"), c.after);
        EXPECT_EQ(award.currency, c.gems > 0 ? Currency::Gem : Currency::None);
        EXPECT_EQ(award.amount, c.gems);
        EXPECT_EQ(g.gem(), gems) << "an opened arena costs nothing; the gems fly to the header";
        EXPECT_EQ(g.GetEnvironmentState(g.selectedEnvironmentIndex()), 2) << "the selection stays";
    }
}

TEST_F(DailyRewardTest, CaptionsAndDetailTexts) {
    Gamification& g = StartGame();
    g.SetPlayerStartLevel(3);  // 2 gems per elimination, 5120 gold a match
    // Each reward's caption and detail: the text ids and the values put into them (the level, the amount
    // shortened, the rate written shortest, the count that picks the plural form).
    struct Row {
        DailyReward reward;
        const char* caption;
        const char* detail;
        std::string name, value;
        int64_t count;  // -1: no counted words
    };
    // The amounts follow from start level 3: gold is 3 x 5120 = 15360, shortened to 15.36K. For
    // gems 2 x 2.5 would be 5, but 4 is expected, so the rate counts as a whole 2 there. That
    // row's count is the amount itself, so the plural form fits the number shown.
    const std::vector<Row> rows = {
        {{.type = DailyRewardType::CharacterCard, .currency = DailyRewardCurrency::PlayerStartLevel},
         "daily.thumb.freeCards",
         "daily.detail.card",
         "level",
         "1",
         -1},
        {{.type = DailyRewardType::CharacterCard, .count = 2},
         "daily.thumb.freeUpgrades",
         "daily.detail.card",
         "level",
         "5",
         -1},
        {{.type = DailyRewardType::GoldChest, .rate = 3},
         "daily.thumb.freeGold",
         "daily.detail.gold",
         "amount",
         "15.36K",
         -1},
        {{.type = DailyRewardType::GemChest, .rate = 2.5f},
         "daily.thumb.freeGems",
         "daily.detail.gems",
         "amount",
         "4",
         4},
        {{.type = DailyRewardType::MatchGemEarnings, .rate = 1.5f, .count = 3},
         "daily.thumb.extraGems",
         "daily.detail.matchGems",
         "rate",
         "1.5",
         3},
        {{.type = DailyRewardType::MergeGemEarnings, .rate = 2, .count = 5},
         "daily.thumb.extraGems",
         "daily.detail.mergeGems",
         "rate",
         "2",
         5},
        {{.type = DailyRewardType::BonusDuration, .rate = 2},
         "daily.thumb.extraTime",
         "daily.detail.bonusTime",
         "rate",
         "2",
         -1},
        {{.type = DailyRewardType::SpeedBoostDuration, .rate = 1.25f, .count = 2},
         "daily.thumb.extraTime",
         "daily.detail.speedTime",
         "rate",
         "1.25",
         2},
        {{.type = DailyRewardType::ShieldDuration, .rate = 3, .count = 1},
         "daily.thumb.extraTime",
         "daily.detail.shieldTime",
         "rate",
         "3",
         1},
        {{.type = DailyRewardType::SpecialEnvironment}, nullptr, "daily.detail.specialArena", "", "", -1},
    };
    // The label methods take no language and follow the one chosen with Texts::Use, so the
    // expected text has to be built after the switch too.
    for (const char* language : {"zh", "en"}) {
        Texts::Use(language);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(language) + " " + row.detail);
            EXPECT_EQ(row.reward.thumbAwardLabel(), row.caption ? Texts::Get(row.caption) : "");
            EXPECT_EQ(row.reward.detailLabel(),
                      row.count < 0 ? Texts::Format(row.detail, {{row.name, row.value}})
                                    : Texts::Count(row.detail, row.count, {{row.name, row.value}}));
        }
    }
    EXPECT_TRUE((DailyReward{.type = DailyRewardType::ShieldDuration}.isConsumable()));
    EXPECT_FALSE((DailyReward{.type = DailyRewardType::GemChest}.isConsumable()));
}

TEST_F(DailyRewardTest, StoredStatisticsFitTheCalendar) {
    StartGame();
    // Two states for a calendar of seven days: loading keeps them and fills the other five with 0.
    store().SetString("DailyRewards", "2,1");
    Gamification& grown = Restart();
    EXPECT_EQ(grown.dailyRewardStats, (std::vector<int>{2, 1, 0, 0, 0, 0, 0}));
    // Nine states are cut to the first seven, and the shortened list is written back to the store
    // by loading alone, without a claim.
    store().SetString("DailyRewards", "2,1,2,1,2,1,2,1,2");
    Restart();
    EXPECT_EQ(Stored("DailyRewards"), "2,1,2,1,2,1,2");
}

}  // namespace
}  // namespace Tavrin
