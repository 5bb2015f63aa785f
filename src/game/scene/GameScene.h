#pragma once

#include "engine/core/Scene.h"
#include "game/scene/ArenaScene.h"
#include "game/ui/hud/HudBuilder.h"
#include "game/ui/screens/ScreensBuilder.h"

namespace engine {
class Canvas;
}

namespace Tavrin {

class AdController;
class AnimationController;
class EarningsController;
class Engine;
class EventManager;
class Gamification;
class MergeManager;
class PopUp;
class SoundManager;

/// The game scene as built.
struct GameSceneParts {
    EventManager* eventManager = nullptr;
    Gamification* gamification = nullptr;
    AdController* adController = nullptr;
    Engine* driver = nullptr;
    SoundManager* soundManager = nullptr;
    AnimationController* animationController = nullptr;
    ArenaParts arena;
    engine::Canvas* canvas = nullptr;
    /// The Start and End pop-ups and the currency header.
    PopUp* levelStart = nullptr;
    PopUp* levelEnd = nullptr;
    EarningsController* earnings = nullptr;
    /// The merge board between matches.
    MergeManager* mergeManager = nullptr;
    /// The in-match HUD and its listeners.
    HudParts hud;
    /// The screens and pop-ups between matches.
    ScreenParts screens;
};

/// Builds the whole game scene: the bus first (creating it replaces every channel), then the central game
/// state (which loads the settings flags and the profile), then the arena and the driver.
class GameScene {
  public:
    /// Arena environments, one template each: as many as there are authored looks (assets/environments).
    static constexpr int kEnvironmentCount = 5;
    /// Vertical, degrees: the whole ring start radius in view on the 9:16 screen.
    static constexpr float kCameraFieldOfView = 60.0f;

    static GameSceneParts Build(engine::Scene& scene);
    /// What only the window draws: the main camera's lens. Call after Build, with the model views installed.
    static void AddWindowViews(const GameSceneParts& parts);
};

}  // namespace Tavrin
