/*
 * Builds a hexagonal grid of cells, scatters collectibles over their spawn points and keeps both
 * them and the bonuses supplied during a match. Start must run first, because it computes the
 * count, the ray mask and the list of usable points that PrepareForMatch draws from. Creatures
 * report state changes through RegisterAction, which keeps the static, moving and band lists
 * apart. A dead creature waits in garbage until Update or PrepareForRestart recycles it into the
 * pool, from which SpawnCollectible takes it again.
 */
#include "game/arena/CollectibleManager.h"
#include "game/frame/GameLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/GridCell.h"
#include "game/frame/Config.h"
#include "game/frame/Extensions.h"
#include "game/frame/GameTags.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Erases the first match only and keeps the order of the rest. The bonus box relies on this, since
// it holds the same type several times.
template <typename T>
void Remove(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

template <typename T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (!Contains(list, value)) list.push_back(value);
}

std::string Numbered(const char* prefix, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%03d", prefix, n);
    return buffer;
}

}  // namespace

float CollectibleManager::radius() const {
    return Gamification::Instance->radius();
}

// Bands are rings around the world origin, numbered outward: at a width of 10, a point 25 away
// falls in band 2.
int CollectibleManager::BandOf(const glm::vec3& p) const {
    return static_cast<int>(std::floor(glm::length(p) / sectorWidth));
}

// Each of the six triangles is split into four smaller ones, and the points are their centres. For
// r = 5, h is 8.66 and k is 0.72, so the base points lie at z = -1.44, z = -2.89 (the middle of
// the big triangle) and, with x = 1.25 and -1.25, z = -3.61.
std::vector<glm::vec3> CollectibleManager::CellPattern(float r) {
    const float h = 2.f * r * std::sqrt(3.f) / 2.f;
    const float k = r / (4.f * std::sqrt(3.f));
    // The triangle that points toward -z; the other five are it turned by 60 degree steps.
    const glm::vec3 base[4] = {{0.f, 0.f, k - h / 4.f},
                               {0.f, 0.f, -h / 4.f - k},
                               {r / 4.f, 0.f, k - h / 2.f},
                               {-r / 4.f, 0.f, k - h / 2.f}};
    std::vector<glm::vec3> points;
    points.reserve(24);
    for (int t = 0; t < 6; ++t) {
        const float a = glm::radians(60.f * static_cast<float>(t));
        const float c = engine::Math::Cos(a), s = engine::Math::Sin(a);
        for (const glm::vec3& p : base) points.emplace_back(p.x * c + p.z * s, 0.f, -p.x * s + p.z * c);
    }
    return points;
}

// Lays out two interleaved lattices; the second (k = 1) is shifted by half a step on both axes,
// which makes the hexagons interlock. For radius 50 and cell radius 5, nc is 8 and nr is 13,
// giving 208 centres from (-50, 0, 50) onward. The result fills a rectangle, so Resize has to
// switch off the cells beyond the disc.
std::vector<glm::vec3> CollectibleManager::CellCentres(float radius, float cellRadius) {
    const float width = 2.f * cellRadius;
    const float h = width * std::sqrt(3.f) / 2.f;
    const int nc = static_cast<int>(std::ceil(radius / (1.5f * width) * 2.f)) + 1;
    const int nr = static_cast<int>(std::ceil(radius / h)) * 2 + 1;
    const glm::vec3 o(-radius, 0.f, radius);
    std::vector<glm::vec3> centres;
    centres.reserve(static_cast<size_t>(nc * nr * 2));
    for (int c = 0; c < nc; ++c)
        for (int r = 0; r < nr; ++r)
            for (int k = 0; k < 2; ++k)
                centres.emplace_back(
                    o.x + 1.5f * width * static_cast<float>(c) + (k == 1 ? 0.75f * width : 0.f), 0.f,
                    o.z - h * static_cast<float>(r) - (k == 1 ? h / 2.f : 0.f));
    return centres;
}

void CollectibleManager::Start() {
    positionAvailabilityMask = engine::LayerMask::ForLayer(GameLayers::Character) |
                               engine::LayerMask::ForLayer(GameLayers::Environment);
    for (GridCell* cell : cells) cell->manager = this;
    const float usable = usableRadius();
    const float fill = Gamification::Instance->gameSettings().collectibleFillRate;
    // Pi cancels out, leaving the ratio of the squared radii times the fill rate. A league radius
    // of 50 gives a usable 40, so 1600 / 4 = 400 creatures at a fill rate of 1.
    count = static_cast<int>(std::nearbyint(usable * usable * 3.1415927f /
                                            (collectibleRadius * collectibleRadius * 3.1415927f) * fill));
    if (buildCells) Build(radius());
    Resize(usable);
    isReady = true;
}

void CollectibleManager::Build(float r) {
    cellWidth = 2.f * cellRadius;
    const std::vector<glm::vec3> pattern = CellPattern(cellRadius);
    for (const glm::vec3& centre : CellCentres(r, cellRadius)) {
        engine::GameObject& object = cellTemplate(scene());
        object.name = Numbered("GridCell-", static_cast<int>(cells.size()));
        object.transform().SetParent(&transform(), false);
        object.transform().SetLocalPosition(centre);
        GridCell* cell = object.GetComponent<GridCell>();
        cell->manager = this;
        cell->locations.clear();
        // These points are later used as world positions, although the centre is local to the
        // manager. The two agree only while the manager sits at the origin, unrotated and
        // unscaled.
        for (const glm::vec3& p : pattern) cell->locations.push_back(centre + p);
        cells.push_back(cell);
    }
}

// Selects cells by their centre, so a cell at the rim may reach past r. The positions list points
// into the cells' own location vectors and therefore must not outlive the cells. Calling again
// with the same radius does nothing, even if cells were added since.
void CollectibleManager::Resize(float r) {
    if (r == previousRadius) return;
    previousRadius = r;
    positions.clear();
    for (GridCell* cell : cells) {
        const glm::vec3 c = cell->transform().position();
        const bool inside = glm::length(glm::vec3(c.x, 0.f, c.z)) < r;
        cell->gameObject().SetActive(inside);
        if (inside) positions.push_back(&cell->locations);
    }
}

engine::Routine CollectibleManager::PrepareForMatch() {
    co_await engine::Wait(0.2f);
    SpawnCollectibles(count);
    PrepareBonuses();
}

bool CollectibleManager::IsFree(const glm::vec3& p) {
    return !engine::PhysicsWorld::Of(scene()).Raycast(
        p + glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f, -1.f, 0.f), 20.f, positionAvailabilityMask);
}

// Works on a copy of the point lists, so used points are back for the next match. With 40 cells
// and an emptyRate of 0.25, 10 random cells are left bare. A blocked point stays in its list and
// may be drawn again; each try, even on an exhausted list, costs one unit of the budget.
void CollectibleManager::SpawnCollectibles(int n) {
    working_.clear();
    for (const auto* list : positions) working_.push_back(*list);
    const int drop = static_cast<int>(std::nearbyint(emptyRate * static_cast<float>(working_.size())));
    for (int i = 0; i < drop && !working_.empty(); ++i)
        working_.erase(working_.begin() + engine::Random::Range(0, static_cast<int>(working_.size())));
    // Every point is drawn at most a few times over; a field with too few free points stops instead of
    // hanging.
    long budget = 0;
    for (const auto& list : working_) budget += static_cast<long>(list.size());
    budget *= 8;
    while (n > 0 && budget-- > 0 && !working_.empty()) {
        auto& list =
            working_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(working_.size())))];
        if (list.empty()) continue;
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        const glm::vec3 point = list[static_cast<size_t>(index)];
        if (!IsFree(point)) continue;
        list.erase(list.begin() + index);
        SpawnCollectible(point);
        --n;
    }
    if (n > 0)
        engine::Log::Warning("The field has too few free spawn points: ", n, " collectibles not placed");
}

void CollectibleManager::SpawnCollectible(const glm::vec3& pos) {
    Collectible* c = nullptr;
    if (!collectiblePool.empty()) {
        c = collectiblePool.front();
        collectiblePool.erase(collectiblePool.begin());
        c->sector = -1;
    } else {
        c = &collectibleTemplate(scene());
        c->manager = this;
        c->gameObject().layer = 9;
        c->gameObject().tag = GameTags::Collectible;
        c->gameObject().name = Numbered("Collectible-", static_cast<int>(staticCollectibles.size()));
    }
    c->type = CollectibleType::Chicken;
    c->transform().SetParent(collectibleContainer, false);
    // Draws in a fixed order: compilers order the arguments of one call differently.
    const float dz = engine::Random::Range(-0.5f, 0.5f);
    const float dx = engine::Random::Range(-0.5f, 0.5f);
    c->transform().SetPosition(pos + glm::vec3(dx, 0.f, dz));
    // The position must be set by now, as both branches look up the cell from it. A new creature,
    // or one pooled by a restart, is already Idle, so SetState would return early and the cell is
    // checked directly. One that died goes through SetState, which also registers it.
    if (c->state() == CharacterState::Idle) {
        c->CheckGridCell();
    } else {
        c->SetState(CharacterState::Idle);
    }
    AddOnce(staticCollectibles, c);
    EnterBand(*c);
}

// Idempotent: a creature back from the pool is entered by its return to Idle and again by its spawn.
void CollectibleManager::EnterBand(Collectible& c) {
    LeaveBand(c);
    const glm::vec3 p = c.transform().position();
    const int k = BandOf(p);
    sectors[k].push_back(&c);
    c.sector = k;
    // Points within the innermost band are remembered as places for the late top-up in Update.
    if (k == 0 && !Contains(extraSpawnPositions, p)) extraSpawnPositions.push_back(p);
}

// Goes by the stored band number, not the position, because the creature may have moved since it
// was entered.
void CollectibleManager::LeaveBand(Collectible& c) {
    if (c.sector < 0) return;
    if (auto it = sectors.find(c.sector); it != sectors.end()) Remove(it->second, &c);
    c.sector = -1;
}

// A runner leaves its band because its position keeps changing; it is entered afresh where it
// stops. Die and Victory change no list here.
void CollectibleManager::RegisterAction(Collectible& c) {
    if (c.state() == CharacterState::Run) {
        Remove(staticCollectibles, &c);
        AddOnce(movingCollectibles, &c);
        LeaveBand(c);
    } else if (c.state() == CharacterState::Idle) {
        Remove(movingCollectibles, &c);
        if (!Contains(staticCollectibles, &c)) {
            staticCollectibles.push_back(&c);
            EnterBand(c);
        }
    }
}

void CollectibleManager::MarkForElimination(Collectible& c) {
    AddOnce(garbage, &c);
    engine::GameObject* fx = nullptr;
    if (!eliminateFxPool.empty()) {
        fx = eliminateFxPool.back();
        eliminateFxPool.pop_back();
    } else {
        fx = &eliminateFxTemplate(scene());
        fx->transform().SetParent(&transform(), false);
    }
    fx->transform().SetPosition(c.transform().position());
    fx->SetActive(true);
    shownFx_.push_back({fx, engine::Time::time + 2.f});
}

void CollectibleManager::ReturnFinishedFx() {
    size_t done = 0;
    // Effects all last equally long, so the oldest is in front and the search can stop at the
    // first one still running.
    while (done < shownFx_.size() && engine::Time::time >= shownFx_[done].until) {
        shownFx_[done].fx->SetActive(false);
        eliminateFxPool.push_back(shownFx_[done].fx);
        ++done;
    }
    if (done > 0) shownFx_.erase(shownFx_.begin(), shownFx_.begin() + static_cast<long>(done));
}

// A runner that was eaten but not yet recycled can still turn up here. SetState then returns at
// once, and AddOnce keeps its garbage entry single.
void CollectibleManager::KillOutsideRing(Collectible& c) {
    c.SetState(CharacterState::Die);
    AddOnce(garbage, &c);
}

void CollectibleManager::Recycle(Collectible& c) {
    LeaveBand(c);
    Remove(movingCollectibles, &c);
    Remove(staticCollectibles, &c);
    c.transform().SetParent(collectiblePoolContainer, false);
    AddOnce(collectiblePool, &c);
}

void CollectibleManager::Update() {
    ReturnFinishedFx();
    if (!Config::isMatchActive() || !Config::isPlayerAlive) return;
    Gamification& g = *Gamification::Instance;
    const float sqrRadius = g.arenaSqrRadius;
    // Idle creatures are checked only in the band the ring runs through; runners have no band and
    // are checked one by one. With an arena radius of 37 that is band 3, and an idle creature at
    // distance 38 dies, as 1444 >= 1369.
    currentSector = static_cast<int>(std::floor(g.arenaRadius() / sectorWidth));
    if (sqrRadius > 0.f) {
        scratch_.clear();
        if (auto it = sectors.find(currentSector); it != sectors.end())
            for (Collectible* c : it->second) {
                const glm::vec3 p = c->transform().position();
                if (c->state() == CharacterState::Idle && glm::dot(p, p) >= sqrRadius) scratch_.push_back(c);
            }
        for (Collectible* c : movingCollectibles) {
            const glm::vec3 p = c->transform().position();
            if (glm::dot(p, p) >= sqrRadius) scratch_.push_back(c);
        }
        for (Collectible* c : scratch_) KillOutsideRing(*c);
    }
    // Adds at most one creature per update and moves the used point to the end, so the points take
    // turns. Creatures that died but are not yet recycled still count as remaining. The point is
    // copied because SpawnCollectible may append to the same list.
    if (remainingCount() <= 9 && !extraSpawnPositions.empty()) {
        const glm::vec3 p = extraSpawnPositions.front();
        extraSpawnPositions.erase(extraSpawnPositions.begin());
        extraSpawnPositions.push_back(p);
        SpawnCollectible(p);
    }
    for (Collectible* c : garbage) Recycle(*c);
    garbage.clear();

    if (!bonusBox.empty() && engine::Time::time >= nextBonusSpawnTime) {
        // A zero vector is taken to mean that no place was found; the next try follows after a
        // third of the usual interval.
        const glm::vec3 spot = CharacterManager::Instance->GetBonusSpawnPosition();
        if (spot != glm::vec3(0.f))
            SpawnBonus(spot);
        else
            nextBonusSpawnTime = engine::Time::time + bonusSpawnFreq / 3.f;
    }
}

engine::GameObject& CollectibleManager::GetBody(CollectibleType type) {
    auto& pool = bodyPool[type];
    if (!pool.empty()) {
        engine::GameObject* body = pool.back();
        pool.pop_back();
        return *body;
    }
    return bodyTemplate(scene(), type, Gamification::Instance->gameSettings().GetCollectibleTemplate(type));
}

void CollectibleManager::PoolBody(CollectibleType type, engine::GameObject& body) {
    body.transform().SetParent(bodyPoolContainer, false);
    AddOnce(bodyPool[type], &body);
}

// Walks a copy, because SetState and Recycle both change the lists. Going Idle can register the
// creature with a cell again, so it is unregistered only afterwards. Pooled creatures end up Idle,
// which SpawnCollectible handles in its own branch. Garbage may name the same creatures again; a
// second Recycle changes nothing.
void CollectibleManager::PrepareForRestart() {
    scratch_ = staticCollectibles;
    scratch_.insert(scratch_.end(), movingCollectibles.begin(), movingCollectibles.end());
    for (Collectible* c : scratch_) {
        c->SetState(CharacterState::Idle);
        c->chaser = nullptr;
        c->RemoveBody();
        if (c->parentCell) c->parentCell->UnregisterCollectible(*c);
        c->parentCell = nullptr;
        c->gameObject().SetActive(false);
        Recycle(*c);
    }
    for (Collectible* c : garbage) Recycle(*c);
    garbage.clear();
    scratch_.clear();
    while (!activeBonuses.empty()) {
        Bonus* bonus = activeBonuses.back();
        activeBonuses.pop_back();
        PoolBonus(*bonus);
    }
    bonusBox.clear();
    extraSpawnPositions.clear();
}

// Bonuses

void CollectibleManager::PrepareBonuses() {
    bonusBox.clear();
    const int n = Gamification::Instance->bonusCount();
    for (int i = 0; i < n; ++i) {
        bonusBox.push_back(BonusType::SpeedBooster);
        bonusBox.push_back(BonusType::Shield);
    }
    Extensions::Shuffle(bonusBox);
    // The box held n of each type, so after the shuffle the kept n are a random mix, possibly all
    // of one type. With n = 3 and a match of 120 s, three of six stay and the interval is 120 / 4
    // = 30 s, the first bonus being due after 30 s.
    bonusBox.resize(static_cast<size_t>(std::max(n, 0)));
    bonusSpawnFreq = Gamification::Instance->matchDuration() / static_cast<float>(n + 1);
    nextBonusSpawnTime = engine::Time::time + bonusSpawnFreq;
}

void CollectibleManager::SpawnBonus(const glm::vec3& pos) {
    if (bonusBox.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(bonusBox.size()));
    const BonusType type = bonusBox[static_cast<size_t>(pick)];
    Remove(bonusBox, type);
    Bonus* bonus = nullptr;
    auto& pool = bonusPool[type];
    if (!pool.empty()) {
        bonus = pool.front();
        pool.erase(pool.begin());
        bonus->gameObject().SetActive(true);
    } else {
        bonus = &bonusTemplates(scene(), type);
        bonus->transform().SetParent(&transform(), false);
    }
    bonus->transform().SetPosition(pos);
    bonus->type = type;
    activeBonuses.push_back(bonus);
    canSpawnBonus = false;
    // Every bonus restarts the timer, including one placed by TryCellEntryBonus.
    nextBonusSpawnTime = engine::Time::time + bonusSpawnFreq;
}

// Recognises collected bonuses by their inactive object, so a bonus must switch itself off before
// this is called. The index stays put after an erase, since the next entry has moved into its
// place.
void CollectibleManager::BonusWasCollected() {
    for (size_t i = 0; i < activeBonuses.size();) {
        Bonus* bonus = activeBonuses[i];
        if (!bonus->gameObject().activeSelf()) {
            activeBonuses.erase(activeBonuses.begin() + static_cast<long>(i));
            PoolBonus(*bonus);
        } else {
            ++i;
        }
    }
}

void CollectibleManager::PoolBonus(Bonus& bonus) {
    auto& pool = bonusPool[bonus.type];
    if (Contains(pool, &bonus)) return;
    bonus.gameObject().SetActive(false);
    pool.push_back(&bonus);
}

// Tries the cell's points in order and uses the first where a ball of radius 0.5, dropped from 10
// above, meets no character or environment. It does not wait for the bonus timer, but still draws
// from the box, so an empty box places nothing.
void CollectibleManager::TryCellEntryBonus(GridCell& cell) {
    const uint32_t mask = engine::LayerMask::ForLayer(GameLayers::Character) |
                          engine::LayerMask::ForLayer(GameLayers::Environment);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene());
    for (const glm::vec3& p : cell.locations) {
        if (!physics.SphereCast(p + glm::vec3(0.f, 10.f, 0.f), 0.5f, glm::vec3(0.f, -1.f, 0.f), 10.f, mask)) {
            SpawnBonus(p);
            return;
        }
    }
}

}  // namespace Tavrin
