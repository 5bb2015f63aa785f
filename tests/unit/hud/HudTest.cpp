/*
 * Drives the whole game scene headlessly through its real event bus and checks what the match HUD
 * shows in answer. The fixture builds the scene in an app, waits for the driver to report it
 * built, and hands the tests `parts`, `ui` and a log of the game events. A test usually starts a
 * match, sends an event or sets a field, lets frames or engine time pass, and then reads the
 * widgets. Time moves only while frames run, so timings are checked by running to just before and
 * just after the moment in question. Screen language, pointer state and match state are static, so
 * tests that change the language or the pointer set them back.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../frame/FrameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Texts.h"
#include "game/scene/Engine.h"
#include "game/scene/GameScene.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/Announce.h"
#include "game/ui/hud/AnnounceManager.h"
#include "game/ui/hud/CollectibleLabel.h"
#include "game/ui/hud/CollectibleLabelManager.h"
#include "game/ui/hud/EliminationFeedback.h"
#include "game/ui/hud/LevelUpBanner.h"
#include "game/ui/hud/MapPicture.h"
#include "game/ui/hud/MatchAlert.h"
#include "game/ui/hud/MatchHudFade.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/hud/PowerBar.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/popups/PopUp.h"
#include "game/ui/world/ObstacleView.h"
#include "game/ui/world/UpgradePop.h"

namespace {

using namespace Tavrin;

/// The real game scene, built up and with a match running.
class HudTest : public FrameTest {
  protected:
    // Settings are loaded before the scene is built. The build is spread over frames, so up to 120
    // of them are run until the driver says it is done. A fatal failure here makes the test
    // framework skip the test body, which could otherwise use a half-built scene.
    void SetUp() override {
        FrameTest::SetUp();
        SettingsLibrary::LoadCurrent(SettingsLibrary::DefaultFolder());
        // The callback fills `parts`, so it has to have run before the loop below reads
        // `parts.driver`.
        app_ =
            std::make_unique<engine::App>([this](engine::Scene& scene) { parts = GameScene::Build(scene); });
        for (int i = 0; i < 120 && !parts.driver->didBuildUp(); ++i) app_->RunFrame();
        ASSERT_TRUE(parts.driver->didBuildUp());
        ui = parts.hud.controller;
        // Logs the game events in the order they are raised, from here to the end of the test.
        // Tests that count events clear the log first, so that those of the match start are not
        // counted.
        EventManager::gameEvent->AddListener(this, [this](GameEventType e) { events.push_back(e); });
    }
    // The app goes first, so that the scene is taken down while what the base fixture set up still
    // stands.
    void TearDown() override {
        app_.reset();
        FrameTest::TearDown();
    }

    // Sends the two events that lead into a match, with a frame between them so that the
    // preparation can take effect first. A failed assertion here leaves only this helper: the
    // calling test goes on, though it is marked as failed.
    void StartMatch() {
        EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
        Frames(1);
        EventManager::Instance->SendEvent(GameEventType::ShallStartMatch);
        ASSERT_TRUE(Config::isMatchActive());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->RunFrame();
    }
    /// Frames until `seconds` of engine time have passed.
    void Run(float seconds) {
        // Engine time is a sum of float frame steps and can end a hair short of the target. The
        // tolerance of 0.0001 s keeps such a sum from costing one more frame. The wait is in whole
        // frames, so it may overshoot by part of a frame, and the tests leave margins for that.
        const float end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-4f) app_->RunFrame();
    }
    static float LocalY(const Announce* line) { return line->transform().localPosition().y; }

    std::unique_ptr<engine::App> app_;
    GameSceneParts parts;
    // Taken from `parts` when the scene has been built, and null until then.
    UIController* ui = nullptr;
    std::vector<GameEventType> events;
};

// Above zero the width runs in a line from 29 to 109, that is 29 + 80 × rate: 0.01 gives 29.8 and
// 0.5 gives 69. Zero is a case of its own and gives no width at all, so the smallest progress
// already shows a visible stub.
TEST_F(HudTest, FillWidthShowsAnyProgressAtLeast29AndAFullBar109) {
    PowerBar& bar = *ui->playerPowerBar;
    const struct {
        float rate;
        float width;
    } cases[] = {{0.f, 0.f}, {0.01f, 29.8f}, {0.5f, 69.f}, {1.f, 109.f}};
    for (const auto& c : cases) {
        bar.SetFillRate(c.rate);
        EXPECT_NEAR(bar.fill->size().x, c.width, 1e-4f) << "rate " << c.rate;
    }
}

TEST_F(HudTest, BonusIconWidensTheBarAndNoneRestoresIt) {
    PowerBar& bar = *ui->playerPowerBar;
    // Kept by value before the bonus changes it, since the last check compares the restored bar
    // with it.
    const glm::vec2 size = bar.background->size();
    bar.SetBonusType(BonusType::Shield);
    EXPECT_TRUE(bar.bonusIcon->activeSelf());
    EXPECT_FLOAT_EQ(bar.background->size().x, 154.f);
    EXPECT_FLOAT_EQ(bar.background->size().y, size.y);
    // The rate shortens the mask in height only. It is measured against the default size, not the
    // current one, so repeated calls do not shrink it step by step.
    bar.SetBonusRate(0.25f);
    EXPECT_FLOAT_EQ(bar.bonusIconMask->size().y, bar.bonusIconDefaultSize.y * 0.25f);
    EXPECT_FLOAT_EQ(bar.bonusIconMask->size().x, bar.bonusIconDefaultSize.x);
    bar.SetBonusType(BonusType::None);
    EXPECT_FALSE(bar.bonusIcon->activeSelf());
    EXPECT_EQ(bar.background->size(), size);
}

// Follows one bar through its life: made with its enemy, placed each drawn frame, handed back when
// the enemy is removed, and taken again by the next one. The same pointer `bar` is checked all the
// way, which is what shows that the bar is reused and not rebuilt.
TEST_F(HudTest, EnemyBarsFollowTheirEnemyAndArePooledAndReused) {
    app_->scene().SetDrawn(true);  // as in the window: the bars are placed only where they are drawn
    StartMatch();
    CharacterManager& manager = *parts.arena.characterManager;
    for (int i = 0; i < 2; ++i)
        manager.CreateEnemy(2 + i, 0, {6.f + 4.f * i, 0.f, 6.f}, {0.f, 0.f, 0.f}, EnemyBehaviour::PassBy);
    EXPECT_EQ(ui->powerBars.size(), manager.enemies.size());
    Enemy& enemy = *manager.enemies[0];
    PowerBar* bar = ui->powerBars.at(&enemy);
    EXPECT_EQ(bar->nicknameTxt->text(), enemy.nickname);
    EXPECT_EQ(bar->leveltTxt->text(), std::to_string(enemy.level()));
    // The expected place is worked out after the frame, from where the enemy and the camera ended
    // up. Taken before it, the value would be one frame old.
    Frames(1);
    const glm::vec2 expected = ui->Convert3DPosition(enemy.powerBarLocation->position());
    EXPECT_NEAR(bar->rt->anchoredPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(bar->rt->anchoredPosition().y, expected.y, 1e-3f);

    // With nothing drawn the bars are not placed at all.
    app_->scene().SetDrawn(false);
    // A shift of 3 units would move the bar clearly if it were placed, so an unchanged x shows
    // that the placing was skipped.
    enemy.transform().SetPosition(enemy.transform().position() + glm::vec3(3.f, 0.f, 0.f));
    Frames(1);
    EXPECT_NEAR(bar->rt->anchoredPosition().x, expected.x, 1e-3f) << "headless, the bar stays where it was";
    app_->scene().SetDrawn(true);

    // A bar handed back is hidden and the next enemy takes it; no new bar is made.
    const int made = ui->powerBarContainer->transform().childCount();
    // Removing the enemy is enough to give its bar back; the direct call to `PoolPowerBar` further
    // down must then not put the same bar into the pool twice.
    manager.RemoveEnemy(enemy);
    EXPECT_FALSE(bar->gameObject().activeSelf());
    ASSERT_EQ(ui->powerBarPool.size(), 1u);
    EXPECT_EQ(ui->powerBarPool[0], bar);
    ui->PoolPowerBar(enemy);  // no bar any more: only the count is refreshed
    EXPECT_EQ(ui->powerBarPool.size(), 1u);
    Enemy& next = manager.CreateEnemy(5, 0, {-6.f, 0.f, 6.f}, {0.f, 0.f, 0.f}, EnemyBehaviour::PassBy);
    EXPECT_EQ(ui->powerBars.at(&next), bar);
    // The reused bar still carries the former enemy's texts until it is filled in again, so name
    // and level are read after a frame.
    Frames(1);
    EXPECT_EQ(bar->leveltTxt->text(), std::to_string(next.level()));
    EXPECT_EQ(bar->nicknameTxt->text(), next.nickname);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_TRUE(ui->powerBarPool.empty());
    ui->CreatePowerBar(next);  // a second call changes nothing
    EXPECT_EQ(ui->powerBarContainer->transform().childCount(), made);
    EXPECT_EQ(ui->powerBars.size(), manager.enemies.size());
}

TEST_F(HudTest, ViewportConversionIsMeasuredFromTheCanvasCentre) {
    // The point the camera looks at lands on the centre; a point to its right on the right half.
    const engine::Transform& cam = parts.arena.camera->transform();
    const glm::vec3 ahead = cam.position() + cam.forward() * 20.f;
    const glm::vec2 centre = ui->Convert3DPosition(ahead);
    EXPECT_NEAR(centre.x, 0.f, 1e-2f);
    EXPECT_NEAR(centre.y, 0.f, 1e-2f);
    // 3 units to the right at a distance of 20 must land more than 10 canvas units right of the
    // centre, which fixes the direction of x as well as the origin.
    EXPECT_GT(ui->Convert3DPosition(ahead + cam.right() * 3.f).x, 10.f);
}

// The start is at 100 s and the match lasts 45 s. The elapsed time is what gets rounded: 2.5 goes
// to 2 and leaves 43, 3.5 goes to 4 and leaves 41. Rounding the remainders 42.5 and 41.5 to even
// would give 42 both times. The ends are clamped: -10 would leave 55 and shows 45, 60 would leave
// -15 and shows 0.
TEST_F(HudTest, DeathMatchClockRoundsHalvesToEvenAndStaysInRange) {
    const struct {
        float elapsed;
        int remaining;
    } cases[] = {{0.f, 45}, {2.5f, 43}, {3.5f, 41}, {-10.f, 45}, {44.6f, 0}, {60.f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UIController::DeathMatchRemaining(100.f + c.elapsed, 100.f, 45), c.remaining) << c.elapsed;
    EXPECT_EQ(UIController::ClockText(7), "00:07");
    EXPECT_EQ(UIController::ClockText(45), "00:45");
}

TEST_F(HudTest, DeathMatchClockCountsDownToTheEndOfTheMatch) {
    StartMatch();
    Gamification& g = *parts.gamification;
    const int duration = g.gameSettings().deathMatchDuration;
    // No rival comes to end the match before its clock does.
    CharacterManager::Instance->nextSpawnTime = 0.f;
    // Setting the start time by hand puts the match straight into its final phase. A value above
    // zero means that the clock is running, and the loop below relies on that.
    g.deathMatchStartTime = engine::Time::time;
    Frames(1);
    EXPECT_TRUE(ui->deathMatchClock->activeSelf());
    EXPECT_EQ(ui->deathMatchTimeTxt->text(), UIController::ClockText(duration));
    EXPECT_EQ(analytics_->designEvents.back(), "MatchActions:DeathMatchStarted:Match-001");
    // The alert comes up after a short gap, so it is looked for 0.2 s later and not on the frame
    // that started the clock.
    Run(0.2f);
    EXPECT_TRUE(parts.hud.matchAlert->isShown());
    EXPECT_EQ(parts.hud.matchAlert->labelTxt->text(), "!!");

    // It counts down to 00:00 and ends the match on that frame.
    events.clear();
    // Holds the last text seen while the clock was still running. The frame that ends the match
    // also resets the start time, so the second check inside the loop keeps that frame's text out.
    // That is how `shown` stays at 00:01 while the label itself already reads 00:00.
    std::string shown = ui->deathMatchTimeTxt->text();
    while (g.deathMatchStartTime > 0.f && Config::isMatchActive()) {
        Frames(1);
        if (g.deathMatchStartTime > 0.f) shown = ui->deathMatchTimeTxt->text();
    }
    EXPECT_EQ(shown, "00:01");
    EXPECT_EQ(ui->deathMatchTimeTxt->text(), "00:00");
    EXPECT_NE(std::find(events.begin(), events.end(), GameEventType::DeathMatchOver), events.end());
    EXPECT_FALSE(ui->playerPowerBar->gameObject().activeSelf()) << "the level end hides the user's bar";
}

TEST_F(HudTest, FeedLinesStackSlideAndExpire) {
    StartMatch();
    AnnounceManager& feed = *parts.hud.feed;
    // The lines arrive at 0, 0.5 and 1 s, and the check comes at 1.5 s, when all three are still
    // within their 2 s. They stand 70 units apart, the oldest on top at 240.
    for (const char* name : {"A", "B", "C"}) {
        EventManager::Instance->SendAnnounceEvent(name, "X", false, EliminationType::Defeat);
        Run(0.5f);
    }
    ASSERT_EQ(feed.activeAnnounces.size(), 3u);
    const float placed[] = {240.f, 170.f, 100.f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(LocalY(feed.activeAnnounces[i]), placed[i], 1e-3f) << i;

    // The oldest goes at 2 s; the others slide up to 240 and 170 in a quarter of a second.
    Announce* oldest = feed.activeAnnounces[0];
    // Now 2.05 s after the first line, so it alone has expired; the second was sent at 0.5 s and
    // lasts until 2.5 s.
    Run(0.55f);
    ASSERT_EQ(feed.activeAnnounces.size(), 2u);
    EXPECT_FALSE(oldest->gameObject().activeSelf());
    ASSERT_EQ(feed.announcePool.size(), 1u);
    EXPECT_EQ(feed.announcePool[0], oldest);
    // About 0.15 s into the slide of 0.25 s, so the line must be between its old place and its new
    // one. The next wait brings the slide to about 0.35 s, past its end but still before the
    // second line expires.
    Run(0.1f);
    EXPECT_GT(LocalY(feed.activeAnnounces[0]), 170.f);
    EXPECT_LT(LocalY(feed.activeAnnounces[0]), 240.f);
    Run(0.2f);
    EXPECT_NEAR(LocalY(feed.activeAnnounces[0]), 240.f, 1e-3f);
    EXPECT_NEAR(LocalY(feed.activeAnnounces[1]), 170.f, 1e-3f);

    // The next line reuses the pooled one.
    EventManager::Instance->SendAnnounceEvent("D", "X", false, EliminationType::Defeat);
    EXPECT_EQ(feed.activeAnnounces.back(), oldest);
    EXPECT_TRUE(feed.announcePool.empty());
}

TEST_F(HudTest, FeedTextsAndTimingOutsideTheMatch) {
    Announce& line = Announce::Build(parts.driver->scene(), nullptr);
    // Three pure colours make it plain in the markup which entry was used: the first for the user
    // as eliminator, the second for a rival, the third for the word that names the victim.
    line.colors = {glm::vec4{1.f, 0.f, 0.f, 1.f}, glm::vec4{0.f, 1.f, 0.f, 1.f},
                   glm::vec4{0.f, 0.f, 1.f, 1.f}};
    // The user is named by the language's word for "you"; the eliminator's colour tells whose line it is.
    const struct {
        bool isPlayer;
        EliminationType type;
        const char* id;
        // Null for a Battle Royale elimination: its text names only the victim, so the expected
        // line is formatted without an eliminator.
        const char* eliminator;
    } cases[] = {
        {true, EliminationType::Defeat, "feed.defeat", "<color=#FF0000>Rex</color>"},
        {false, EliminationType::Defeat, "feed.defeat", "<color=#00FF00>Rex</color>"},
        {true, EliminationType::BattleRoyale, "feed.userOut", nullptr},
        {false, EliminationType::BattleRoyale, "feed.out", nullptr},
    };
    for (const char* language : {"zh", "en"}) {
        Texts::Use(language);
        // Looked up inside the loop, after the language is set, because `Texts::Get` answers in
        // the current language.
        const std::string you = "<color=#0000FF>" + Texts::Get("player.you") + "</color>";
        for (const auto& c : cases)
            EXPECT_EQ(line.LineText("Rex", Player::kNickname, c.isPlayer, c.type),
                      c.eliminator ? Texts::Format(c.id, {{"eliminator", c.eliminator}, {"victim", you}})
                                   : Texts::Format(c.id, {{"victim", you}}))
                << language << " " << c.id;
    }
    Texts::Use("zh");

    AnnounceManager& feed = *parts.hud.feed;
    EventManager::Instance->SendAnnounceEvent("A", "B", false, EliminationType::Defeat);
    EXPECT_TRUE(feed.activeAnnounces.empty()) << "no feed outside a match";

    StartMatch();
    EventManager::Instance->SendAnnounceEvent("A", "B", false, EliminationType::Defeat);
    ASSERT_EQ(feed.activeAnnounces.size(), 1u);
    // The expected text comes from the line itself, so this checks that the event's values reach
    // `LineText` unchanged, whatever colours the real line is set up with.
    EXPECT_EQ(feed.activeAnnounces[0]->labelTxt->text(),
              feed.activeAnnounces[0]->LineText("A", "B", false, EliminationType::Defeat));
}

// The user's own lines name the user and stand out from the rivals' lines.
TEST_F(HudTest, FeedLinesAboutTheUserNameTheUser) {
    StartMatch();
    CharacterManager& manager = *parts.arena.characterManager;
    Player& player = *parts.arena.player;
    AnnounceManager& feed = *parts.hud.feed;
    // Gives the newest line without its colour tags, so that the names can be compared as plain
    // text. The line must exist: `back()` on an empty feed is undefined.
    const auto last = [&] {
        std::string plain;
        engine::RichText::Strip(feed.activeAnnounces.back()->labelTxt->text(), plain);
        return plain;
    };
    const auto backed = [&] { return feed.activeAnnounces.back()->background->color; };

    Enemy& prey = manager.CreateEnemy(1, 0, {6.f, 0.f, 6.f}, {0.f, 0.f, 0.f}, EnemyBehaviour::PassBy);
    Enemy& rival = manager.CreateEnemy(2, 0, {-6.f, 0.f, 6.f}, {0.f, 0.f, 0.f}, EnemyBehaviour::PassBy);
    // Copied up front, so that the later comparisons do not read the name from an enemy that has
    // already been eliminated.
    const std::string preyName = prey.nickname, rivalName = rival.nickname;
    rival.DidGetEliminated(preyName, EliminationType::Defeat);
    const std::string you = Texts::Get("player.you");
    EXPECT_EQ(last(), Texts::Format("feed.defeat", {{"eliminator", preyName}, {"victim", rivalName}}));
    EXPECT_EQ(backed(), Announce::kLineColor);

    // The user is recognised by nickname alone: the same call with the user's name as eliminator
    // gives the word for "you" and the user's background.
    prey.DidGetEliminated(player.nickname, EliminationType::Defeat);
    EXPECT_EQ(last(), Texts::Format("feed.defeat", {{"eliminator", you}, {"victim", preyName}}));
    EXPECT_EQ(backed(), Announce::kUserLineColor);

    // A switch of language rewrites the lines on the screen at once.
    Texts::Use("en");
    Run(1.f / 60.f);
    // Spelled out as "You" because `you` above still holds the word of the former language.
    EXPECT_EQ(last(), Texts::Format("feed.defeat", {{"eliminator", "You"}, {"victim", preyName}}));
    Texts::Use("zh");

    // The empty eliminator stands for the arena itself: the text used has a place for the victim
    // only.
    player.DidGetEliminated("", EliminationType::BattleRoyale);
    EXPECT_EQ(last(), Texts::Format("feed.userOut", {{"victim", you}}));
    EXPECT_EQ(backed(), Announce::kUserLineColor);
}

// A rival's bar that would overlap the user's bar, the participant box or the minimap is hidden; one in the
// open is shown in full.
TEST_F(HudTest, RivalBarsKeepClearOfTheFixedHud) {
    app_->scene().SetDrawn(true);
    StartMatch();
    CharacterManager& manager = *parts.arena.characterManager;
    Enemy& enemy = manager.CreateEnemy(2, 0, {6.f, 0.f, 6.f}, {0.f, 0.f, 0.f}, EnemyBehaviour::PassBy);
    PowerBar& bar = *ui->powerBars.at(&enemy);
    const std::vector<engine::ObjectRef<Enemy>> enemies{&enemy};
    const engine::Canvas& canvas = *engine::Canvas::main();
    for (engine::RectTransform* fixed : ui->fixedHud) {
        // Parts that are not on the screen at the moment are left out, as the test expects only
        // visible ones to hide a bar.
        if (!fixed->gameObject().activeInHierarchy()) continue;
        // Put the bar's anchor on the middle of the fixed part.
        const engine::UiRect target = canvas.CanvasBounds(*fixed);
        // The anchored position that puts the bar on the target is found by measuring. The bar's
        // centre is read at (0, 0) and at (1, 1), and the difference is the canvas distance per
        // unit on each axis, sign included. With origin (500, 300), step (1, -1) and target (700,
        // 100), the position is (200, -200) / (1, -1) = (200, 200).
        bar.SetPos({0.f, 0.f});
        const glm::vec2 origin = bar.CanvasBounds(canvas).center();
        bar.SetPos({1.f, 1.f});
        const glm::vec2 step = bar.CanvasBounds(canvas).center() - origin;  // canvas y runs down
        bar.SetPos((target.center() - origin) / step);
        bar.KeepClear(ui->HudClearance(bar));
        EXPECT_FALSE(bar.gameObject().activeSelf()) << fixed->gameObject().name;
    }
    // The same bar, hidden by the loop above, must come back once its place is clear, so hiding is
    // not final.
    bar.SetPos({0.f, -200.f});
    bar.KeepClear(ui->HudClearance(bar));
    EXPECT_TRUE(bar.gameObject().activeSelf());
    ui->UpdatePowerBarPositions(enemies);
    EXPECT_TRUE(bar.gameObject().activeSelf()) << "the enemy near the user is in the open";
}

// The user's wins flash white and its loss red, each with a nudge of the camera that dies away; rivals'
// eliminations of each other leave the screen alone. The level-up pop grows and settles back.
TEST_F(HudTest, EliminationsOfTheUserFlashAndNudgeTheCamera) {
    StartMatch();
    Frames(2);
    // The component is found through its object's name, so renaming the object
    // "EliminationFeedback" breaks this test.
    auto* feedback = parts.driver->scene().Find("EliminationFeedback")->GetComponent<EliminationFeedback>();
    ASSERT_NE(feedback, nullptr);
    engine::Transform& cameraAt = parts.arena.camera->transform();
    const engine::Transform& user = parts.arena.player->transform();
    // Measured from the user, whom the camera follows.
    const auto camera = [&] { return cameraAt.position() - user.position(); };
    // One case for each outcome: two rivals among themselves, the user as eliminator, and the user
    // as victim, where the eliminator's name no longer matters.
    const struct {
        const char* eliminator;
        bool isPlayer;
        bool flashes;
        glm::vec4 color;
    } cases[] = {
        {"Rex", false, false, {}},
        {Player::kNickname, false, true, EliminationFeedback::kWinFlash},
        {"Rex", true, true, EliminationFeedback::kLossFlash},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, since both the nudge and the return are measured against the
        // camera's rest just before the call.
        const glm::vec3 still = camera();
        feedback->AnnounceHandler(c.eliminator, c.isPlayer);
        Frames(3);
        EXPECT_EQ(feedback->flash->gameObject().activeSelf(), c.flashes) << c.eliminator;
        if (c.flashes) {
            // Only red, green and blue are compared; the alpha is left out, so it does not matter
            // how far the flash has faded by the third frame.
            EXPECT_EQ(glm::vec3(feedback->flash->color), glm::vec3(c.color));
            EXPECT_GT(glm::distance(camera(), still), 0.05f);
        }
        // The three frames above have already used part of the effect, so this wait ends well
        // after it, and both the flash and the nudge must be over.
        Run(EliminationFeedback::kSeconds + 0.05f);
        EXPECT_FALSE(feedback->flash->gameObject().activeSelf());
        EXPECT_LT(glm::distance(camera(), still), 1e-3f) << "the camera is back in place";
    }
    // A level-up grows the model out of the old size, past its own, and settles.
    for (const auto& [t, scale] :
         std::vector<std::pair<float, float>>{{0.f, 0.8f},
                                              {UpgradePop::kSeconds * 0.4f, 1.f + UpgradePop::kGrowth},
                                              {UpgradePop::kSeconds, 1.f}})
        EXPECT_NEAR(UpgradePop::ScaleAt(t, 0.8f), scale, 1e-4f) << t;
}

// Each level the user's character reaches in a match is told by a short banner with the new creature's
// name and level; the start of a match tells nothing.
TEST_F(HudTest, ALevelUpInAMatchShowsItsBannerForAMoment) {
    StartMatch();
    Frames(2);
    LevelUpBanner* banner = app_->scene().Find("LevelUp")->GetComponent<LevelUpBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isShown()) << "the start level is no news";
    Gamification& g = *Gamification::Instance;
    const int level = g.playerLevel;
    // 1000 points must carry the user up by exactly one level. The assertion on `playerLevel`
    // guards this, because a jump of two levels would change the name and number expected in the
    // banner.
    g.DidCollect(1000, glm::vec3(0.f));
    Frames(2);
    ASSERT_EQ(g.playerLevel, level + 1);
    ASSERT_TRUE(banner->isShown());
    EXPECT_EQ(banner->levelTxt->text(),
              "进化！" + g.GetCharacterName(level + 1) + " · 等级 " + std::to_string(level + 1));
    // The banner closes by itself after `kSeconds`; the extra 0.1 s covers the frames already run
    // and the rounding to whole frames.
    Run(LevelUpBanner::kSeconds + 0.1f);
    EXPECT_FALSE(banner->isShown());
}

// Alerts queue up. The first stays for 2 s, so at 1.9 s it is still "one" and at 2.0 s the second
// takes its place with a full time of its own. By about 4.2 s both are through and the box is
// closed.
TEST_F(HudTest, AlertsWaitForTheBox) {
    EventManager::Instance->SendAlertEvent("one");
    EventManager::Instance->SendAlertEvent("two");
    EXPECT_TRUE(ui->isAlertBoxShown());
    EXPECT_EQ(ui->alertBoxTxt->text(), "one");
    Run(1.9f);
    EXPECT_EQ(ui->alertBoxTxt->text(), "one");
    Run(0.2f);
    EXPECT_TRUE(ui->isAlertBoxShown());
    EXPECT_EQ(ui->alertBoxTxt->text(), "two");
    Run(2.1f);
    EXPECT_FALSE(ui->isAlertBoxShown());
}

TEST_F(HudTest, MatchAlertTakesItsThemeAndDefaultDuration) {
    MatchAlert& alert = *parts.hud.matchAlert;
    // A duration of 0 asks for the default of 2 s. At 2.02 s after the event the banner is still
    // up, and at 2.17 s it is gone, so the time counts from its appearance and not from the event.
    EventManager::Instance->SendMatchAlertEvent("GO", MatchAlertColor::Green, 0.f);
    EXPECT_FALSE(alert.isShown()) << "a short gap before the banner";
    Run(0.12f);
    ASSERT_TRUE(alert.isShown());
    // Green picks the entry at index 1 of `themes`: its front colour goes to the lines and its
    // back colour to the glows. Reordering the themes would change the look of this alert.
    EXPECT_EQ(alert.lines[0]->color, alert.themes[1].frontColor);
    EXPECT_EQ(alert.glows[0]->color, alert.themes[1].backColor);
    EXPECT_FLOAT_EQ(alert.backgrounds[0]->color.a, 0.5f);
    Run(1.9f);
    EXPECT_TRUE(alert.isShown());
    Run(0.15f);
    EXPECT_FALSE(alert.isShown()) << "0 means two seconds";

    EventManager::Instance->SendMatchAlertEvent("?", MatchAlertColor::None, 1.f);
    Run(0.12f);
    EXPECT_EQ(alert.lines[0]->color, glm::vec4(0.f)) << "no theme: fully transparent";
}

TEST_F(HudTest, CollectionLabelsArePooledAndStandAboveTheSpot) {
    CollectibleLabelManager& labels = *parts.hud.labels;
    ASSERT_EQ(labels.collectibleLabelPool.size(), 5u);
    const glm::vec3 spot{3.f, 0.f, 4.f};
    // Six collections against a pool of five: the sixth finds the pool empty and has a label made
    // for it. When the labels have run out after about a second, all six are back, so the pool
    // grows to the largest number shown at once.
    for (int i = 0; i < 6; ++i) EventManager::Instance->SendCollectionEvent(spot, i + 1);
    EXPECT_TRUE(labels.collectibleLabelPool.empty());
    Run(1.05f);
    EXPECT_EQ(labels.collectibleLabelPool.size(), 6u) << "the sixth label was made and joined the pool";
    // The next collection takes the label at the front, which is why this pointer can be read
    // again after the event.
    CollectibleLabel* label = labels.collectibleLabelPool.front();
    EXPECT_FALSE(label->gameObject().activeSelf());

    EventManager::Instance->SendCollectionEvent(spot, 7);
    EXPECT_EQ(label->labelTxt->text(), "+7");
    // The label stands 2 units above the collected spot in the world, and that raised point is
    // what gets converted to the canvas.
    const glm::vec2 at = ui->Convert3DPosition(spot + glm::vec3(0.f, 2.f, 0.f));
    const glm::vec2 shown = label->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(shown.x, at.x, 1e-3f);
    EXPECT_NEAR(shown.y, at.y, 1e-3f);
}

TEST_F(HudTest, MiniMapMovesAgainstTheCharacterOnlyWhileSteered) {
    MiniMap& mini = *parts.hud.miniMap;
    Gamification& g = *parts.gamification;
    const float radius = g.gameSettings().areaMaxStartRadius;
    // The factor is negative because the map slides the opposite way to the character. For
    // example, a map 600 wide over a radius of 60 gives -300 / 60 = -5, so a character at x = 10
    // puts the map at -50.
    EXPECT_FLOAT_EQ(mini.posMultiplier, mini.map->size().x * -0.5f / radius);
    EXPECT_EQ(g.environments.size(), static_cast<size_t>(Gamification::kEnvironmentCount))
        << "one arena per map picture at the first launch";
    StartMatch();

    // World x and z become map x and y; the height 1 is there to show that it plays no part.
    g.playerPos = {10.f, 1.f, -20.f};
    mini.UpdatePos();
    EXPECT_NEAR(mini.map->anchoredPosition().x, 10.f * mini.posMultiplier, 1e-3f);
    EXPECT_NEAR(mini.map->anchoredPosition().y, -20.f * mini.posMultiplier, 1e-3f);

    // While the finger is lifted the map stays; the ring follows the safe area in any case.
    Config::isPointerDown = false;
    // A place the map would not reach by itself here, so finding it unchanged after a frame shows
    // that nothing wrote to it.
    mini.map->SetAnchoredPosition({123.f, 45.f});
    Frames(1);
    EXPECT_EQ(mini.map->anchoredPosition(), glm::vec2(123.f, 45.f));
    // The ring may shrink a little later in the frame.
    EXPECT_NEAR(mini.battleRoyale->transform().localScale().x, g.arenaRadius() / radius * 6.f, 1e-2f);
    EXPECT_EQ(mini.battleRoyale->transform().localScale().y, mini.battleRoyale->transform().localScale().x);
    Config::isPointerDown = true;
    Frames(1);
    EXPECT_NEAR(mini.map->anchoredPosition().x, g.playerPos.x * mini.posMultiplier, 1e-3f);
    EXPECT_NEAR(mini.map->anchoredPosition().y, g.playerPos.z * mini.posMultiplier, 1e-3f);
    // The flag is static, so it is put back to the lifted state at the end.
    Config::isPointerDown = false;
}

// While the game menu is up the match's fixed HUD fades out of the way of its buttons, and it is back for the
// next match.
TEST_F(HudTest, TheMatchHudFadesWhileTheGameMenuIsUp) {
    const auto alphaOf = [](const engine::GameObject& o) {
        return o.GetComponent<engine::CanvasGroup>()->alpha;
    };
    const engine::GameObject& map = parts.hud.miniMap->gameObject();
    // The group that fades sits on the parent of the count's text, so that the whole box fades and
    // not just the number.
    const engine::GameObject& count = ui->participantCountTxt->transform().parent()->gameObject();
    StartMatch();
    Run(0.5f);
    EXPECT_EQ(alphaOf(map), 1.f);
    EventManager::Instance->SendEvent(GameEventType::PlayerDidWin);
    Run(2.2f);  // the level end shows the End pop-up; the game menu comes with the board behind its fade
    ASSERT_TRUE(parts.levelEnd->isShown());
    EXPECT_FALSE(ui->gameMenu->activeInHierarchy());
    EventManager::Instance->SendEvent(GameEventType::ShowMergeManager);
    Run(0.1f);
    ASSERT_TRUE(ui->gameMenu->activeInHierarchy());
    // 0.1 s after the menu came up a full fade length is added, so the fade has surely ended and
    // the alpha can be compared with exactly 0.
    Run(MatchHudFade::kSeconds);
    EXPECT_EQ(alphaOf(map), 0.f);
    EXPECT_EQ(alphaOf(count), 0.f);
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    // Half of the fade time is the moment at which the alpha must be strictly between the ends; a
    // HUD that simply jumped back would fail here.
    Run(MatchHudFade::kSeconds / 2.f);
    EXPECT_GT(alphaOf(map), 0.f);
    EXPECT_LT(alphaOf(map), 1.f) << "it fades back in";
    Run(MatchHudFade::kSeconds);
    EXPECT_EQ(alphaOf(map), 1.f);
}

// On every arena's ground the map's obstacles stand out, light or dark.
TEST_F(HudTest, MapObstaclesStandOutOnEveryGround) {
    for (const glm::vec4& ground : parts.hud.miniMap->groundColors) {
        const glm::vec3 g(ground), o(MiniMap::ObstacleColorOn(ground));
        // Weighs the channels by how bright they look, and the weights add up to 1. A ground of
        // (0.4, 0.7, 0.3) has 0.12 + 0.413 + 0.033 = 0.566, so its obstacles must be darker than
        // 0.266 or lighter than 0.866.
        const auto light = [](glm::vec3 c) { return glm::dot(c, glm::vec3(0.3f, 0.59f, 0.11f)); };
        EXPECT_GT(std::abs(light(g) - light(o)), 0.3f) << g.r << " " << g.g << " " << g.b;
    }
}

// The map pictures the arena as the match shows it: ground out to the shore, water beyond, and exactly the
// obstacles whose models are drawn.
TEST_F(HudTest, MapPictureShowsTheArenaAsTheMatchShowsIt) {
    MiniMap& mini = *parts.hud.miniMap;
    const MapPicture& picture = *mini.pictures[0];
    Gamification& g = *parts.gamification;
    ASSERT_TRUE(picture.IsPaintedFor(g.radius()));
    const float radius = g.gameSettings().areaMaxStartRadius;
    const float shore = BattleRoyale::GroundRadius(g.radius());
    // The shore must lie well inside the picture, or there would be no water between it and the
    // edge to take samples from.
    ASSERT_LT(shore, radius * 0.95f);
    const glm::vec4 ground(mini.groundColors[0]);
    EXPECT_EQ(picture.ColorAt(0.f, 0.f, radius), ground);
    // Samples nine directions round the circle, each half a unit inside the shore and one unit
    // past it. The gap leaves room for the pixel grid, so the edge itself is not tested.
    for (float a = 0.1f; a < 6.2f; a += 0.7f) {
        EXPECT_EQ(picture.ColorAt(std::sin(a) * (shore - 0.5f), std::cos(a) * (shore - 0.5f), radius), ground)
            << "at the shore, angle " << a;
        EXPECT_EQ(picture.ColorAt(std::sin(a) * (shore + 1.f), std::cos(a) * (shore + 1.f), radius).a, 0.f)
            << "past the shore, angle " << a;
    }
    EXPECT_EQ(mini.mapImage->sprite(), &picture.sprite());

    StartMatch();
    Frames(2);
    int shown = 0, hidden = 0;
    for (const engine::Transform* child : parts.driver->environment->transform().children()) {
        if (!child->gameObject().CompareTag("Obstacle")) continue;
        // What the obstacle's view draws (models are dressed only in a window).
        const auto* box = child->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << child->gameObject().name;
        // The collider's size is local, so the scale inherited from all parents is applied to get
        // its extent in the world.
        const glm::vec3 p = child->position(), size = box->size * child->lossyScale();
        // The obstacle counts as a circle with half of its longer ground side as radius: a box of
        // 4 by 2 gets a radius of 2. The view's own rule decides, so map and match are held to the
        // same answer.
        const bool drawn = ObstacleView::Shown({p.x, p.z}, 0.5f * std::max(size.x, size.z), g.radius());
        // Checked both ways: a drawn obstacle must have the obstacle colour at its centre, and a
        // hidden one must not have it.
        EXPECT_EQ(glm::distance(picture.ColorAt(p.x, p.z, radius), MiniMap::ObstacleColorOn(ground)) < 0.01f,
                  drawn)
            << child->gameObject().name;
        (drawn ? shown : hidden)++;
    }
    // Without both counts the loop could pass with no obstacle at all, or with only one of the two
    // kinds.
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0) << "the layout has obstacles beyond the starting ring";
}

}  // namespace

namespace {

using namespace Tavrin;

TEST_F(HudTest, LevelEndHidesTheBarOpensTheEndPopUpOnceThenCleansUpAndTheBoardStartsAgain) {
    StartMatch();
    ASSERT_TRUE(ui->playerPowerBar->gameObject().activeSelf());
    events.clear();
    // Winning takes the bar and the joystick away at once, while the pop-up follows about 2 s
    // later: it is still closed at 1.9 s and open at 2.1 s. The clean-up waits for the pop-up,
    // because that reads the match first.
    EventManager::Instance->SendEvent(GameEventType::PlayerDidWin);
    EXPECT_FALSE(ui->playerPowerBar->gameObject().activeSelf());
    EXPECT_FALSE(ui->floatingJoystick->activeSelf());
    // A second end of the same match opens nothing more.
    EventManager::Instance->SendEvent(GameEventType::DeathMatchOver);
    Run(1.9f);
    EXPECT_FALSE(parts.levelEnd->isShown());
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::CleanUpMatch), 0);
    Run(0.2f);
    ASSERT_TRUE(parts.levelEnd->isShown());
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::CleanUpMatch), 1)
        << "the arena is cleaned up once the End pop-up has read the match";
    Run(3.5f);
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::CleanUpMatch), 1);

    // Switched on by hand, so that the last check shows the next match really hides it and it was
    // not just off all along.
    ui->deathMatchClock->SetActive(true);
    events.clear();
    // What the End pop-up's fade raises once its coins have landed.
    EventManager::Instance->SendEvent(GameEventType::ShowMergeManager);
    ASSERT_TRUE(parts.mergeManager->isShown()) << "the way on leads to the merge board";
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::PrepareForMatch), 0);
    // Presses the real button on the board, found by name below its content. This, and not the
    // opening of the board, is what asks for the next match, hence the count of 0 just before.
    parts.mergeManager->content->transform()
        .Find("BattleBtn")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->Click();
    Run(0.4f);
    EXPECT_FALSE(parts.mergeManager->isShown());
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::PrepareForMatch), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), GameEventType::CleanUpMatch), 0)
        << "cleaned up already";
    EXPECT_TRUE(ui->playerPowerBar->gameObject().activeSelf());
    EXPECT_FALSE(ui->deathMatchClock->activeSelf());
}

TEST_F(HudTest, GemEffectAndBonusIconsFollowTheBus) {
    std::vector<SoundEventType> sounds;
    EventManager::soundEvent->AddListener(this, [&](SoundEventType s) { sounds.push_back(s); });
    StartMatch();
    EventManager::Instance->SendEvent(GameEventType::ShowEliminationGemEarning);
    EXPECT_TRUE(ui->playerGemFx->activeSelf());
    EXPECT_EQ(ui->playerGemFxTxt->text(), "+" + std::to_string(parts.gamification->eliminateGemEarning()));
    // The sound comes later than the effect: still silent at 0.3 s, and heard exactly once by 0.4
    // s. The effect itself is gone by 1.4 s.
    Run(0.3f);
    EXPECT_TRUE(sounds.empty());
    Run(0.1f);
    EXPECT_EQ(sounds, std::vector<SoundEventType>{SoundEventType::GemCollect});
    Run(1.f);
    EXPECT_FALSE(ui->playerGemFx->activeSelf());

    // The user's bonus goes to the user's bar, an enemy's to its own; anyone else's is dropped.
    Enemy& enemy = parts.arena.characterManager->CreateEnemy(2, 0, {6.f, 0.f, 6.f}, {0.f, 0.f, 0.f},
                                                             EnemyBehaviour::PassBy);
    EventManager::Instance->SendBonusEvent(parts.arena.player, BonusType::SpeedBooster);
    EXPECT_EQ(ui->playerPowerBar->bonusType(), BonusType::SpeedBooster);
    EXPECT_TRUE(ui->playerPowerBar->bonusIcon->activeSelf());
    // The user's bar keeps its SpeedBooster here, which shows that the enemy's event reached only
    // the enemy's bar. The event without an owner below must change nothing either.
    EventManager::Instance->SendBonusEvent(&enemy, BonusType::Shield);
    EXPECT_EQ(ui->powerBars.at(&enemy)->bonusType(), BonusType::Shield);
    EXPECT_EQ(ui->playerPowerBar->bonusType(), BonusType::SpeedBooster);
    EventManager::Instance->SendBonusEvent(nullptr, BonusType::Shield);
    EXPECT_EQ(ui->playerPowerBar->bonusType(), BonusType::SpeedBooster);
}

}  // namespace
