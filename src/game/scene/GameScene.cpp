#include "game/scene/GameScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Engine.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaScene.h"
#include "game/services/AdController.h"
#include "game/services/NotificationController.h"
#include "game/state/Gamification.h"
#include "game/ui/AnimationController.h"
#include "game/ui/EndPanel.h"
#include "game/ui/FloatingJoystickView.h"
#include "game/ui/PopUp.h"
#include "game/ui/SoundManager.h"
#include "game/ui/StartPopUp.h"

namespace Tavrin {

GameSceneParts GameScene::Build(engine::Scene& scene) {
    GameSceneParts parts;
    engine::Scene::Batch batch(scene);
    // Creation order is Awake order: the bus, then the state, then everything that listens.
    parts.eventManager = &scene.CreateObject("EventManager").AddComponent<EventManager>();
    parts.gamification = &scene.CreateObject("Gamification").AddComponent<Gamification>();
    parts.adController = &scene.CreateObject("AdController").AddComponent<AdController>();
    parts.gamification->notificationController =
        &scene.CreateObject("NotificationController").AddComponent<NotificationController>();

    ArenaScene::SetUpLayers();
    parts.arena = ArenaScene::Build(scene);
    const ArenaParts& arena = parts.arena;

    engine::GameObject& sound = scene.CreateObject("SoundManager");
    sound.AddComponent<engine::AudioSource>();
    parts.soundManager = &sound.AddComponent<SoundManager>();
    parts.soundManager->sounds = SoundManager::DefaultSounds();
    parts.animationController =
        &scene.CreateObject("AnimationController").AddComponent<AnimationController>();

    engine::GameObject& root = scene.CreateObject("Engine");
    Engine& driver = root.AddComponent<Engine>();
    driver.collectibleManager = arena.collectibleManager;
    driver.battleRoyale = arena.battleRoyale;
    driver.player = arena.player;
    driver.environment = arena.environment;
    for (int i = 0; i < kEnvironmentCount; ++i)
        driver.environmentTemplates.push_back(
            [i](engine::Scene& s) -> engine::GameObject* { return &ArenaScene::MakeEnvironment(s, i); });
    parts.driver = &driver;

    // The interface: the thumb zone at the bottom, the screens above it.
    engine::RectTransform& canvas = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
    parts.canvas = &canvas.gameObject().AddComponent<engine::Canvas>();
    if (arena.joystick) FloatingJoystickView::Build(scene, &canvas.transform(), *arena.joystick);
    PopUp& levelStart = StartPopUp::Build(scene, &canvas.transform());
    parts.levelStart = &levelStart;
    parts.levelEnd = &EndPanel::Build(scene, &canvas.transform());
    driver.showLevelStart = [&levelStart] {
        if (!levelStart.isShown()) levelStart.Show();
    };
    // Until the merge board exists, a user who has played starts the next match from the end panel.
    EndPanel& levelEnd = *parts.levelEnd;
    driver.showMergeBoard = [&levelEnd] { levelEnd.ShowBetweenMatches(); };
    return parts;
}

void GameScene::AddWindowViews(const GameSceneParts& parts) {
    if (!parts.arena.camera) return;
    engine::Camera& camera = parts.arena.camera->AddComponent<engine::Camera>();
    camera.fieldOfView = kCameraFieldOfView;
}

}  // namespace Tavrin
