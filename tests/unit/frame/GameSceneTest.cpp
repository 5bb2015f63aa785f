#include <string>
#include <vector>

#include "FrameFixture.h"
#include "engine/platform/App.h"
#include "game/scene/Engine.h"
#include "game/scene/GameScene.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"

namespace {

using namespace Tavrin;

class GameSceneTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        SettingsLibrary::LoadCurrent(SettingsLibrary::DefaultFolder());
    }
};

TEST_F(GameSceneTest, TheRealSceneStartsUpAndSurvivesAKickOut) {
    std::vector<std::string> opened;
    GameSceneParts parts;
    int builds = 0;
    engine::App app([&](engine::Scene& scene) {
        ++builds;
        parts = GameScene::Build(scene);
        parts.driver->showLevelStart = [&] { opened.push_back("start"); };
        parts.driver->showMergeBoard = [&] { opened.push_back("merge board"); };
    });
    // The bus came first and the state loaded the profile before anyone listened.
    EXPECT_EQ(EventManager::Instance, parts.eventManager);
    EXPECT_EQ(Gamification::Instance, parts.gamification);
    EXPECT_TRUE(Config::isInited);
    EXPECT_EQ(store().GetString("InitialVersion"), Config::applicationVersion);

    for (int i = 0; i < 120 && !parts.driver->didBuildUp(); ++i) app.RunFrame();
    ASSERT_TRUE(parts.driver->didBuildUp());
    EXPECT_EQ(opened, (std::vector<std::string>{"start"}));
    EXPECT_EQ(analytics_->designEvents.front(), "GameLaunch:" + Config::applicationVersion);

    // A match is under way when the user leaves for 6 s.
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    app.RunFrame();
    EventManager::Instance->SendEvent(GameEventType::ShallStartMatch);
    ASSERT_TRUE(Config::isMatchActive());
    app.SetFocus(false);
    clock_->Advance(6);
    app.SetFocus(true);
    for (int i = 0; i < 130; ++i) app.RunFrame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(EventManager::Instance, parts.eventManager);
    EXPECT_EQ(parts.gamification->matchCount(), 1) << "the interrupted match stays counted";
    EXPECT_FALSE(Config::isMatchActive()) << "the rebuilt state has no match";

    // The rebuilt scene starts again and opens the merge board for a user who has played.
    for (int i = 0; i < 120 && !parts.driver->didBuildUp(); ++i) app.RunFrame();
    // First run, match preparation, then the rebuilt scene.
    EXPECT_EQ(opened, (std::vector<std::string>{"start", "start", "merge board"}));
}

}  // namespace
