#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/CharacterState.h"
#include "game/frame/EventManager.h"
#include "game/state/EnemyBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tavrin {

class Enemy;
class Player;

/// Owns the arena's population: spawns enemies on a behaviour cycle with fair or hard levels, culls far ones,
/// counts down the fake participants, drops character pieces, ranks the user and pools every model and enemy.
class CharacterManager : public engine::Component {
  public:
    static inline CharacterManager* Instance = nullptr;
    /// Failure value of CheckSpawnPos.
    static constexpr glm::vec3 kNoSpawn{0.f, -1.f, 0.f};

    using EnemyFactory = std::function<Enemy&(engine::Scene&)>;
    using ObjectFactory = std::function<engine::GameObject&(engine::Scene&)>;
    using ModelFactory =
        std::function<engine::GameObject&(engine::Scene&, int level, const std::string& name)>;

    engine::ObjectRef<Player> player;
    engine::ObjectRef<engine::Transform> enemyContainer;
    /// The screen controller's power bars, wired by the scene: made at spawn, returned at removal, moved
    /// after every frame.
    std::function<void(Enemy&)> powerBarCreated;
    std::function<void(Enemy&)> powerBarPooled;
    std::function<void(const std::vector<engine::ObjectRef<Enemy>>&)> powerBarsMoved;
    EnemyFactory enemyTemplate;
    ObjectFactory characterPieceTemplate;
    ModelFactory modelTemplate;
    std::vector<engine::ObjectRef<Enemy>> enemies;
    float nextSpawnTime = 0.f;
    float nextFakeRemoveTime = 0.f;
    std::vector<engine::ObjectRef<Enemy>> enemyPool;
    std::map<int, std::vector<engine::GameObject*>> characterPool;
    /// Live pieces with their points, in the order they were dropped (a list, so that every walk over it is
    /// the same on every run).
    std::vector<std::pair<engine::GameObject*, int>> characterPiecePoints;
    std::vector<engine::ObjectRef<engine::GameObject>> characterPiecePool;
    std::vector<EnemyBehaviour> behaviours;
    std::vector<int> enemySpawnLevels;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void PrepareForMatch();
    void PrepareEndingMatch(GameEventType reason);
    void PrepareForRestart();
    engine::GameObject* GetCharacterForValue(CharacterSide side, int level);
    void PoolCharacter(int level, engine::GameObject* model);
    void CreateCharacterPiece(int level, const glm::vec3& pos);
    int RemoveCharacterPiece(engine::GameObject& piece);
    void RemoveEnemy(Enemy& enemy);
    glm::vec3 GetBonusSpawnPosition();
    void CalculatePlayerRanking();
    void SpawnEnemy();
    glm::vec3 CheckSpawnPos(glm::vec3 p);
    Enemy& CreateEnemy(int level, int collected, const glm::vec3& pos, const glm::vec3& target,
                       EnemyBehaviour behaviour);

    /// How many enemies were spawned and culled since the manager was made; the bot and the tests read them.
    int spawnedCount = 0;
    int culledCount = 0;

  private:
    bool planned() const;
    void CullFarEnemies();
    std::vector<Enemy*> cullScratch_;
    std::vector<engine::GameObject*> pieceScratch_;
};

}  // namespace Tavrin
