#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/BonusType.h"
#include "game/state/CollectibleType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tavrin {

class Bonus;
class Collectible;
class GridCell;

/// Fills the arena with collectibles at each match, keeps them in step with the ring, tops them up near the
/// centre late in the match, runs the bonus plan and recycles every object it uses.
class CollectibleManager : public engine::Component {
  public:
    using ObjectFactory = std::function<engine::GameObject&(engine::Scene&)>;
    using CollectibleFactory = std::function<Collectible&(engine::Scene&)>;
    using BonusFactory = std::function<Bonus&(engine::Scene&, BonusType)>;
    using BodyFactory =
        std::function<engine::GameObject&(engine::Scene&, CollectibleType, const std::string&)>;

    const float marginRate = 0.2f;
    const float cellRadius = 5.f;
    const float emptyRate = 0.25f;
    const float sectorWidth = 10.f;
    const float collectibleRadius = 2.f;

    ObjectFactory cellTemplate;
    CollectibleFactory collectibleTemplate;
    ObjectFactory eliminateFxTemplate;
    BodyFactory bodyTemplate;
    engine::ObjectRef<engine::Transform> collectibleContainer;
    engine::ObjectRef<engine::Transform> collectiblePoolContainer;
    engine::ObjectRef<engine::Transform> bodyPoolContainer;
    int currentSector = 0;
    float cellWidth = 10.f;
    float previousRadius = -1.f;
    std::vector<GridCell*> cells;
    std::vector<std::vector<glm::vec3>*> positions;
    std::vector<Collectible*> staticCollectibles;
    std::vector<Collectible*> movingCollectibles;
    std::vector<Collectible*> garbage;
    std::vector<engine::GameObject*> eliminateFxPool;
    std::vector<Collectible*> collectiblePool;
    std::map<CollectibleType, std::vector<engine::GameObject*>> bodyPool;
    std::map<int, std::vector<Collectible*>> sectors;
    bool isReady = false;
    bool buildCells = true;
    int count = 0;
    uint32_t positionAvailabilityMask = 0;
    std::vector<glm::vec3> extraSpawnPositions;

    BonusFactory bonusTemplates;
    std::map<BonusType, std::vector<Bonus*>> bonusPool;
    std::vector<Bonus*> activeBonuses;
    std::vector<BonusType> bonusBox;
    bool canSpawnBonus = false;
    float bonusSpawnFreq = 0.f;
    float nextBonusSpawnTime = 0.f;

    /// The usable radius of the current league.
    float radius() const;
    float usableRadius() const { return radius() * (1.f - marginRate); }
    int remainingCount() const {
        return static_cast<int>(staticCollectibles.size() + movingCollectibles.size());
    }
    int BandOf(const glm::vec3& p) const;

    /// The 24 spawn points of a cell, relative to its centre, triangle by triangle.
    static std::vector<glm::vec3> CellPattern(float cellRadius);
    /// Cell centres of the grid that covers a disc of this radius.
    static std::vector<glm::vec3> CellCentres(float radius, float cellRadius);

    void Start() override;
    void Update() override;

    void Build(float r);
    void Resize(float r);
    engine::Routine PrepareForMatch();
    void PrepareForRestart();
    void SpawnCollectibles(int n);
    void SpawnCollectible(const glm::vec3& pos);
    void RegisterAction(Collectible& c);
    void MarkForElimination(Collectible& c);
    engine::GameObject& GetBody(CollectibleType type);
    void PoolBody(CollectibleType type, engine::GameObject& body);

    void PrepareBonuses();
    void SpawnBonus(const glm::vec3& pos);
    void BonusWasCollected();
    void PoolBonus(Bonus& bonus);
    void TryCellEntryBonus(GridCell& cell);

  private:
    bool IsFree(const glm::vec3& p);
    void EnterBand(Collectible& c);
    void LeaveBand(Collectible& c);
    void Recycle(Collectible& c);
    void KillOutsideRing(Collectible& c);
    void ReturnFinishedFx();

    struct ShownFx {
        engine::GameObject* fx;
        float until;
    };
    /// Effects on show, in the order they end (each lasts the same 2 s).
    std::vector<ShownFx> shownFx_;
    std::vector<std::vector<glm::vec3>> working_;
    std::vector<Collectible*> scratch_;
};

}  // namespace Tavrin
