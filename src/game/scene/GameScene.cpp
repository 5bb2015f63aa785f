#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "game/frame/Engine.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaScene.h"
#include "game/state/Gamification.h"

namespace Tavrin {

GameSceneParts GameScene::Build(engine::Scene& scene) {
    GameSceneParts parts;
    engine::Scene::Batch batch(scene);
    // Creation order is Awake order: the bus, then the state, then everything that listens.
    parts.eventManager = &scene.CreateObject("EventManager").AddComponent<EventManager>();
    parts.gamification = &scene.CreateObject("Gamification").AddComponent<Gamification>();

    ArenaScene::SetUpLayers();
    const ArenaParts arena = ArenaScene::Build(scene);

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
    return parts;
}

}  // namespace Tavrin
