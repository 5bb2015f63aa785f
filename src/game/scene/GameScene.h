#pragma once

#include "engine/core/Scene.h"

namespace Tavrin {

class Engine;
class EventManager;
class Gamification;

/// The game scene as built.
struct GameSceneParts {
    EventManager* eventManager = nullptr;
    Gamification* gamification = nullptr;
    Engine* driver = nullptr;
};

/// Builds the whole game scene: the bus first (creating it replaces every channel), then the central game
/// state (which loads the settings flags and the profile), then the arena and the driver.
class GameScene {
  public:
    /// Arena environments the shop offers, one template each.
    static constexpr int kEnvironmentCount = 4;

    static GameSceneParts Build(engine::Scene& scene);
};

}  // namespace Tavrin
