/*
 * Checks the rules of a match by driving a headless arena scene and reading the state it leaves:
 * eating, fights, the ring, chases, spawning, ranking, bonuses and absence. A scene test first
 * builds the scene and starts the match, then either calls a collision or update handler directly,
 * for a rule decided in one call, or steps frames so that timers run. Cases are arranged by
 * writing to the shared game state, the manager singletons and public fields, so the order of
 * those writes and the next frame matters. Start times are set from the engine's current time,
 * since shields and spawn ages are measured against it.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ArenaFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/FloatingJoystick.h"

namespace Tavrin {
namespace {

// Tells only that the event came at least once since the list was last cleared, not when or how
// often; where the number matters, a test counts the entries itself.
bool Saw(const std::vector<GameEventType>& events, GameEventType e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

// Takes the first collider in component order that is not a trigger, looking on the object itself
// and not on its children. With none it throws, so the test fails here instead of handing a
// handler a bad reference.
engine::Collider& SolidOf(Collectible& c) {
    for (const auto& component : c.gameObject().components())
        if (auto* collider = dynamic_cast<engine::Collider*>(component.get());
            collider && !collider->isTrigger)
            return *collider;
    throw std::runtime_error("collectible without a solid collider");
}

// Moves both the body and the transform, so code that reads either one sees the new place without
// a frame in between.
void Teleport(Character& c, const glm::vec3& p) {
    c.rigidBody->SetPosition(p);
    c.transform().SetPosition(p);
    // The user's surroundings box travels with it.
    if (auto* user = dynamic_cast<Player*>(&c); user && user->gridCellDetector)
        user->gridCellDetector->SetPosition(p);
}

TEST_F(ArenaTest, EatingGivesTheTypesPointsToTheUserAndOneToAnEnemy) {
    Build();
    StartMatch();
    CollectibleManager& field = *parts.arena.collectibleManager;
    ASSERT_GT(field.remainingCount(), 20);

    Collectible& first = *field.staticCollectibles.front();
    player().OnCollisionEnter(SolidOf(first));
    // The exact match relies on the front static creature being a Chicken and on the user starting
    // from zero points.
    EXPECT_EQ(game().currentCollection(),
              game().gameSettings().GetCollectiblePoint(CollectibleType::Chicken));
    EXPECT_EQ(game().matchStats.collectibleCount, 1);
    EXPECT_EQ(first.state(), CharacterState::Die);

    Enemy& enemy = AddEnemy(1, 0, glm::vec3(0.f, 0.5f, 0.f));
    // Taken from the other end of the list so that it is not the creature just eaten; the check
    // for more than 20 creatures guarantees that the two differ.
    Collectible& second = *field.staticCollectibles.back();
    enemy.OnCollisionEnter(SolidOf(second));
    EXPECT_EQ(enemy.collectedCount(), 1);

    // The eaten creature is in the Die state at once, but its move from the static list to the
    // pool is looked for only after these frames.
    Run(0.1f);
    EXPECT_NE(std::find(field.collectiblePool.begin(), field.collectiblePool.end(), &first),
              field.collectiblePool.end());
    EXPECT_EQ(std::count(field.staticCollectibles.begin(), field.staticCollectibles.end(), &first), 0);
}

TEST_F(ArenaTest, RunningIntoCreaturesWithTheJoystickEatsThem) {
    Build();
    StartMatch();
    FloatingJoystick& stick = *parts.arena.joystick;
    stick.OnPointerDown({500.f, 1500.f});
    int before = game().matchStats.collectibleCount;
    // Sweep the stick around: the user runs loops through the field around the start point.
    for (int i = 0; i < 40 && game().matchStats.collectibleCount == before; ++i) {
        // Each step turns the stick by 0.6 radians, so a full circle takes about 10.5 steps or 5
        // s. The loop stops at the first creature eaten, or after 40 steps, which is 20 s of game
        // time.
        const float a = 0.6f * static_cast<float>(i);
        stick.OnDrag(glm::vec2(500.f, 1500.f) + 200.f * glm::vec2(std::sin(a), std::cos(a)));
        Run(0.5f);
    }
    EXPECT_GT(game().matchStats.collectibleCount, before);
    EXPECT_TRUE(Config::isPointerDown);
    stick.OnPointerUp();
    EXPECT_FALSE(Config::isPointerDown);
    Run(0.1f);
    EXPECT_EQ(player().state(), CharacterState::Idle);
    // An exact comparison: a velocity that merely fades toward zero would fail it.
    EXPECT_EQ(player().rigidBody->velocity(), glm::vec3(0.f));
}

enum class Outcome { UserWins, EnemyWins, Nothing };

// One fight between the user and an enemy. The turn uses NAN for no steering because 0 already
// means running straight at the enemy.
struct FightCase {
    const char* name;
    int userLevel, userPoints, enemyLevel, enemyPoints;
    float turn;  // degrees the user's last steering turns away from straight at the enemy; NAN: no steering
    BonusType userBonus, enemyBonus;
    Outcome expected;
};

// Level is compared before points: level 3 with 0 points beats level 2 with 5. Steering counts
// only in a full tie, where 55 degrees off still wins and 65 loses. The rows with unequal strength
// therefore steer against the result, with a stronger user standing still and a weaker one running
// straight in.
TEST_F(ArenaTest, FightsGoToTheStrongerAndTiesToWhoeverRunsIn) {
    const FightCase cases[] = {
        {"higher level wins", 3, 0, 2, 5, NAN, BonusType::None, BonusType::None, Outcome::UserWins},
        {"lower level loses", 2, 5, 3, 0, 0.f, BonusType::None, BonusType::None, Outcome::EnemyWins},
        {"same level, more points", 2, 4, 2, 3, NAN, BonusType::None, BonusType::None, Outcome::UserWins},
        {"same level, fewer points", 2, 3, 2, 4, 0.f, BonusType::None, BonusType::None, Outcome::EnemyWins},
        {"tie, running straight in", 2, 3, 2, 3, 0.f, BonusType::None, BonusType::None, Outcome::UserWins},
        {"tie, 55 degrees off", 2, 3, 2, 3, 55.f, BonusType::None, BonusType::None, Outcome::UserWins},
        {"tie, 65 degrees off", 2, 3, 2, 3, 65.f, BonusType::None, BonusType::None, Outcome::EnemyWins},
        {"tie, standing still", 2, 3, 2, 3, NAN, BonusType::None, BonusType::None, Outcome::EnemyWins},
        {"tie, running away", 2, 3, 2, 3, 180.f, BonusType::None, BonusType::None, Outcome::EnemyWins},
        {"shielded user loses nothing", 1, 0, 3, 0, NAN, BonusType::Shield, BonusType::None,
         Outcome::Nothing},
        {"shielded enemy loses nothing", 3, 0, 1, 0, NAN, BonusType::None, BonusType::Shield,
         Outcome::Nothing},
    };
    for (const FightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new world, so no level, statistic or eliminated character carries
        // over. The test framework also runs its own SetUp before the body and TearDown after it,
        // so the fixture has to bear both being run twice in a row.
        SetUp();
        Build();
        StartMatch();
        Teleport(player(), {-3.f, 0.5f, -3.f});
        // The level is held both in the game state and on the character, and the two have to be
        // set together.
        game().playerLevel = c.userLevel;
        player().SetLevel(c.userLevel);
        game().SetCurrentCollection(c.userPoints);
        Enemy& enemy = AddEnemy(c.enemyLevel, c.enemyPoints, {-3.f, 0.5f, -1.f});
        enemy.SetActiveBonus(c.enemyBonus);
        enemy.bonusStartTime = engine::Time::time;
        enemy.bonusDuration = 10.f;
        player().SetActiveBonus(c.userBonus);
        player().bonusStartTime = engine::Time::time;
        player().bonusDuration = 10.f;
        const glm::vec3 straight(0.f, 0.f, 1.f);  // from the user toward the enemy
        // Written after the last frame and used by the handler call below with no tick in between,
        // so no update can replace it. A turn of 180 gives (0, 0, -1), straight away from the
        // enemy.
        player().desiredMoveDirection = std::isnan(c.turn)
                                            ? glm::vec3(0.f)
                                            : Utilities::RotateAroundPoint(straight, glm::vec3(0.f), c.turn);

        player().OnCollisionEnter(ModelCollider(enemy));

        // Defeat shows differently on the two sides: a beaten enemy's object is switched off,
        // while a beaten user stays and enters the Die state.
        const bool enemyOut = !enemy.gameObject().activeSelf();
        const bool userOut = player().state() == CharacterState::Die;
        EXPECT_EQ(enemyOut, c.expected == Outcome::UserWins);
        EXPECT_EQ(userOut, c.expected == Outcome::EnemyWins);
        EXPECT_EQ(game().matchStats.eliminateCount, c.expected == Outcome::UserWins ? 1 : 0);
        EXPECT_EQ(Saw(gameEvents, GameEventType::PlayerDidGetEliminated), c.expected == Outcome::EnemyWins);
        TearDown();
        // The event list belongs to the fixture and outlives the scene; left uncleared, one case's
        // elimination would be seen by the next.
        gameEvents.clear();
    }
}

TEST_F(ArenaTest, EnemiesFightEnemiesOnlyWhenStrongerAndUnshielded) {
    Build();
    StartMatch();
    Enemy& big = AddEnemy(3, 0, {5.f, 0.5f, 0.f});
    Enemy& peer = AddEnemy(3, 0, {7.f, 0.5f, 0.f});
    Enemy& small = AddEnemy(2, 0, {9.f, 0.5f, 0.f});
    // Equal enemies leave each other alone; there is no tie-break by direction as there is for the
    // user.
    big.OnCollisionEnter(ModelCollider(peer));
    EXPECT_TRUE(peer.gameObject().activeSelf());
    small.SetActiveBonus(BonusType::Shield);
    small.bonusStartTime = engine::Time::time;
    small.bonusDuration = 5.f;
    big.OnCollisionEnter(ModelCollider(small));
    EXPECT_TRUE(small.gameObject().activeSelf());
    small.SetActiveBonus(BonusType::None);
    // The same collision as before with only the shield gone, which shows that the shield alone
    // had saved the loser. The piece count below is for its level, 2, and also requires that the
    // two earlier collisions left no pieces.
    big.OnCollisionEnter(ModelCollider(small));
    EXPECT_FALSE(small.gameObject().activeSelf());
    // The loser leaves its pieces behind.
    EXPECT_EQ(static_cast<int>(CharacterManager::Instance->characterPiecePoints.size()),
              game().PieceCount(2));
}

TEST_F(ArenaTest, RingShrinksLinearlyAndEliminatesOutsideUnlessShielded) {
    Build();
    StartMatch();
    BattleRoyale& ring = *parts.arena.battleRoyale;
    const float R = game().radius();
    const float D = game().matchDuration();
    const float finish = game().gameSettings().areaMinRadius;
    EXPECT_NEAR(ring.radius(), R, 0.2f);

    // A shielded user outside the ring survives until the shield ends.
    player().SetActiveBonus(BonusType::Shield);
    player().bonusStartTime = engine::Time::time;
    // The shield lasts 1 s, so the first check, after 0.5 s, falls inside it and the second, after
    // 1.5 s, falls beyond it.
    player().bonusDuration = 1.f;
    Teleport(player(), {0.f, 0.5f, R + 3.f});
    Run(0.5f);
    EXPECT_NE(player().state(), CharacterState::Die);
    Run(1.f);
    EXPECT_EQ(player().state(), CharacterState::Die);
    EXPECT_TRUE(Saw(gameEvents, GameEventType::PlayerDidGetEliminated));
    EXPECT_GE(game().matchStats.ranking, 1);

    // The clock keeps running after the user is out, until the match ends.
    const float started = game().matchStartTime;
    // Runs up to 2 s before half of the match, less the time already played: with a match of 60 s
    // and 5 s gone, it runs 23 s and stops at 28. The radius is checked only if the match is still
    // on by then.
    Run(D / 2.f - (engine::Time::time - started) - 2.f);
    if (Config::isMatchActive()) {
        EXPECT_GT(ring.radius(), finish);
    }
}

TEST_F(ArenaTest, RingScheduleReachesItsFinishAtTheMatchDuration) {
    Build();
    StartMatch();
    BattleRoyale& ring = *parts.arena.battleRoyale;
    Teleport(player(), {0.f, 0.5f, 0.f});
    player().SetActiveBonus(BonusType::Shield);  // kept alive by hand below
    // Enough names that nobody wins before the clock runs out.
    game().fakeParticipants.clear();
    game().participants.assign(60, "Name");
    const float R = game().radius();
    const float D = game().matchDuration();
    const float finish = game().gameSettings().areaMinRadius;
    const float start = ring.shrinkStartTime;
    ASSERT_GT(start, 0.f);
    // Steps frames until the ring has been shrinking for t seconds, renewing the shield and the
    // alive flag before every frame so that the match goes on. It can overshoot by up to one
    // frame, which the tolerance on the halfway radius absorbs.
    auto runTo = [&](float t) {
        while (engine::Time::time - start < t) {
            player().bonusStartTime = engine::Time::time;
            player().bonusDuration = 10.f;
            Config::isPlayerAlive = true;
            scene().Tick(1.0 / 60.0);
        }
    };
    runTo(D / 2.f);
    // Halfway through, half of the way is done: from 30 down to 10, the radius would be 20.
    EXPECT_NEAR(ring.radius(), R - 0.5f * (R - finish), 0.2f);
    EXPECT_NEAR(game().arenaRadius(), ring.radius(), 1e-4f);
    runTo(D + 0.1f);
    EXPECT_FLOAT_EQ(ring.radius(), finish);
    // Counted instead of merely looked for, because frames go on after the finish and must not
    // send the event again.
    EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), GameEventType::DidCompleteShrink), 1);
    EXPECT_TRUE(game().deathMatchStarted() || Saw(gameEvents, GameEventType::DeathMatchOver));
}

// The rows fit three segments per unit of radius, held between 60 and 180: 30.5 gives 91.5 and
// becomes 92, 10 would give 30 and is raised to 60, 70 would give 210 and is cut to 180.
TEST_F(ArenaTest, OutlineSegmentsFollowTheRadius) {
    const struct {
        float radius;
        int segments;
    } cases[] = {{10.f, 60}, {20.f, 60}, {30.f, 90}, {30.5f, 92}, {70.f, 180}, {100.f, 180}};
    for (const auto& c : cases) EXPECT_EQ(BattleRoyale::SegmentsFor(c.radius), c.segments) << c.radius;
}

struct ChaseCase {
    const char* name;
    int preyLevel;
    bool pastInitialChase;
    float distance;
    bool preyGone;
    bool givesUp;
};

TEST_F(ArenaTest, EnemiesGiveUpChasesTheyCannotWin) {
    Build();
    StartMatch();
    const GameSettings& s = game().gameSettings();
    const float near = s.enemyStopChaseRange * 0.5f;
    const float far = s.enemyStopChaseRange * 1.5f;
    const ChaseCase cases[] = {
        {"weaker prey nearby", 1, false, near, false, false},
        {"prey grew stronger", 3, false, near, false, true},
        {"early chase, far away", 1, false, far, false, false},
        {"long chase, still near", 1, true, near, false, false},
        {"long chase, far away", 1, true, far, false, true},
        {"prey eliminated", 1, false, near, true, true},
    };
    for (const ChaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy& hunter = AddEnemy(2, 0, {0.f, 0.5f, -10.f});
        Enemy& prey = AddEnemy(c.preyLevel, 0, {c.distance, 0.5f, -10.f});
        hunter.SetState(CharacterState::Run);
        hunter.SetTarget(&prey);
        // Backdates the spawn to one second past the initial chase, or sets it to now. Distance
        // ends a chase only in the first case.
        hunter.spawnTime =
            engine::Time::time - (c.pastInitialChase ? s.enemyInitialChaseDuration + 1.f : 0.f);
        // Switched off but not yet removed, so the hunter still points at an existing object and
        // has to notice by itself that the prey is out.
        if (c.preyGone) prey.gameObject().SetActive(false);
        const float multiplier = hunter.chaseVelocityMultiplier;
        // Called once by hand instead of running frames, so a chase that goes on has its speed
        // multiplier reduced exactly once.
        hunter.FixedUpdate();
        EXPECT_EQ(hunter.target() == nullptr, c.givesUp);
        if (!c.givesUp) {
            EXPECT_FLOAT_EQ(hunter.chaseVelocityMultiplier, multiplier * s.chaseVelocityDecrement);
        }
        CharacterManager::Instance->RemoveEnemy(hunter);
        CharacterManager::Instance->RemoveEnemy(prey);
    }
}

TEST_F(ArenaTest, SpawnPlanStartsWithPassByAndFollowsTheWeights) {
    Build();
    StartMatch();
    CharacterManager& manager = *CharacterManager::Instance;
    ASSERT_FALSE(manager.behaviours.empty());
    EXPECT_EQ(manager.behaviours.front(), EnemyBehaviour::PassBy);
    const auto& distribution = game().gameSettings().progression.behaviourDistribution;
    float sum = 0.f;
    for (const auto& d : distribution) sum += d.weight;
    const float names = static_cast<float>(game().participants.size());
    size_t total = 0;
    // Each share is rounded up on its own, so the plan can exceed twice the number of names: 10
    // names with weights 1 and 2 give 7 + 14 = 21. Keep the order of the float operations, since
    // rounding up can turn a tiny difference into one more entry.
    for (const auto& d : distribution) total += static_cast<size_t>(std::ceil(2.f * names * d.weight / sum));
    EXPECT_EQ(manager.behaviours.size(), total);

    // With the last name left, which is the user's own place, nobody spawns.
    game().participants.assign(1, "You");
    manager.SpawnEnemy();
    EXPECT_TRUE(manager.enemies.empty());
}

TEST_F(ArenaTest, EnemiesSpawnOnTheTimerAroundTheUser) {
    Build();
    StartMatch();
    const float spawnStart = game().gameSettings().spawnStartTime;
    Run(spawnStart + 3.f * game().enemySpawnFreq());
    CharacterManager& manager = *CharacterManager::Instance;
    // Three intervals pass after the first spawn time but only two spawns are required, which
    // leaves room for one that fails or comes late.
    ASSERT_GE(manager.spawnedCount, 2);
    for (const Enemy* e : manager.enemies) {
        const glm::vec3 p = e->transform().position();
        // Compares squared distances, with height included: a height of 0.5 adds 0.25, which the
        // extra 1 covers.
        EXPECT_LT(glm::dot(p, p), game().arenaSqrRadius + 1.f);
    }
    EXPECT_LE(static_cast<int>(manager.enemies.size()), game().gameSettings().maxConcurrentEnemies);
}

TEST_F(ArenaTest, FarUnseenEnemiesAreCulledButNotTheLastFive) {
    Build();
    StartMatch();
    CharacterManager& manager = *CharacterManager::Instance;
    // The user near one rim, the rivals just beyond the remove range from it, all inside the ring.
    const float R = game().radius();
    // The setting is a squared distance, so its root is taken first: 400 would give 20, and 21
    // with the margin.
    const float range = std::sqrt(game().enemyRemoveRange) + 1.f;
    // Keeps the rivals inside the ring: their x is userX + range, which stays below -(R - 3) + (2R
    // - 4) = R - 1.
    ASSERT_LT(range, 2.f * R - 4.f);
    const float userX = -(R - 3.f);
    Teleport(player(), {userX, 0.5f, 0.f});
    game().playerPos = player().transform().position();
    while (game().participants.size() < 8) game().participants.push_back("Name");
    Enemy& far = AddEnemy(1, 0, {userX + range, 0.5f, 0.f});
    Enemy& lastFive = AddEnemy(1, 0, {userX + range, 0.5f, 4.f});
    lastFive.isLastFive = true;
    Enemy& fresh = AddEnemy(1, 0, {userX + range, 0.5f, -4.f});
    // Only these two are made 6 s old. The third keeps its recent spawn time, so it is spared for
    // its age and the second for its flag.
    far.spawnTime = lastFive.spawnTime = engine::Time::time - 6.f;
    Run(0.05f);
    EXPECT_FALSE(far.gameObject().activeSelf());
    EXPECT_TRUE(lastFive.gameObject().activeSelf());
    EXPECT_TRUE(fresh.gameObject().activeSelf());
    EXPECT_EQ(manager.culledCount, 1);
}

// The rank is one plus the number of enemies strictly ahead, by level and then by points. An equal
// enemy leaves the user first, and level 1 with 99 points does not pass level 2 with 5.
TEST_F(ArenaTest, RankingCountsOnlyStrictlyBetterScores) {
    const struct {
        int userLevel, userPoints;
        std::vector<std::pair<int, int>> enemies;
        int rank;
    } cases[] = {
        {2, 5, {{2, 5}}, 1},
        {2, 5, {{2, 6}, {1, 99}}, 2},
        {1, 0, {{3, 0}, {2, 0}, {1, 1}}, 4},
        {4, 0, {}, 1},
    };
    Build();
    StartMatch();
    CharacterManager& manager = *CharacterManager::Instance;
    for (const auto& c : cases) {
        while (!manager.enemies.empty()) manager.RemoveEnemy(*manager.enemies.front());
        float x = -20.f;
        for (const auto& [level, points] : c.enemies) {
            // The enemies stand 6 apart in a row, at x = -14, -8 and -2.
            Enemy& e = AddEnemy(level, 0, {x += 6.f, 0.5f, 20.f});
            e.SetCollectedCount(points);
        }
        game().playerLevel = c.userLevel;
        game().SetCurrentCollection(c.userPoints);
        manager.CalculatePlayerRanking();
        EXPECT_EQ(game().matchStats.ranking, c.rank);
    }
}

TEST_F(ArenaTest, BonusesComeOnAnEvenPlanAndAFailedSpotWaitsAThird) {
    Build();
    StartMatch();
    CollectibleManager& field = *parts.arena.collectibleManager;
    const int n = game().bonusCount();
    ASSERT_GT(n, 0);
    ASSERT_EQ(static_cast<int>(field.bonusBox.size()), n);
    // n bonuses divide the match into n + 1 equal parts, so none is due at the very start or end:
    // two in 60 s would come at 20 and 40.
    const float freq = game().matchDuration() / static_cast<float>(n + 1);
    EXPECT_FLOAT_EQ(field.bonusSpawnFreq, freq);
    for (BonusType t : {BonusType::SpeedBooster, BonusType::Shield})
        EXPECT_LE(std::count(field.bonusBox.begin(), field.bonusBox.end(), t), n);

    // Keep the user safe in the middle while time passes.
    Teleport(player(), {0.f, 0.5f, -4.f});
    player().SetActiveBonus(BonusType::Shield);
    // Stops one frame short of the due time, so that the next tick is the one that tries to place
    // the bonus.
    while (engine::Time::time + 1.f / 60.f < field.nextBonusSpawnTime) {
        player().bonusStartTime = engine::Time::time;
        player().bonusDuration = 100.f;
        scene().Tick(1.0 / 60.0);
    }
    // A spot that cannot be had: the ring check fails and the bonus waits a third of the interval.
    const float sqr = game().arenaSqrRadius;
    // Zero for a single tick, so no spot can lie inside the ring; the saved value is put back
    // before the next attempt.
    game().arenaSqrRadius = 0.f;
    scene().Tick(1.0 / 60.0);
    game().arenaSqrRadius = sqr;
    ASSERT_TRUE(field.activeBonuses.empty());
    EXPECT_NEAR(field.nextBonusSpawnTime, engine::Time::time + freq / 3.f, 0.02f);

    // Then it comes, and the next one a whole interval later.
    const float before = engine::Time::time;
    // Bounded by a whole interval, so a bonus that never comes fails the check below instead of
    // looping forever.
    while (field.activeBonuses.empty() && engine::Time::time - before < freq) {
        player().bonusStartTime = engine::Time::time;
        scene().Tick(1.0 / 60.0);
    }
    ASSERT_EQ(field.activeBonuses.size(), 1u);
    // One less after a failure and a success: the failed attempt used up nothing from the box.
    EXPECT_EQ(static_cast<int>(field.bonusBox.size()), n - 1);
    EXPECT_NEAR(field.nextBonusSpawnTime, engine::Time::time + freq, 0.02f);

    // Taking it: the effect runs a second, then the bonus goes back to the pool.
    Bonus& bonus = *field.activeBonuses.front();
    // The shield is taken off first, so the active bonus checked below can only come from this
    // pickup.
    player().SetActiveBonus(BonusType::None);
    player().OnCollisionEnter(*bonus.capsuleCollider);
    EXPECT_EQ(player().activeBonus(), bonus.type);
    EXPECT_EQ(game().matchStats.bonusCount, 1);
    Run(1.1f);
    EventManager::Instance->SendEvent(GameEventType::BonusWasCollected);
    EXPECT_TRUE(field.activeBonuses.empty());
}

TEST_F(ArenaTest, LeavingAMatchForMoreThanFiveSecondsThrowsTheUserOut) {
    const struct {
        int seconds;
        bool kicked;
    } cases[] = {{5, false}, {6, true}};
    for (const auto& c : cases) {
        SetUp();
        Build();
        StartMatch();
        scene().SendApplicationFocus(false);
        // Moves only the set clock and runs no frames, so the absence is measured on that clock
        // and not in game time. Exactly 5 s is still allowed; 6 s is too long.
        clock->Advance(c.seconds);
        scene().SendApplicationFocus(true);
        Run(2.1f);
        EXPECT_EQ(scene().reloadRequested(), c.kicked) << c.seconds;
        TearDown();
    }
}

}  // namespace
}  // namespace Tavrin
