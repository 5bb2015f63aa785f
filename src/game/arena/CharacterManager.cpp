/*
 * Fills the arena with enemies around the user and recycles enemies, level models and the pieces
 * left by the eliminated. PrepareForMatch draws up the behaviours and, in a difficult game, the
 * level plan; Update then spawns and culls on timers. SpawnEnemy picks level, points and place and
 * passes them to CreateEnemy, while RemoveEnemy is the way back into the pool. The pools hold
 * plain pointers and are searched before each insertion, so an object can't be handed out twice.
 * Gamification must exist before Start, which hooks the enemy count into it.
 */
#include "game/arena/CharacterManager.h"
#include "game/frame/GameLayers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/Extensions.h"
#include "game/frame/GameTags.h"
#include "game/frame/Utilities.h"
#include "game/meta/RuleMath.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// The first manager stays and a later duplicate destroys itself.
void CharacterManager::Awake() {
    if (Instance && Instance != this) {
        scene().Destroy(gameObject());
        return;
    }
    Instance = this;
}

void CharacterManager::Start() {
    Gamification& g = *Gamification::Instance;
    // The callback captures this, so OnDestroy has to clear it before the manager is gone.
    g.liveEnemyCount = [this] { return static_cast<int>(enemies.size()); };
    nextSpawnTime = g.enemySpawnTime();
    nextFakeRemoveTime = g.fakeEnemyRemoveTime();
}

void CharacterManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the pointer and callback of the manager in
    // use.
    if (Instance != this) return;
    Instance = nullptr;
    if (Gamification::Instance) Gamification::Instance->liveEnemyCount = nullptr;
}

bool CharacterManager::planned() const {
    return Gamification::Instance->isDifficultGame();
}

// Needs the participants to be filled in, since their number sets the length of the behaviour
// list.
void CharacterManager::PrepareForMatch() {
    Gamification& g = *Gamification::Instance;
    const auto& distribution = g.gameSettings().progression.behaviourDistribution;
    float sum = 0.f;
    for (const auto& entry : distribution) sum += entry.weight;
    behaviours.clear();
    const float names = static_cast<float>(g.participants.size());
    for (const auto& entry : distribution) {
        // The list gets about two entries per name, shared out by weight: 10 names with weights 1
        // and 3 give 5 and 15 entries. Rounding up keeps a small weight from vanishing; a weight
        // sum of 0 gives an empty list.
        const int times = sum > 0.f ? static_cast<int>(std::ceil(2.f * names * entry.weight / sum)) : 0;
        for (int i = 0; i < times; ++i) behaviours.push_back(entry.behaviour);
    }
    Extensions::Shuffle(behaviours);
    // SpawnEnemy takes from the front, so this makes the match's first enemy a passer-by whatever
    // the shuffle gave.
    if (!behaviours.empty()) behaviours[0] = EnemyBehaviour::PassBy;
    if (planned()) enemySpawnLevels = g.GetEnemyLevelPool();
}

// Does nothing unless a match is active and the user alive. A SpawnEnemy that finds no place
// leaves nextSpawnTime in the past, so the next frame tries again.
void CharacterManager::Update() {
    Gamification& g = *Gamification::Instance;
    if (!Config::isMatchActive() || !Config::isPlayerAlive) return;
    const float now = engine::Time::time;
    if (!g.participants.empty() && nextSpawnTime > 0.f && now >= nextSpawnTime &&
        static_cast<int>(enemies.size()) < g.gameSettings().maxConcurrentEnemies) {
        // Before spawnStartTime a due spawn is put off to a new time rather than carried out.
        if (g.matchTime() >= g.gameSettings().spawnStartTime)
            SpawnEnemy();
        else
            nextSpawnTime = g.enemySpawnTime();
    }
    if (!g.fakeParticipants.empty() && nextFakeRemoveTime > 0.f && now >= nextFakeRemoveTime) {
        g.GetFakeNickname();
        nextFakeRemoveTime = g.fakeEnemyRemoveTime();
        EventManager::Instance->SendEvent(UIRefreshType::ParticipantCount);
    }
    if (!enemies.empty() && !g.deathMatchStarted() && g.participants.size() >= 4) CullFarEnemies();
}

void CharacterManager::CullFarEnemies() {
    Gamification& g = *Gamification::Instance;
    const GameSettings& settings = g.gameSettings();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene());
    const uint32_t detectorMask = engine::LayerMask::ForLayer(GameLayers::Detector);
    const float now = engine::Time::time;
    // Candidates are gathered first because RemoveEnemy erases from enemies, which would upset the
    // loop over it.
    cullScratch_.clear();
    for (Enemy* enemy : enemies) {
        const glm::vec3 pos = enemy->transform().position();
        const glm::vec3 d = pos - g.playerPos;
        bool far = false;
        // An enemy never detected gets 5 seconds after its spawn before distance can remove it.
        if (!enemy->wasDetected) {
            far = glm::dot(d, d) > g.enemyRemoveRange && now - enemy->spawnTime > 5.f;
        } else if (enemy->didLeaveDetector) {
            // Sweeps a sphere down from 5 above the enemy; touching the Detector layer counts as
            // still near. Only an enemy that was detected and has left gets this costlier test.
            far = !physics.SphereCast(pos + glm::vec3(0.f, 5.f, 0.f), settings.enemyRemoveCheckRadius,
                                      glm::vec3(0.f, -1.f, 0.f), 5.f, detectorMask);
        }
        if (far) cullScratch_.push_back(enemy);
    }
    for (Enemy* enemy : cullScratch_) {
        if (enemy->isLastFive) continue;
        RemoveEnemy(*enemy);
        ++culledCount;
    }
}

void CharacterManager::LateUpdate() {
    if (!Config::isMatchActive() || enemies.empty() || !powerBarsMoved) return;
    powerBarsMoved(enemies);
}

// Chooses level, head start, behaviour and place in turn, and hands them to CreateEnemy only if
// CheckSpawnPos accepts the place.
void CharacterManager::SpawnEnemy() {
    Gamification& g = *Gamification::Instance;
    const GameSettings& settings = g.gameSettings();
    if (g.participants.size() == 1) return;
    const int L = g.playerLevel;
    const bool plannedMode = planned();
    int b = 0;
    int headStart = 0;
    // A planned level comes with a head start by strength: for a target of 20, a weaker enemy gets
    // 5 to 15 points and a stronger one 0 to 5. At the user's own level difficulty is the chance
    // of being ahead: with 7 points collected, 8 to 19 if ahead, otherwise 0 to 6.
    if (plannedMode && !enemySpawnLevels.empty()) {
        b = Extensions::RemoveFirst(enemySpawnLevels);
        const float T = static_cast<float>(g.TargetPoint(b));
        if (b < L) {
            headStart = RoundEven(T * engine::Random::Range(0.25f, 0.75f));
        } else if (b > L) {
            headStart = RoundEven(T * engine::Random::Range(0.f, 0.25f));
        } else {
            const int c = g.currentCollection();
            headStart = engine::Random::Value() <= g.leagueData().difficulty
                            ? engine::Random::Range(c + 1, static_cast<int>(T))
                            : engine::Random::Range(0, c);
        }
    } else {
        b = g.GetEnemyLevel();
        const float T = static_cast<float>(g.TargetPoint(b));
        headStart =
            RoundEven(T * (b > L ? engine::Random::Range(0.f, 0.25f) : engine::Random::Range(0.25f, 0.75f)));
    }

    EnemyBehaviour behaviour = EnemyBehaviour::None;
    if (!behaviours.empty()) {
        // The entry used goes to the back, so the list never runs out and its mix repeats.
        behaviour = behaviours.front();
        behaviours.erase(behaviours.begin());
        behaviours.push_back(behaviour);
    }

    const glm::vec3 P = g.playerPos;
    const glm::vec3 D = player ? player->targetDir() : glm::vec3(0.f, 0.f, 1.f);
    const uint32_t detectorMask = engine::LayerMask::ForLayer(GameLayers::Detector);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene());
    // Finds where a ray from the given point towards the user meets the detector. Returns nothing
    // if the point practically coincides with the user, which leaves no direction, or if no object
    // tagged Detector is the hit within 48 units.
    auto castToUser = [&](const glm::vec3& from) -> std::optional<engine::RaycastHit> {
        const glm::vec3 dir = P - from;
        if (glm::dot(dir, dir) < 1e-10f) return std::nullopt;
        auto hit = physics.Raycast(from, dir, 48.f, detectorMask);
        if (hit && !hit->collider->gameObject().CompareTag(GameTags::Detector)) return std::nullopt;
        return hit;
    };
    glm::vec3 spawn(0.f);
    glm::vec3 runTarget(0.f);
    EnemyBehaviour placement = behaviour;
    if (placement == EnemyBehaviour::Chaser) {
        // One chaser at a time: with the user already being chased, another behaviour is chosen
        // below.
        bool fallBack = player && player->chaser;
        // A chaser should be stronger than the user, so a weaker planned level is exchanged for
        // the first stronger one: at user level 3, b = 2 with [1, 5, 4] takes 5 and leaves [2, 1,
        // 4].
        if (!fallBack && plannedMode && b <= L) {
            auto found =
                std::find_if(enemySpawnLevels.begin(), enemySpawnLevels.end(), [L](int v) { return v > L; });
            if (found == enemySpawnLevels.end()) {
                fallBack = true;
            } else {
                const int level = *found;
                enemySpawnLevels.erase(found);
                enemySpawnLevels.insert(enemySpawnLevels.begin(), b);
                b = level;
            }
        }
        if (fallBack) {
            placement = Utilities::fiftyPercent() ? EnemyBehaviour::DirectApproach : EnemyBehaviour::PassBy;
            // behaviour follows the new placement, otherwise CreateEnemy would still link the
            // enemy as a chaser.
            behaviour = placement;
        } else {
            const glm::vec3 q = P + D * settings.spawnRange;
            if (auto hit = castToUser(q)) {
                // The start is swung 45 about the detector hit, so the chaser comes in at a slant;
                // its run leads through that hit to a point 40 from the start.
                spawn = Utilities::RotateAroundPoint(q, hit->point, 45.f);
                runTarget = spawn + 40.f * Utilities::SafeNormalize(hit->point - spawn);
                if (b <= L) b = L + 1;
            }
        }
    }
    if (placement == EnemyBehaviour::DirectApproach) {
        spawn = P + D * settings.spawnRange;
    } else if (placement == EnemyBehaviour::PassBy) {
        const float angle = Utilities::fiftyPercent() ? 45.f : -45.f;
        // Starts 20 from the user, 45 to either side of the heading, then moves the place to 2
        // units beyond the detector's edge: a hit at distance 12 gives a spawn at 14.
        const glm::vec3 o = Utilities::RotateAroundPoint(P + D * 20.f, P, angle);
        if (auto hit = castToUser(o)) {
            const glm::vec3 h = hit->point - P;
            spawn = P + Utilities::SafeNormalize(h) * (glm::length(h) + 2.f);
        }
    }

    spawn = CheckSpawnPos(spawn);
    if (spawn == kNoSpawn) {
        // The level returns to the front of the plan, so the next attempt can use it.
        if (plannedMode) enemySpawnLevels.insert(enemySpawnLevels.begin(), b);
        return;
    }
    // Still zero unless the chaser branch set it. The user's position is turned 12 to 30 about the
    // spawn, to either side, so the run leads past the user instead of straight at them.
    if (runTarget == glm::vec3(0.f)) {
        const float size = engine::Random::Range(12.f, 30.f);  // drawn first, whatever the compiler
        const float angle = size * (Utilities::fiftyPercent() ? 1.f : -1.f);
        runTarget = Utilities::RotateAroundPoint(P, spawn, angle);
    }
    // Also catches a chaser raised to L + 1 when the user is already at the highest level.
    const int level = b < 1 ? 1 : std::min(b, g.maxCharacterLevel());
    CreateEnemy(level, headStart, glm::vec3(spawn.x, P.y, spawn.z), runTarget, behaviour);
    nextSpawnTime = g.enemySpawnTime();
}

// Returns a usable place or kNoSpawn, which callers must test for. A place over an obstacle is
// turned by up to 15 either way about the user, keeping its distance, for up to 10 tries.
glm::vec3 CharacterManager::CheckSpawnPos(glm::vec3 p) {
    Gamification& g = *Gamification::Instance;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene());
    const uint32_t mask = engine::LayerMask::ForLayer(GameLayers::Environment);
    for (int i = 0; i < 10; ++i) {
        // p isn't moved in this case, so the remaining passes fail as well and the result is
        // kNoSpawn.
        if (!(glm::dot(p, p) < g.arenaSqrRadius)) continue;
        auto hit = physics.SphereCast(glm::vec3(p.x, 10.f, p.z), 0.5f, glm::vec3(0.f, -1.f, 0.f), 10.f, mask);
        if (!hit || !hit->collider->gameObject().CompareTag(GameTags::Obstacle)) return p;
        engine::Log::Info("Spawn Hit Obstacle");
        p = Utilities::RotateAroundPoint(p, g.playerPos, engine::Random::Range(-15.f, 15.f));
    }
    return kNoSpawn;
}

Enemy& CharacterManager::CreateEnemy(int level, int collected, const glm::vec3& pos, const glm::vec3& target,
                                     EnemyBehaviour behaviour) {
    Gamification& g = *Gamification::Instance;
    Enemy* enemy = nullptr;
    if (!enemyPool.empty()) {
        enemy = enemyPool.front();
        enemyPool.erase(enemyPool.begin());
        enemy->gameObject().SetActive(true);
        enemy->Reset();
    } else {
        enemy = &enemyTemplate(scene());
        enemy->gameObject().tag = GameTags::Enemy;
        enemy->side = CharacterSide::Enemy;
    }
    // Marks enemies made while fewer than 6 participants remain; CullFarEnemies then spares them.
    enemy->isLastFive = g.participants.size() < 6;
    if (g.isMatchDifficult() && enemy->isLastFive)
        level = std::min(RuleMath::SaturatingAddInt(g.playerLevel, g.leagueData().strongerRange),
                         g.maxCharacterLevel());
    enemy->transform().SetParent(enemyContainer, true);
    // Body and transform are both placed, so physics and scene agree on the position from the
    // start.
    if (enemy->rigidBody) enemy->rigidBody->SetPosition(pos);
    enemy->transform().SetPosition(pos);
    // The level comes before the points, because SetCollectedCount compares them with the current
    // level's target and could level up against the old one.
    enemy->SetLevel(level);
    enemy->SetCollectedCount(collected);
    enemy->nickname = g.GetNickname();
    enemy->spawnTime = engine::Time::time;
    enemy->SetTarget(target);
    enemies.push_back(enemy);
    ++spawnedCount;
    // Sets the player's chaser link, which SpawnEnemy checks before it allows another chaser.
    if (behaviour == EnemyBehaviour::Chaser && player) enemy->SetTarget(static_cast<Character*>(player));
    if (powerBarCreated) powerBarCreated(*enemy);
    return *enemy;
}

// Erases from enemies, so it must not be called from inside a loop over that list.
void CharacterManager::RemoveEnemy(Enemy& enemy) {
    auto it = std::find(enemies.begin(), enemies.end(), &enemy);
    if (it != enemies.end()) enemies.erase(it);
    // The model goes first, so the change to Idle below finds none and plays no animation.
    enemy.PoolCharacter();
    // Frees the player's chaser link; while it stays set, no new chaser is spawned.
    if (player && player->chaser == &enemy) enemy.SetTarget(static_cast<Character*>(nullptr));
    if (std::find(enemyPool.begin(), enemyPool.end(), &enemy) == enemyPool.end()) enemyPool.push_back(&enemy);
    enemy.SetState(CharacterState::Idle);
    enemy.gameObject().SetActive(false);
    if (powerBarPooled) powerBarPooled(enemy);
    // Comes last, when the live count no longer includes this enemy.
    Gamification::Instance->CheckLastOneStanding();
}

engine::GameObject* CharacterManager::GetCharacterForValue(CharacterSide side, int level) {
    engine::GameObject* model = nullptr;
    auto& pool = characterPool[level];
    if (!pool.empty()) {
        model = pool.front();
        pool.erase(pool.begin());
    } else {
        const std::string name = Gamification::Instance->GetTemplate(level);
        model = &modelTemplate(scene(), level, name);
        model->name = name;
    }
    // Tagged at each handout, as the pools are kept by level alone and a model may have served the
    // other side before.
    model->tag = side == CharacterSide::Enemy ? GameTags::Enemy : GameTags::Player;
    return model;
}

void CharacterManager::PoolCharacter(int level, engine::GameObject* model) {
    auto& pool = characterPool[level];
    if (std::find(pool.begin(), pool.end(), model) == pool.end()) pool.push_back(model);
    model->transform().SetParent(&transform(), false);
    model->SetActive(false);
}

// Throws the pieces up and outwards from the place of elimination, reusing pooled ones first.
void CharacterManager::CreateCharacterPiece(int level, const glm::vec3& pos) {
    Gamification& g = *Gamification::Instance;
    static const glm::vec3 kSides[4] = {{0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f}, {-1.f, 0.f, 0.f}};
    const int count = g.PieceCount(level);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* piece = nullptr;
        if (!characterPiecePool.empty()) {
            piece = characterPiecePool.front();
            characterPiecePool.erase(characterPiecePool.begin());
            piece->SetActive(true);
        } else {
            piece = &characterPieceTemplate(scene());
        }
        piece->transform().SetParent(&transform(), true);
        const float dz = engine::Random::Range(-1.f, 1.f);  // in a fixed order, whatever the compiler
        const float dx = engine::Random::Range(-1.f, 1.f);
        // With a fixed 1 for height before normalizing, the direction has an upward part of at
        // least about 0.58.
        const glm::vec3 d = glm::normalize(glm::vec3(dx, 1.f, dz));
        const glm::vec3 at = pos + 2.f * d;
        auto* body = piece->GetComponent<engine::RigidBody>();
        piece->transform().SetPosition(at);
        if (body) {
            body->SetPosition(at);
            // A reused piece may still carry its last motion, so it is brought to rest before the
            // new push.
            body->SetVelocity(glm::vec3(0.f));
            body->SetAngularVelocity(glm::vec3(0.f));
            const glm::vec3 side = kSides[engine::Random::Range(0, 4)];
            // The push acts 0.2 off the centre, on one of four sides, so the piece can tumble as
            // it flies.
            body->AddForceAtPosition(1.5f * d, at + 0.2f * side, engine::ForceMode::Impulse);
        }
        const bool recorded =
            std::any_of(characterPiecePoints.begin(), characterPiecePoints.end(),
                        [piece](const std::pair<engine::GameObject*, int>& r) { return r.first == piece; });
        // One record per piece, since RemoveCharacterPiece erases only the first match.
        if (!recorded)
            characterPiecePoints.emplace_back(piece, g.gameSettings().progression.characterPiecePoint);
    }
}

int CharacterManager::RemoveCharacterPiece(engine::GameObject& piece) {
    int points = 0;
    auto it =
        std::find_if(characterPiecePoints.begin(), characterPiecePoints.end(),
                     [&piece](const std::pair<engine::GameObject*, int>& r) { return r.first == &piece; });
    if (it != characterPiecePoints.end()) {
        points = it->second;
        characterPiecePoints.erase(it);
    }
    piece.SetActive(false);
    if (std::find(characterPiecePool.begin(), characterPiecePool.end(), &piece) == characterPiecePool.end())
        characterPiecePool.push_back(&piece);
    return points;
}

// Cuts the chase links in both directions for all enemies, but halts them only when a death match
// ends; for another reason they keep moving.
void CharacterManager::PrepareEndingMatch(GameEventType reason) {
    for (Enemy* enemy : enemies) {
        enemy->SetTarget(static_cast<Character*>(nullptr));
        enemy->chaser = nullptr;
        if (reason == GameEventType::DeathMatchOver) {
            enemy->Stop();
            enemy->SetState(CharacterState::Idle);
        }
    }
}

void CharacterManager::PrepareForRestart() {
    while (!enemies.empty()) RemoveEnemy(*enemies.front());
    behaviours.clear();
    pieceScratch_.clear();
    // Pieces are listed first because RemoveCharacterPiece erases from characterPiecePoints.
    for (auto& [piece, points] : characterPiecePoints)
        if (piece->activeInHierarchy() && piece->CompareTag(GameTags::CharacterPiece))
            pieceScratch_.push_back(piece);
    for (engine::GameObject* piece : pieceScratch_) RemoveCharacterPiece(*piece);
    enemySpawnLevels.clear();
}

// Level and points are packed into one number: level 3 with 12 points gives 3012 and beats level 2
// with 999. The order holds while points stay below 1000. Ties count in the user's favour, as only
// strictly better enemies push the rank down.
void CharacterManager::CalculatePlayerRanking() {
    Gamification& g = *Gamification::Instance;
    const int user = g.playerLevel * 1000 + g.currentCollection();
    int better = 0;
    for (const Enemy* enemy : enemies)
        if (enemy->level() * 1000 + enemy->collectedCount() > user) ++better;
    g.RankPlayer(1 + better);
}

// Looks ahead of the user, between 8 units and the ring's radius away, and falls back to the
// arena's centre if no place is accepted.
glm::vec3 CharacterManager::GetBonusSpawnPosition() {
    Gamification& g = *Gamification::Instance;
    const glm::vec3 D = player ? player->targetDir() : glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 p = CheckSpawnPos(g.playerPos + D * engine::Random::Range(8.f, g.arenaRadius()));
    if (p == kNoSpawn) return glm::vec3(0.f);
    return glm::vec3(p.x, 0.f, p.z);
}

}  // namespace Tavrin
