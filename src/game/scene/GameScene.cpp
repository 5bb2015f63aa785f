/*
 * Assembles the playable scene and connects its pieces. Objects are created in a fixed order:
 * event bus, game state, arena, driver, then the canvas with its HUD, merge board, pop-ups and
 * overlays. The driver, the characters, the player and the board know nothing of the interface
 * classes behind them; they call std::function hooks that are filled in here with lambdas into the
 * interface. A second, smaller step sets the lens of the main camera for runs that have a window.
 */
#include "game/scene/GameScene.h"
#include "game/frame/GameLayers.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaScene.h"
#include "game/scene/Engine.h"
#include "game/services/AdController.h"
#include "game/services/NotificationController.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/board/AwardChest.h"
#include "game/ui/board/GameMenuBuilder.h"
#include "game/ui/board/MergeBoardBuilder.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/hud/FloatingJoystickView.h"
#include "game/ui/hud/HudBuilder.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/kit/AnimationController.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/EarningsController.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/kit/ScreenKeys.h"
#include "game/ui/kit/SoundManager.h"
#include "game/ui/popups/AdOverlay.h"
#include "game/ui/popups/CharacterCardPopUp.h"
#include "game/ui/popups/EndPopUp.h"
#include "game/ui/popups/NotificationToast.h"
#include "game/ui/popups/PopUp.h"
#include "game/ui/popups/RatingDialog.h"
#include "game/ui/popups/StartPopUp.h"
#include "game/ui/screens/ScreensBuilder.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

// Works in one pass, with each builder taking what earlier ones made, so moving a call means
// checking both its arguments and its place on the canvas. Optional parts of the arena (joystick,
// camera, character manager, player) are tested for null, and their wiring is skipped when they
// are absent.
GameSceneParts GameScene::Build(engine::Scene& scene) {
    GameSceneParts parts;
    // A local that lives until the return, so everything created below falls within this one
    // batch.
    engine::Scene::Batch batch(scene);
    LocalText::Install();
    // Creation order is Awake order: the bus, then the state, then everything that listens.
    parts.eventManager = &scene.CreateObject("EventManager").AddComponent<EventManager>();
    // The HUD is made in two steps: its listeners here, ahead of the game state so that they exist
    // when it wakes, and its widgets in HudBuilder::Build once there is a canvas to hold them.
    // Both steps share parts.hud.
    parts.hud = HudBuilder::CreateListeners(scene);
    parts.gamification = &scene.CreateObject("Gamification").AddComponent<Gamification>();
    parts.adController = &scene.CreateObject("AdController").AddComponent<AdController>();
    parts.gamification->notificationController =
        &scene.CreateObject("NotificationController").AddComponent<NotificationController>();

    parts.arena = ArenaScene::Build(scene);
    const ArenaParts& arena = parts.arena;

    engine::GameObject& sound = scene.CreateObject("SoundManager");
    sound.AddComponent<engine::AudioSource>();
    parts.soundManager = &sound.AddComponent<SoundManager>();
    parts.soundManager->sounds = SoundManager::DefaultSounds();
    parts.animationController =
        &scene.CreateObject("AnimationController").AddComponent<AnimationController>();

    Engine& driver = ArenaScene::AddDriver(scene, arena, Gamification::kEnvironmentCount);
    parts.driver = &driver;

    // The interface: the thumb zone at the bottom, the screens above it.
    engine::RectTransform& canvas = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
    parts.canvas = &canvas.gameObject().AddComponent<engine::Canvas>();
    if (arena.joystick) FloatingJoystickView::Build(scene, &canvas.transform(), *arena.joystick);
    // The camera is there headless too: the HUD places bars and labels through its viewport.
    engine::Camera* camera = nullptr;
    // Without an arena camera the pointer stays null, and the HUD and the board are both handed
    // that null.
    if (arena.camera) {
        camera = &arena.camera->AddComponent<engine::Camera>();
        camera->fieldOfView = kCameraFieldOfView;
        // The character on the merge board's stand is only for the board's own camera.
        camera->cullingMask &= ~(1u << GameLayers::MergeUI);
    }
    std::vector<glm::vec4> grounds, backdrops;
    for (int i = 0; i < Gamification::kEnvironmentCount; ++i) {
        // An environment without a look still gets fallback colours, so both lists keep one entry
        // per environment and index i means the same environment in each.
        const EnvironmentLook* look = ModelLibrary::Instance().Environment(i);
        grounds.push_back(look ? look->ground : glm::vec4(0.55f, 0.8f, 0.45f, 1.f));
        backdrops.push_back(look ? look->overlay : glm::vec4(0.25f, 0.4f, 0.55f, 1.f));
    }
    HudBuilder::Build(scene, &canvas.transform(), parts.hud, std::move(grounds), std::move(backdrops));
    UIController& ui = *parts.hud.controller;
    ui.mainCamera = camera;
    if (arena.joystick) ui.floatingJoystick = &arena.joystick->gameObject();
    // Reads the driver's environment at each call, so the map follows a change of environment
    // instead of keeping the one present now. The lambdas here capture references to scene
    // objects, which stay valid after Build returns; a local pointer such as camera must be
    // captured by value instead.
    parts.hud.miniMap->currentEnvironment = [&driver]() -> const engine::GameObject* {
        return driver.environment;
    };
    if (CharacterManager* characters = arena.characterManager) {
        characters->powerBarCreated = [&ui](Enemy& e) { ui.CreatePowerBar(e); };
        characters->powerBarPooled = [&ui](Enemy& e) { ui.PoolPowerBar(e); };
        characters->powerBarsMoved = [&ui](const std::vector<engine::ObjectRef<Enemy>>& enemies) {
            ui.UpdatePowerBarPositions(enemies);
        };
    }
    driver.showAlertBox = [&ui](const std::string& message) { ui.ShowAlertBox(message); };
    driver.hideAlertBox = [&ui] { ui.HideAlertBox(); };

    // One slot view for every slot that any of the settings records allows.
    int slotCount = 0;
    // Takes the largest limit: records allowing 6, 9 and 8 slots give 9 views.
    for (const GameSettings& record : SettingsLibrary::Current().gameSettingsLib)
        slotCount = std::max(slotCount, record.maxSlotCount);
    MergeManager& board = MergeBoardBuilder::Build(
        scene, &canvas.transform(), slotCount, [](engine::Scene& s, int level) -> engine::GameObject& {
            return ArenaScene::MakeCharacterModel(s, level, "MergeCharacter");
        });
    board.uiController = &ui;
    board.mainCamera = camera;
    // The board gets the object around the count text, not the text alone, so the text must have a
    // parent.
    if (ui.participantCountTxt)
        board.participantCount = &ui.participantCountTxt->transform().parent()->gameObject();
    ui.mergeManager = &board;
    parts.mergeManager = &board;
    GameMenuBuilder::Build(scene, &canvas.transform(), ui);
    driver.showMergeBoard = [&board] { board.Show(); };
    driver.refreshEnvironmentShop = [&ui] {
        ui.RefreshHandler(UIRefreshType::Environments);
        ui.RefreshEnvironmentBadge();
    };

    PopUp& levelStart = StartPopUp::Build(scene, &canvas.transform());
    parts.levelStart = &levelStart;
    // The pop-ups, then the header over them, then the flying coins over everything but the alerts.
    engine::RectTransform& popUps =
        engine::Widgets::CreateRect(scene, "PopUps", &canvas.transform(), engine::RectDef::Stretch());
    // Three full-size sibling layers fix what covers what. Content added later stays in its layer:
    // the screens built further down go into PopUps and still lie under the header.
    engine::RectTransform& header =
        engine::Widgets::CreateRect(scene, "Header", &canvas.transform(), engine::RectDef::Stretch());
    engine::RectTransform& coins = engine::Widgets::CreateRect(
        scene, "EarningCollectors", &canvas.transform(), engine::RectDef::Stretch());
    // Comes before the end pop-up, the gem collectors and the screens, which all take the earnings
    // controller.
    parts.earnings = &EarningsController::Build(scene, &header.transform());
    ui.earningsController = parts.earnings;
    PopUp& levelEnd = EndPopUp::Build(scene, &popUps.transform(), &coins.transform(), *parts.earnings);
    parts.levelEnd = &levelEnd;
    ui.levelEnd = &levelEnd;
    driver.awardPlayer = [&levelEnd](RewardVideoType video) { levelEnd.ShallAwardPlayer(video); };
    // The gems of a merge fly from the slot into the header; the board stays in hand meanwhile.
    EarningCollector& mergeGems = EarningCollector::Build(scene, &coins.transform(), "MergeGemCollector",
                                                          Currency::Gem, parts.earnings);
    mergeGems.disableTapBlocker = true;
    board.earningCollector = &mergeGems;
    if (Player* player = arena.player) {
        // Gems for an elimination fly from the user's character; the joystick stays free while they do.
        EarningCollector& gems = EarningCollector::Build(scene, &coins.transform(), "ArenaGemCollector",
                                                         Currency::Gem, parts.earnings);
        gems.disableTapBlocker = true;
        engine::Transform& canvasSpace = canvas.transform();
        // The player's world position becomes a canvas point, and TransformPoint carries that from
        // the canvas's local space into the space the collector starts from. The position is read
        // when the gems are earned, so they leave from where the player stands at that moment.
        player->earningCollector = [&gems, &ui, &canvasSpace, player](int64_t earning) {
            const glm::vec2 at = ui.Convert3DPosition(player->transform().position());
            gems.Collect(earning, canvasSpace.TransformPoint({at.x, at.y, 0.f}));
        };
    }
    // The screens between matches open over the board and under the header.
    parts.screens = ScreensBuilder::Build(scene, &popUps.transform(), &board.transform(), &coins.transform(),
                                          parts.earnings, ui, parts.hud.miniMap, driver.environmentTemplates);
    // The chest and the card are local pointers, hence captured by value. If a screen was not
    // built, its hook is left unset.
    if (AwardChest* chest = parts.screens.awardChest) driver.showAwardChest = [chest] { chest->Show(); };
    if (CharacterCardPopUp* card = parts.screens.characterCard)
        board.revealNewCreature = [card](int level) { card->Reveal(level); };
    HudBuilder::BuildOverlays(scene, &canvas.transform(), ui);
    RatingDialog::Build(scene, &canvas.transform());
    NotificationToast::Build(scene, &canvas.transform());
    RefusalNote::Build(scene, &canvas.transform());
    // Last on the canvas: an ad covers every screen.
    AdOverlay::Build(scene, &canvas.transform());
    scene.CreateObject("ScreenKeys").AddComponent<ScreenKeys>();
    // A pop-up already on screen is left alone, so repeated requests do not show it again.
    driver.showLevelStart = [&levelStart] {
        if (!levelStart.isShown()) levelStart.Show();
    };
    return parts;
}

// Does nothing when the arena has no camera object. Otherwise it reuses the camera that Build
// attached and adds one only if none is found, so calling it again does not stack a second camera
// on the object.
void GameScene::AddWindowViews(const GameSceneParts& parts) {
    if (!parts.arena.camera) return;
    engine::Camera* camera = parts.arena.camera->GetComponent<engine::Camera>();
    if (!camera) camera = &parts.arena.camera->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
}

}  // namespace Tavrin
