#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "../unit/script/ScriptFixture.h"
#include "Picture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/ui/board/AwardCard.h"
#include "game/ui/board/AwardChest.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/popups/AchievementCompletePopUp.h"
#include "game/ui/popups/CharacterCardPopUp.h"
#include "game/ui/popups/LeagueCompletePopUp.h"
#include "game/ui/popups/PopUp.h"
#include "game/ui/screens/ScreensBuilder.h"
#include "game/ui/world/CardPictures.h"
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/ModelViews.h"

namespace {

namespace fs = std::filesystem;
using e2e::Picture;

/// The share of the pixels inside a canvas rectangle that are some shade of a colour.
float ShareOf(const Picture& pic, const engine::UiRect& box, glm::vec4 colour) {
    int hits = 0, all = 0;
    for (float y = box.min.y; y < box.max().y; y += 3.f)
        for (float x = box.min.x; x < box.max().x; x += 3.f) {
            ++all;
            if (e2e::ShadeOf(pic.At(pic.CanvasPoint({x, y})), colour)) ++hits;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.f;
}

/// Pixels that differ between two pictures of one size.
long Differing(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return -1;
    long n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
    return n;
}

/// The real game in a window under the test's display: the game scene, the interface drawer (whose batching
/// can be switched off to compare against) and the card pictures.
class GameWindow : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        app_.reset();
        renderer_.reset();
        window_.reset();
        ScriptTest::TearDown();
    }

    void Open() {
        window_.emplace();
        ASSERT_TRUE(window_->ok()) << window_->error();
        renderer_.emplace();
        ASSERT_TRUE(renderer_->ok());
        window_->SetSurface(&*renderer_);
        ui_ = &engine::UiRenderer::Install(*renderer_);
        Tavrin::CardPictures::Install(*renderer_, Tavrin::ModelLibrary::Instance(),
                                      engine::SpriteAtlas::Default());
        Tavrin::ModelViews::Install();
        app_ = std::make_unique<engine::App>([this](engine::Scene& scene) {
            parts_ = Tavrin::GameScene::Build(scene);
            Tavrin::GameScene::AddWindowViews(parts_);
        });
        window_->SetApp(&*app_);
        app_->SetBackend(&*window_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_->RunFrame();
    }
    /// Opens the window and plays until the merge board is shown; false when it does not come.
    bool OpenOnBoard() {
        Open();
        if (HasFatalFailure()) return false;
        for (int i = 0; i < 240 && !(parts_.mergeManager && parts_.mergeManager->isShown()); ++i) Frames(1);
        return parts_.mergeManager && parts_.mergeManager->isShown();
    }

    /// The frame as it stands, drawn with and without batching: both pictures must be the same, pixel for
    /// pixel; returns the batched one and its draw calls.
    int ShootBothWays(const std::string& name, Picture& batched) {
        Picture plain;
        const fs::path a = folder_ / (name + "-plain.png"), b = folder_ / (name + ".png");
        ui_->batching = false;
        EXPECT_TRUE(window_->SaveScreenshot(a.string()));
        const int plainCalls = renderer_->lastFrameStats().drawCalls;
        ui_->batching = true;
        EXPECT_TRUE(window_->SaveScreenshot(b.string()));
        const int calls = renderer_->lastFrameStats().drawCalls;
        EXPECT_TRUE(plain.Load(a));
        EXPECT_TRUE(batched.Load(b));
        EXPECT_EQ(Differing(plain, batched), 0) << name << ": batching changed the picture";
        std::cout << name << ": " << plainCalls << " draw calls in tree order, " << calls << " batched\n";
        // GRUMBO_KEEP_SHOTS=DIR keeps the pictures for a person to look at.
        if (const char* keep = std::getenv("GRUMBO_KEEP_SHOTS"))
            for (const fs::path& f : {a, b})
                fs::copy_file(f, fs::path(keep) / f.filename(), fs::copy_options::overwrite_existing);
        return calls;
    }

    std::optional<engine::SdlWindow> window_;
    std::unique_ptr<engine::App> app_;
    std::optional<engine::Gles3Renderer> renderer_;
    engine::UiRenderer* ui_ = nullptr;
};

// A full board of eleven cards and a locked slot: every card shows its level's picture, the header shows the
// gold coin, and the frame keeps to 30 draw calls with the same picture as drawn in tree order.
TEST_F(GameWindow, AFullMergeBoardShowsItsCardsAndTheHeaderInFewDrawCalls) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 3);
    store.SetInt("PlayerStartLevel", 5);
    store.SetInt("MergeTutorial", 2);
    store.SetString("Formation", "1,2,3,4,5,6,1,2,3,4,5,-1");
    store.SetString("Gold", "129691");
    store.SetString("Gem", "4");
    ASSERT_TRUE(OpenOnBoard());
    Frames(40);  // the slides and the header's count are over

    Picture pic;
    const int calls = ShootBothWays("board", pic);
    EXPECT_LE(calls, 30);

    const engine::Canvas& canvas = *engine::Canvas::main();
    const Tavrin::ModelLibrary& lib = Tavrin::ModelLibrary::Instance();
    int cards = 0;
    for (const Tavrin::MergeSlot* slot : parts_.mergeManager->activeSlots) {
        if (slot->level() <= 0) continue;
        ++cards;
        const engine::UiRect box = canvas.CanvasBounds(*slot->avatar->rectTransform());
        EXPECT_GT(ShareOf(pic, box, lib.Level(slot->level())->bodyColor), 0.08f)
            << "the card of level " << slot->level() << " in slot " << slot->index;
    }
    EXPECT_EQ(cards, 11);
    engine::GameObject* coin = app_->scene().Find("Golds");
    ASSERT_NE(coin, nullptr);
    const engine::UiRect header = canvas.CanvasBounds(*coin->GetComponent<engine::RectTransform>());
    EXPECT_GT(ShareOf(pic, header, glm::vec4(1.f, 0.82f, 0.25f, 1.f)), 0.05f) << "the header's gold coin";
}

// Every screen the game menu opens over the board keeps to 30 draw calls and to the picture drawn in tree
// order.
TEST_F(GameWindow, TheMenusScreensKeepToTheDrawBudget) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 12);
    store.SetInt("PlayerStartLevel", 5);
    store.SetInt("MergeTutorial", 2);
    store.SetString("Formation", "1,2,3,4,5,6,1,2,3,4,5,-1");
    store.SetString("Gold", "129691");
    ASSERT_TRUE(OpenOnBoard());
    Frames(20);
    for (const char* button : {"SettingsBtn", "LeagueControllerBtn", "EnvironmentShopBtn",
                               "AchievementControllerBtn", "DailyRewardControllerBtn", "CardCollectionBtn"}) {
        SCOPED_TRACE(button);
        if (!engine::PointerScript::TapObject(button)) {
            ADD_FAILURE() << "no " << button << " on the board";
            continue;
        }
        Frames(30);
        Picture pic;
        EXPECT_LE(ShootBothWays(button, pic), 30);
        // Back to the board for the next one.
        for (int tries = 0; tries < 3 && engine::PointerScript::TapObject("CloseBtn"); ++tries) Frames(20);
    }
}

// The End pop-up over the arena, with coins flying into the header, keeps to 30 draw calls and to the
// picture drawn in tree order; so does the arena's own frame with its HUD.
TEST_F(GameWindow, TheArenaAndTheEndPopUpKeepToTheDrawBudget) {
    Open();
    for (int i = 0; i < 120 && !parts_.driver->didBuildUp(); ++i) Frames(1);
    ASSERT_TRUE(parts_.driver->didBuildUp());
    parts_.levelStart->Hide();
    Frames(30);
    Picture arena, end;
    EXPECT_LE(ShootBothWays("arena", arena), 30);
    Tavrin::Gamification& g = *parts_.gamification;
    g.startParticipantsCount = 12;
    g.matchStats.ranking = 3;
    g.matchStats.eliminateCount = 1;
    parts_.levelEnd->Show();
    Frames(40);
    EXPECT_LE(ShootBothWays("end", end), 30);
}

// What follows a completed league (League complete, then the achievement chain with its card flying to the
// deck) and the card chest's reveals and flights keep to 30 draw calls and to the picture drawn in tree
// order; the pop-ups show their medal and trophy, and the chest's cards their level's picture.
TEST_F(GameWindow, TheLeagueAchievementAndChestPopUpsKeepToTheDrawBudget) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 3);
    store.SetInt("PlayerStartLevel", 4);
    store.SetInt("MergeTutorial", 2);
    store.SetString("Formation", "4,0,0,0,0");
    store.SetString("AchivementData",
                    "{\"achievements\":[{\"type\":1,\"level\":1,\"count\":25,\"levelCount\":25},{\"type\":2,"
                    "\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":3,\"level\":1,\"count\":0,"
                    "\"levelCount\":0},{\"type\":4,\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":5,"
                    "\"level\":1,\"count\":0,\"levelCount\":0},{\"type\":6,\"level\":1,\"count\":0,"
                    "\"levelCount\":0},{\"type\":7,\"level\":1,\"count\":0,\"levelCount\":0}]}");
    ASSERT_TRUE(OpenOnBoard());
    Frames(20);
    const engine::Canvas& canvas = *engine::Canvas::main();
    const auto box = [&](const engine::Component& c) {
        return canvas.CanvasBounds(*c.gameObject().GetComponent<engine::RectTransform>());
    };
    const glm::vec4 gold(1.f, 0.82f, 0.25f, 1.f);

    Tavrin::Gamification& g = *parts_.gamification;
    g.matchStats.ranking = 1;
    g.leagueManager->UnlockNext();
    Tavrin::LeagueCompletePopUp& league = *parts_.screens.leagueComplete;
    league.Show();
    Frames(40);
    Picture pic;
    EXPECT_LE(ShootBothWays("league-complete", pic), 30);
    EXPECT_GT(ShareOf(pic, box(*league.medalImage), gold), 0.1f) << "the gold medal";

    ASSERT_TRUE(engine::PointerScript::TapObject("CloseBtn"));
    Frames(30);
    Tavrin::AchievementCompletePopUp& achievement = *parts_.screens.achievementComplete;
    ASSERT_TRUE(achievement.isShown()) << "the chain follows League complete";
    EXPECT_LE(ShootBothWays("achievement-complete", pic), 30);
    ASSERT_TRUE(engine::PointerScript::TapObject("ClaimBtn"));
    Frames(8);
    EXPECT_LE(ShootBothWays("achievement-card-flying", pic), 30);
    for (int i = 0; i < 300 && achievement.isShown(); ++i) Frames(1);
    ASSERT_FALSE(achievement.isShown());

    Tavrin::AwardChest& chest = *parts_.screens.awardChest;
    chest.Show();
    ASSERT_TRUE(chest.isShown());
    Frames(10);
    EXPECT_LE(ShootBothWays("chest-reveal", pic), 30);
    ASSERT_FALSE(chest.activeCards.empty());
    const Tavrin::AwardCard& first = *chest.activeCards.front();
    EXPECT_GT(ShareOf(pic, box(first), glm::vec4(0.36f, 0.48f, 0.88f, 1.f)), 0.1f) << "the card's blue face";
    Frames(30);
    EXPECT_LE(ShootBothWays("chest-flight", pic), 30);
    for (int i = 0; i < 300 && chest.isShown(); ++i) Frames(1);
    EXPECT_FALSE(chest.isShown()) << "every card landed";
}

// The first merge into a creature the player never had opens its reveal over the board: the title, the
// creature's picture (its model drawn) grown in, its name and level; the board's cards still take a drag
// beneath it, a merge into a level already had opens none, and the reveal goes by itself.
TEST_F(GameWindow, TheFirstMergeIntoANewCreatureRevealsItsNameModelAndLevel) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt("MatchCount", 3);
    store.SetInt("PlayerStartLevel", 5);
    store.SetInt("MergeTutorial", 2);
    store.SetString("Formation", "5,5,2,2,0");
    ASSERT_TRUE(OpenOnBoard());
    Frames(40);
    Tavrin::CharacterCardPopUp& reveal = *parts_.screens.characterCard;
    const auto slotAt = [&](int index) {
        return engine::Canvas::main()
            ->CanvasBounds(
                *parts_.mergeManager->activeSlots[index]->gameObject().GetComponent<engine::RectTransform>())
            .center();
    };
    engine::PointerScript::Drag(slotAt(1), slotAt(0));
    // A second into the reveal by game time, not by frames: a busy machine draws fewer, longer frames, and
    // forty of them can reach the fade.
    double shownAt = -1.0;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        if (shownAt < 0.0 && reveal.isShown() && reveal.isReveal()) shownAt = engine::Time::timeAsDouble;
        if (shownAt >= 0.0 && engine::Time::timeAsDouble - shownAt >= 1.0) break;
    }
    ASSERT_TRUE(reveal.isShown() && reveal.isReveal());
    EXPECT_EQ(Tavrin::Gamification::Instance->playerStartLevel(), 6);
    Picture pic;
    ShootBothWays("reveal", pic);
    const engine::Canvas& canvas = *engine::Canvas::main();
    const engine::UiRect picture = canvas.CanvasBounds(*reveal.characterCardImage->rectTransform());
    EXPECT_GT(ShareOf(pic, picture, Tavrin::ModelLibrary::Instance().Level(6)->bodyColor), 0.08f)
        << "the new creature's picture";
    EXPECT_EQ(reveal.titleTxt->text(), "新角色！");
    EXPECT_EQ(reveal.characterCardLevelTxt->text(), "等级 6");
    EXPECT_EQ(reveal.characterCardNameTxt->text(), Tavrin::Gamification::Instance->GetCharacterName(6));

    // Beneath the reveal the board plays on; a level the player has had reveals nothing.
    engine::PointerScript::Drag(slotAt(3), slotAt(2));
    Frames(10);
    EXPECT_EQ(parts_.mergeManager->activeSlots[2]->level(), 3) << "the drag reached the board";
    Frames(static_cast<int>(Tavrin::CharacterCardPopUp::kRevealSeconds * 60.f));
    EXPECT_FALSE(reveal.isShown()) << "the reveal goes by itself";
    ShootBothWays("reveal-gone", pic);
}

}  // namespace
