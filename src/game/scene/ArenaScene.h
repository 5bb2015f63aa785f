#pragma once

#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"
#include "game/frame/BonusType.h"
#include "game/state/CollectibleType.h"

namespace Tavrin {

class Engine;

class BattleRoyale;
class Bonus;
class CameraFollow;
class CharacterManager;
class Collectible;
class CollectibleManager;
class Enemy;
class FloatingJoystick;
class GridCellDetector;
class Player;

/// The arena's part of the game scene, as built.
struct ArenaParts {
    engine::ObjectRef<Player> player;
    engine::ObjectRef<CharacterManager> characterManager;
    engine::ObjectRef<CollectibleManager> collectibleManager;
    engine::ObjectRef<BattleRoyale> battleRoyale;
    engine::ObjectRef<FloatingJoystick> joystick;
    engine::ObjectRef<CameraFollow> cameraFollow;
    engine::ObjectRef<GridCellDetector> detector;
    engine::ObjectRef<engine::GameObject> environment;
    engine::ObjectRef<engine::GameObject> camera;
};

/// Builds the arena into a scene that already holds the bus and the central game state, and makes the copies
/// of its templates: characters, level models, creatures, pieces, bonuses, effects and environments.
class ArenaScene {
  public:
    /// Names the arena's layers and sets which of them touch.
    static void SetUpLayers();
    static ArenaParts Build(engine::Scene& scene);
    /// The game driver over the arena, with the templates of the first environmentCount environments.
    static Engine& AddDriver(engine::Scene& scene, const ArenaParts& arena, int environmentCount);

    /// Environment `index`: the ground with its "GroundMainCollider" child and the obstacles of its layout.
    static engine::GameObject& MakeEnvironment(engine::Scene& scene, int index);
    static Enemy& MakeEnemy(engine::Scene& scene);
    static engine::GameObject& MakeCharacterModel(engine::Scene& scene, int level, const std::string& name);
    static Collectible& MakeCollectible(engine::Scene& scene);
    static engine::GameObject& MakeCollectibleBody(engine::Scene& scene, CollectibleType type,
                                                   const std::string& name);
    static engine::GameObject& MakeCharacterPiece(engine::Scene& scene);
    static Bonus& MakeBonus(engine::Scene& scene, BonusType type);
    static engine::GameObject& MakeGridCell(engine::Scene& scene);
    static engine::GameObject& MakeEffect(engine::Scene& scene, const std::string& name);

    /// Half the side of the user's surroundings box.
    static constexpr float kDetectorHalfSize = 12.f;
    /// Half the side of the volume that parks enemies running out of view.
    static constexpr float kRenderHalfSize = 40.f;
    /// The layer of the ground, which only character pieces touch.
    static constexpr int kGroundLayer = 10;
};

}  // namespace Tavrin
