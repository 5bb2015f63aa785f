#pragma once

#include "engine/core/ObjectRef.h"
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
    engine::ObjectRef<EventManager> eventManager;
    engine::ObjectRef<Gamification> gamification;
    engine::ObjectRef<AdController> adController;
    engine::ObjectRef<Engine> driver;
    engine::ObjectRef<SoundManager> soundManager;
    engine::ObjectRef<AnimationController> animationController;
    ArenaParts arena;
    engine::ObjectRef<engine::Canvas> canvas;
    /// The Start and End pop-ups and the currency header.
    engine::ObjectRef<PopUp> levelStart;
    engine::ObjectRef<PopUp> levelEnd;
    engine::ObjectRef<EarningsController> earnings;
    /// The merge board between matches.
    engine::ObjectRef<MergeManager> mergeManager;
    /// The in-match HUD and its listeners.
    HudParts hud;
    /// The screens and pop-ups between matches.
    ScreenParts screens;
};

/// Builds the whole game scene: the bus first (creating it replaces every channel), then the central game
/// state (which loads the settings flags and the profile), then the arena and the driver.
class GameScene {
  public:
    /// Vertical, degrees: the whole ring start radius in view on the 9:16 screen.
    static constexpr float kCameraFieldOfView = 60.0f;

    static GameSceneParts Build(engine::Scene& scene);
    /// What only the window draws: the main camera's lens. Call after Build, with the model views installed.
    static void AddWindowViews(const GameSceneParts& parts);
};

}  // namespace Tavrin
