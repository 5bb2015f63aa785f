#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/arena/Player.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/Bot.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/popups/AchievementCompletePopUp.h"
#include "game/ui/popups/DailyRewardClaimPopUp.h"
#include "game/ui/popups/LeagueCompletePopUp.h"
#include "game/ui/popups/PopUp.h"

namespace {

using Tavrin::Config;

// The bot on the real screens: it can only start a match and take its gold by tapping the screens' buttons,
// and only steer through the thumb zone.
TEST_F(ScriptTest, TheBotPlaysThroughTheScreensButtonsAndThumbZone) {
    Tavrin::Bot* bot = nullptr;
    engine::App app([&](engine::Scene& scene) {
        parts_ = Tavrin::GameScene::Build(scene);
        engine::Scene::Batch batch(scene);
        bot = &Tavrin::ArenaAutoplay::AddBot(scene, parts_.arena);
        bot->matchesLeft = 2;
    });
    bool sawEndPopUp = false, sawThumb = false;
    int64_t goldBefore = -1, award = 0;
    int multiplier = 0;
    float farthest = 0.f;
    glm::vec3 start{0.f};
    for (int frame = 0; frame < 60 * 900; ++frame) {
        // The pop-up stores the plain gold as it opens: the purse is read on the frame before.
        if (!sawEndPopUp) goldBefore = parts_.gamification->gold();
        app.RunFrame();
        if (parts_.levelEnd->isShown() && !sawEndPopUp) award = parts_.gamification->totalMatchGoldEarning();
        if (parts_.levelEnd->isShown() && parts_.levelEnd->didCollectGold())
            multiplier = parts_.levelEnd->goldMultiplier();
        sawEndPopUp |= parts_.levelEnd->isShown();
        if (!Config::isMatchActive()) {
            start = parts_.arena.player->transform().position();
            continue;
        }
        if (parts_.gamification->matchCount() == 2) break;
        sawThumb |= parts_.arena.joystick->isVisible() && Config::isPointerDown;
        farthest = std::max(farthest, glm::distance(start, parts_.arena.player->transform().position()));
    }
    EXPECT_EQ(parts_.gamification->matchCount(), 2) << "Battle, the End pop-up's gold, then Battle again";
    ASSERT_TRUE(sawEndPopUp);
    // The desktop network always has a video: the bot stops the marker on the best zone and watches it.
    EXPECT_EQ(multiplier, 5);
    EXPECT_EQ(parts_.gamification->gold() - goldBefore, award * 5);
    EXPECT_TRUE(sawThumb);
    EXPECT_GT(farthest, 5.f);
    EXPECT_EQ(bot->matchesLeft, 0);
}

}  // namespace

namespace {

// Between matches the bot works the board as a person does: it buys while it can, drags equal cards onto each
// other, opens the locked slot with its gems, and only then taps battle.
TEST_F(ScriptTest, TheBotBuysMergesAndUnlocksOnTheBoardBeforeBattle) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 1);
    store.SetString("Formation", "1,0,0,-1");
    store.SetString("Gold", "3000");
    store.SetString("Gem", "100");
    store.SetInt("MergeTutorial", 2);
    Tavrin::Bot* bot = nullptr;
    engine::App app([&](engine::Scene& scene) {
        parts_ = Tavrin::GameScene::Build(scene);
        engine::Scene::Batch batch(scene);
        bot = &Tavrin::ArenaAutoplay::AddBot(scene, parts_.arena);
        bot->board = parts_.mergeManager;
        bot->matchesLeft = 1;
    });
    for (int frame = 0; frame < 60 * 60 && parts_.gamification->matchCount() < 2; ++frame) app.RunFrame();
    const Tavrin::Gamification& g = *parts_.gamification;
    ASSERT_EQ(g.matchCount(), 2) << "battle once the board had nothing left to do";
    EXPECT_GT(g.purchaseCount(), 2);
    EXPECT_LT(g.gold(), 3000);
    EXPECT_FALSE(g.canAffordCard() && g.hasEmptySlot()) << "it bought while it could";
    EXPECT_GE(g.playerStartLevel(), 3) << "it merged the cards it bought";
    ASSERT_GE(g.formation.size(), 4u);
    EXPECT_NE(g.formation[3], -1) << "it opened the locked slot with its gems";
    EXPECT_EQ(g.playerLevel, g.playerStartLevel()) << "the match started at the new start level";
    // No two equal cards are left that could merge.
    std::vector<int> cards;
    for (const int v : g.formation)
        if (v > 0) cards.push_back(v);
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(std::adjacent_find(cards.begin(), cards.end()), cards.end());
}

}  // namespace

namespace {

// Several matches a day apart on the real screens: between them the bot claims the day's reward and every
// achievement that comes due, closes League complete and goes on, and nothing is logged as an error.
TEST_F(ScriptTest, BetweenMatchesTheBotClaimsWhatIsDueOnTheScreens) {
    auto network = std::make_unique<engine::ManualNetworkTime>();
    network->FollowClock();
    engine::NetworkTime::SetCurrent(std::move(network));
    std::vector<std::string> errors;
    engine::Log::SetSink([&errors](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Error) errors.push_back(line);
    });
    Tavrin::Bot* bot = nullptr;
    engine::App app([&](engine::Scene& scene) {
        parts_ = Tavrin::GameScene::Build(scene);
        engine::Scene::Batch batch(scene);
        bot = &Tavrin::ArenaAutoplay::AddBot(scene, parts_.arena);
        bot->board = parts_.mergeManager;
        bot->matchesLeft = 4;
    });
    bool sawAchievement = false, sawClaim = false;
    int lastCount = 0;
    for (int frame = 0; frame < 60 * 1800 && bot->matchesLeft > 0; ++frame) {
        app.RunFrame();
        const int count = parts_.gamification->matchCount();
        if (count != lastCount) {
            lastCount = count;
            clock_->Advance(86400);  // each match on the next day
        }
        sawAchievement |= parts_.screens.achievementComplete->isShown();
        sawClaim |= parts_.screens.dailyRewardClaim->isShown();
    }
    for (int frame = 0; frame < 60 * 30; ++frame) app.RunFrame();
    engine::Log::SetSink({});
    EXPECT_EQ(bot->matchesLeft, 0);
    EXPECT_TRUE(sawClaim) << "the daily reward badge led to the calendar and its claim";
    EXPECT_NE(
        std::count(parts_.gamification->dailyRewardStats.begin(), parts_.gamification->dailyRewardStats.end(),
                   static_cast<int>(Tavrin::DailyRewardState::Claimed)),
        0);
    EXPECT_TRUE(sawAchievement) << "the first league completed is an achievement";
    EXPECT_FALSE(parts_.screens.achievementComplete->isShown()) << "the chain was worked through";
    EXPECT_FALSE(parts_.screens.leagueComplete->isShown());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
