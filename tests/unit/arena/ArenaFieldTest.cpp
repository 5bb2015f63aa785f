/*
 * Plays matches on a built arena and checks how the field of creatures, the shrinking ring and the
 * characters act on each other, after two checks of the bare grid geometry. The arena tests call
 * Build first, then set positions, states or counts directly, and where time matters let Run
 * advance it before they read the result. Creatures move between the field's lists as they flee,
 * die and return from the pool, so several tests follow one creature through those lists.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "ArenaFixture.h"
#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCell.h"
#include "game/arena/Player.h"
#include "game/scene/ArenaScene.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"

namespace Tavrin {
namespace {

// Searches the direct children only, not the creature's own components or deeper descendants, and
// returns the first collider marked as a trigger.
engine::Collider& FleeTriggerOf(Collectible& c) {
    for (engine::Transform* child : c.transform().children())
        for (const auto& component : child->gameObject().components())
            if (auto* collider = dynamic_cast<engine::Collider*>(component.get());
                collider && collider->isTrigger)
                return *collider;
    // Ends the calling test as failed, since there is no collider a reference could be bound to.
    throw std::runtime_error("collectible without a flee trigger");
}

using ArenaGrid = FreshStart;

TEST_F(ArenaGrid, CellPatternHoldsTwentyFourPointsInsideTheHexagon) {
    const float r = 5.f;
    const auto points = CollectibleManager::CellPattern(r);
    ASSERT_EQ(points.size(), 24u);
    const float h = r * std::sqrt(3.f) / 2.f;  // centre to flat edge
    for (const glm::vec3& p : points) {
        // Inside the flat-topped hexagon: within the flat edges and the slanted ones.
        EXPECT_LT(std::fabs(p.z), h);
        // The normal of a slanted edge lies 30 degrees off the x axis, and the absolute values
        // fold the four slanted edges into one test. With r = 5 the limit h is about 4.33, so the
        // corner (5, 0, 0) reaches it exactly and would be refused.
        EXPECT_LT(std::fabs(p.x) * std::sqrt(3.f) / 2.f + std::fabs(p.z) / 2.f, h);
    }
    // The first triangle points toward -z.
    EXPECT_NEAR(points[0].x, 0.f, 1e-5f);
    EXPECT_LT(points[0].z, 0.f);
    // Compares each pair once, 276 pairs for 24 points, so that no two spawn points coincide or
    // crowd each other.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) EXPECT_GT(glm::length(points[i] - points[j]), 0.5f);
}

// The expected counts are column pairs times rows times two. Radius 30 gives (4 + 1) * 9 * 2 = 90
// cells; radius 51 gives 6.8 pairs, rounded up to 7, so (7 + 1) * 13 * 2 = 208.
TEST_F(ArenaGrid, GridCoversTheDiscInColumnPairsAndRows) {
    const struct {
        float radius;
        size_t cells;
    } cases[] = {{30.f, (static_cast<size_t>(std::ceil(30.f / 15.f * 2.f)) + 1) * (4 * 2 + 1) * 2},
                 {51.f, (static_cast<size_t>(std::ceil(51.f / 15.f * 2.f)) + 1) * (6 * 2 + 1) * 2}};
    for (const auto& c : cases) {
        const auto centres = CollectibleManager::CellCentres(c.radius, 5.f);
        EXPECT_EQ(centres.size(), c.cells) << c.radius;
        // The first centre is a corner of the square around the disc: for radius 30 it lies about
        // 42.4 from the middle. Code that wants only cells inside a radius has to filter by
        // distance.
        EXPECT_EQ(centres.front(), glm::vec3(-c.radius, 0.f, c.radius));
    }
}

TEST_F(ArenaTest, FieldSizeFollowsTheUsableRadiusAndOnlyKeptCellsFill) {
    Build();
    CollectibleManager& field = *parts.arena.collectibleManager;
    const float usable = game().radius() * 0.8f;
    // The usable radius is 80% of the game's. A radius of 50 gives 40, and (40 / 2) squared is
    // 400, which the fill rate then scales; nearbyint rounds an exact half to the even number by
    // default.
    EXPECT_EQ(field.count, static_cast<int>(std::nearbyint((usable / 2.f) * (usable / 2.f) *
                                                           game().gameSettings().collectibleFillRate)));
    EXPECT_EQ(field.cells.front()->gameObject().name, "GridCell-000");
    StartMatch();
    EXPECT_EQ(field.remainingCount(), field.count);
    // Every creature stands within half a unit of a spawn point of a cell inside the usable radius.
    int cellsUsed = 0;
    // Counts a cell once however many creatures stand in it, and skips cells whose centre is on or
    // beyond the usable radius.
    for (GridCell* cell : field.cells) {
        const glm::vec3 c = cell->transform().position();
        if (!(glm::length(c) < usable)) continue;
        bool used = false;
        for (Collectible* creature : field.staticCollectibles) {
            const glm::vec3 p = creature->transform().position();
            for (const glm::vec3& spot : cell->locations)
                if (std::fabs(p.x - spot.x) <= 0.5f && std::fabs(p.z - spot.z) <= 0.5f) used = true;
        }
        cellsUsed += used ? 1 : 0;
    }
    // A quarter of the positions, rounded, must stay empty. With 10 positions, 2.5 rounds to 2, so
    // at most 8 cells may be used.
    EXPECT_LE(cellsUsed,
              static_cast<int>(field.positions.size()) -
                  static_cast<int>(std::nearbyint(0.25f * static_cast<float>(field.positions.size()))));
    // Only creatures of switched-on cells near the user are active and carry a model.
    const int lit = static_cast<int>(
        std::count_if(field.cells.begin(), field.cells.end(), [](GridCell* cell) { return cell->active(); }));
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, static_cast<int>(field.positions.size()));
    for (Collectible* creature : field.staticCollectibles) {
        // A creature can lack a parent cell, and the checks below dereference it.
        if (!creature->parentCell) continue;
        EXPECT_EQ(creature->gameObject().activeSelf(), creature->parentCell->active());
        EXPECT_EQ(creature->body != nullptr, creature->parentCell->active());
    }
}

TEST_F(ArenaTest, CreaturesFleeTheFirstCharacterAndStopWhenAnyLeaves) {
    Build();
    StartMatch();
    CollectibleManager& field = *parts.arena.collectibleManager;
    // Picks an active creature; the trigger callbacks are then called by hand, so the outcome does
    // not depend on physics finding an overlap.
    auto it = std::find_if(field.staticCollectibles.begin(), field.staticCollectibles.end(),
                           [](Collectible* c) { return c->gameObject().activeSelf(); });
    ASSERT_NE(it, field.staticCollectibles.end());
    Collectible& creature = **it;
    Enemy& other = AddEnemy(1, 0, {0.f, 0.5f, 0.f});
    player().OnTriggerEnter(FleeTriggerOf(creature));
    EXPECT_EQ(creature.state(), CharacterState::Run);
    EXPECT_EQ(creature.chaser, &player().transform());
    EXPECT_EQ(std::count(field.movingCollectibles.begin(), field.movingCollectibles.end(), &creature), 1);
    // A second character entering does not take over the chase. Its leaving still ends it,
    // although the first character never left, and the creature returns to the static list.
    other.OnTriggerEnter(FleeTriggerOf(creature));
    EXPECT_EQ(creature.chaser, &player().transform());
    other.OnTriggerExit(FleeTriggerOf(creature));
    EXPECT_EQ(creature.state(), CharacterState::Idle);
    EXPECT_EQ(creature.chaser, nullptr);
    EXPECT_EQ(std::count(field.staticCollectibles.begin(), field.staticCollectibles.end(), &creature), 1);
    EXPECT_EQ(std::count(field.movingCollectibles.begin(), field.movingCollectibles.end(), &creature), 0);
}

TEST_F(ArenaTest, ACreatureEatenInAnUnlitCellLeavesNoModelButItsEffect) {
    Build();
    StartMatch();
    CollectibleManager& field = *parts.arena.collectibleManager;
    auto it = std::find_if(field.staticCollectibles.begin(), field.staticCollectibles.end(),
                           [](Collectible* c) { return c->parentCell && !c->parentCell->active(); });
    ASSERT_NE(it, field.staticCollectibles.end());
    Collectible& creature = **it;
    // Taken before the death, because the effect borrows from this pool and returns to it. An
    // empty pool ends with the one effect made for it; a pool of 3 ends with 3 again.
    const size_t effectsIdle = field.eliminateFxPool.size();
    creature.SetState(CharacterState::Die);
    EXPECT_EQ(creature.body, nullptr);
    EXPECT_FALSE(creature.gameObject().activeSelf());
    EXPECT_EQ(std::count(field.garbage.begin(), field.garbage.end(), &creature), 1);
    Run(2.1f);
    EXPECT_EQ(field.eliminateFxPool.size(), std::max<size_t>(effectsIdle, 1));
}

TEST_F(ArenaTest, ACreatureBackFromThePoolStandsInItsBandOnceAndCleanUpEmptiesTheBands) {
    Build();
    StartMatch();
    CollectibleManager& field = *parts.arena.collectibleManager;
    // Counts over all bands, so a creature listed twice in one band or once in each of two shows
    // up as 2.
    auto entries = [&field](const Collectible* c) {
        size_t n = 0;
        for (const auto& [band, list] : field.sectors) n += std::count(list.begin(), list.end(), c);
        return n;
    };
    Collectible& eaten = *field.staticCollectibles.front();
    eaten.SetState(CharacterState::Die);
    // One frame lets the field recycle the eaten creature, which must be out of its band before it
    // can be spawned again.
    Run(1.f / 60.f);
    ASSERT_EQ(entries(&eaten), 0u);
    ASSERT_FALSE(field.collectiblePool.empty());
    // Remembered before the spawn, which is expected to reuse the front of the pool.
    Collectible* back = field.collectiblePool.front();
    field.SpawnCollectible({1.f, 0.f, 1.f});
    EXPECT_EQ(entries(back), 1u);
    field.PrepareForRestart();
    size_t stale = 0;
    for (const auto& [band, list] : field.sectors) stale += list.size();
    EXPECT_EQ(stale, 0u);
}

TEST_F(ArenaTest, TheRingHoldsBeforeTheMatchStartsAndTheTopUpCyclesNearTheCentre) {
    Build();
    // Sends the event itself instead of calling StartMatch, so that the ring can be looked at
    // during the countdown. A shrinkStartTime of 0 stands for a ring that has not begun to shrink.
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    Run(1.f);
    BattleRoyale& ring = *parts.arena.battleRoyale;
    EXPECT_FLOAT_EQ(ring.radius(), game().radius());
    EXPECT_EQ(ring.shrinkStartTime, 0.f);
    Run(parts.director->countdown);
    ASSERT_GT(ring.shrinkStartTime, 0.f);

    CollectibleManager& field = *parts.arena.collectibleManager;
    ASSERT_FALSE(field.extraSpawnPositions.empty());
    for (const glm::vec3& p : field.extraSpawnPositions) EXPECT_LT(glm::length(p), field.sectorWidth);
    // Eat all but nine: the next frame tops up one creature at the first near-centre point, which moves last.
    const std::vector<Collectible*> standing = field.staticCollectibles;
    // The loop walks a copy because deaths change the field's own lists. With 100 creatures left,
    // 91 are eaten.
    const int eat = field.remainingCount() - 9;
    for (int i = 0; i < eat; ++i) standing[static_cast<size_t>(i)]->SetState(CharacterState::Die);
    Run(1.f / 60.f);  // the eaten are recycled at the end of the frame, the top-up waits for the next
    ASSERT_EQ(field.remainingCount(), 9);
    const glm::vec3 first = field.extraSpawnPositions.front();
    // Noted before the top-up, which may append a point. With 5 points known, the used one must
    // end at index 4, and the newcomer can follow at index 5.
    const size_t points = field.extraSpawnPositions.size();
    Run(1.f / 60.f);
    EXPECT_EQ(field.remainingCount(), 10);
    // The used point goes to the end of the points known before; the newcomer near the centre joins after it.
    ASSERT_GE(field.extraSpawnPositions.size(), points);
    EXPECT_EQ(field.extraSpawnPositions[points - 1], first);
}

TEST_F(ArenaTest, TheRingOutlivesTheGroundOfAnEnvironmentThatIsGone) {
    Build();
    BattleRoyale& ring = *parts.arena.battleRoyale;
    ASSERT_NE(ring.ground.get(), nullptr);
    // The arena destroyed with none built after it (its template yields nothing yet).
    scene().Destroy(*parts.engine->environment);
    Run(1.f / 60.f);
    EXPECT_EQ(ring.ground.get(), nullptr);
    // A whole match reshapes the ring and scales its ground every frame: none is touched.
    StartMatch();
    Run(5.f);
    EXPECT_LT(ring.radius(), ring.startRadius()) << "the ring shrank without its ground";
    engine::GameObject& next = ArenaScene::MakeEnvironment(scene(), 0);
    // The new ground is attached before the reset, so that the reset can scale it. The scale is a
    // diameter, hence twice the ground radius.
    ring.SetGround(next.transform().Find("GroundMainCollider"));
    ring.ResetRing();
    EXPECT_FLOAT_EQ(ring.ground->localScale().x, 2.f * BattleRoyale::GroundRadius(ring.startRadius()));
}

TEST_F(ArenaTest, TheSurroundingsBoxStaysOnTheUserWhenItIsPushedAside) {
    Build();
    StartMatch();
    Player& user = player();
    const glm::vec3 start = user.rigidBody->position();
    // A rock or a rival shoves the user two units sideways; the box is not touched by it.
    user.rigidBody->SetPosition(start + glm::vec3(2.f, 0.f, 0.f));
    Run(0.1f);
    // The box must have followed the whole push: had it stayed behind, it would be 2 units off,
    // far beyond the 0.05 allowed.
    const glm::vec3 box = user.gridCellDetector->position();
    const glm::vec3 at = user.rigidBody->position();
    EXPECT_NEAR(box.x, at.x, 0.05f);
    EXPECT_NEAR(box.z, at.z, 0.05f);
}

TEST_F(ArenaTest, TheRingWarningIsRaisedOnceNearTheRingAndLoweredOnceBackInside) {
    Build();
    StartMatch();
    Player& user = player();
    const float R = game().arenaRadius();
    const float edge = R - game().gameSettings().battleRoyaleVisibilityRadius;
    auto count = [&](GameEventType e) { return std::count(gameEvents.begin(), gameEvents.end(), e); };
    // Drops the events raised while the match started, so the counts below cover the walk alone.
    gameEvents.clear();
    const struct {
        float distance;
        bool shown;
    } path[] = {{edge - 2.f, false},
                {edge + 1.f, true},
                {edge + 2.f, true},
                {edge - 3.f, false},
                {edge - 4.f, false}};
    // With an arena radius of 50 and a visibility radius of 10 the edge is 40, and the user stands
    // at 38, 41, 42, 37 and 36. Two steps in a row on each side show that the events follow a
    // change, not each update.
    for (const auto& step : path) {
        user.rigidBody->SetPosition({0.f, 0.5f, step.distance});
        // Called directly, so no physics step moves the user between placing and checking.
        user.FixedUpdate();
        EXPECT_EQ(user.shallShowBattleRoyale, step.shown) << step.distance;
    }
    EXPECT_EQ(count(GameEventType::ShowBattleRoyale), 1);
    EXPECT_EQ(count(GameEventType::HideBattleRoyale), 1);
    EXPECT_TRUE(parts.arena.battleRoyale->isVisible == false);
}

TEST_F(ArenaTest, PointsAtTheTopLevelKeepGrowing) {
    Build();
    StartMatch();
    const int top = game().maxCharacterLevel();
    Enemy& enemy = AddEnemy(top - 1, 0, {0.f, 0.5f, 0.f});
    // Exactly the target is enough to rise a level, and the points are spent, leaving 0. At the
    // top level nothing is spent: with a target of 50, a count of 53 stays 53.
    enemy.SetCollectedCount(game().TargetPoint(top - 1));
    EXPECT_EQ(enemy.level(), top);
    EXPECT_EQ(enemy.collectedCount(), 0);
    enemy.SetCollectedCount(game().TargetPoint(top) + 3);
    EXPECT_EQ(enemy.level(), top);
    EXPECT_EQ(enemy.collectedCount(), game().TargetPoint(top) + 3);
}

TEST_F(ArenaTest, ASpeedBoostEasesBackAndEndsWithABonusEvent) {
    Build();
    StartMatch();
    std::vector<BonusType> bonusEvents;
    // Listens before the boost is set, so the single event expected at the end also shows that
    // setting the boost raises none. The lambda writes to a local vector, so the listener is
    // removed at the end.
    EventManager::bonusEvent->AddListener(this, [&](Character*, BonusType t) { bonusEvents.push_back(t); });
    Player& user = player();
    user.SetActiveBonus(BonusType::SpeedBooster);
    EXPECT_FLOAT_EQ(user.speedMultiplier, game().gameSettings().speedBoost);
    // Fixes the start and length so that the rate is known: 1 s into 2 s is 0.5, and the later 1.1
    // s brings the total to 2.1 s, just past the end.
    user.bonusStartTime = engine::Time::time;
    user.bonusDuration = 2.f;
    Run(1.f);
    EXPECT_NEAR(user.bonusRate, 0.5f, 0.02f);
    EXPECT_NEAR(user.speedMultiplier, game().GetSpeedMultiplier(0.5f), 0.05f);
    Run(1.1f);
    EXPECT_EQ(user.activeBonus(), BonusType::None);
    EXPECT_FLOAT_EQ(user.speedMultiplier, 1.f);
    ASSERT_EQ(bonusEvents.size(), 1u);
    EXPECT_EQ(bonusEvents[0], BonusType::None);
    EventManager::bonusEvent->RemoveListener(this);
}

}  // namespace
}  // namespace Tavrin
