#include <glm/geometric.hpp>

#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "game/arena/Player.h"
#include "game/scene/Bot.h"
#include "game/state/Gamification.h"
#include "game/ui/FloatingJoystick.h"
#include "game/ui/PopUp.h"

namespace {

using Tavrin::Config;

// The bot on the real screens: it can only start a match and take its gold by tapping the screens' buttons,
// and only steer through the thumb zone.
TEST_F(ScriptTest, TheBotPlaysThroughTheScreensButtonsAndThumbZone) {
    Tavrin::Bot* bot = nullptr;
    engine::App app([&](engine::Scene& scene) {
        parts_ = Tavrin::GameScene::Build(scene);
        engine::Scene::Batch batch(scene);
        bot = &scene.CreateObject("Bot").AddComponent<Tavrin::Bot>();
        bot->player = parts_.arena.player;
        bot->joystick = parts_.arena.joystick;
        bot->characters = parts_.arena.characterManager;
        bot->collectibles = parts_.arena.collectibleManager;
        bot->matchesLeft = 2;
    });
    bool sawEndPopUp = false, sawThumb = false;
    int64_t goldBefore = -1, award = 0;
    int multiplier = 0;
    float farthest = 0.f;
    glm::vec3 start{0.f};
    for (int frame = 0; frame < 60 * 900; ++frame) {
        app.RunFrame();
        if (parts_.levelEnd->isShown() && !sawEndPopUp) {
            goldBefore = parts_.gamification->gold();
            award = parts_.gamification->totalMatchGoldEarning();
        }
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
