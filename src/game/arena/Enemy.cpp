/*
 * Steers computer-driven characters by keeping one point, targetPos, and running toward it on
 * physics steps. Trigger callbacks choose what to follow, prey or otherwise a collectible;
 * FixedUpdate turns that choice into a point, drops it once it no longer holds, then turns and
 * moves the body. With neither prey nor food the point is a random one, redrawn on arrival.
 * Contacts between two enemies are settled in OnCollisionEnter by the stronger one's callback.
 */
#include "game/arena/Enemy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/GameTags.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

constexpr float kTiny = 0.00001f;

}  // namespace

// Null when the collider sits less than two levels deep or its root carries no Enemy, so callers
// must test the result.
Enemy* Enemy::OfModelCollider(engine::Collider& collider) {
    engine::Transform* parent = collider.gameObject().transform().parent();
    engine::Transform* root = parent ? parent->parent() : nullptr;
    return root ? root->gameObject().GetComponent<Enemy>() : nullptr;
}

Enemy::Enemy() {
    side = CharacterSide::Enemy;
}

std::string Enemy::collectionLabel() const {
    return std::to_string(collectedCount()) + "/" +
           std::to_string(Gamification::Instance->TargetPoint(level()));
}

float Enemy::fillRate() const {
    return static_cast<float>(collectedCount()) /
           static_cast<float>(Gamification::Instance->TargetPoint(level()));
}

void Enemy::Reset() {
    wasDetected = false;
    didLeaveDetector = false;
    isLastFive = false;
    SetFrozen(false);
    if (capsuleCollider) capsuleCollider->SetEnabled(true);
    SetTarget(static_cast<Character*>(nullptr));
    targetCollectible = nullptr;
    chaseVelocityMultiplier = 1.f;
    SetActiveBonus(BonusType::None);
}

void Enemy::SetTarget(const glm::vec3& pos) {
    targetPos = pos;
    if (state() != CharacterState::Run) SetState(CharacterState::Run);
}

void Enemy::SetTarget() {
    // Draws in a fixed order: compilers order the arguments of one call differently.
    const float z = engine::Random::Range(-randTargetDistance, randTargetDistance);
    const float x = engine::Random::Range(-randTargetDistance, randTargetDistance);
    targetPos = glm::vec3(x, transform().position().y, z);
    SetState(CharacterState::Run);
}

void Enemy::LookAtTarget() {
    if (!body) return;
    const glm::vec3 to = targetPos - transform().position();
    // A target on the enemy's own spot has no direction, and normalizing a zero vector would give
    // NaN, so the rotation stays. Both sides are squared lengths.
    if (glm::dot(to, to) <= kTiny * kTiny) return;
    const glm::quat look = glm::quatLookAtLH(glm::normalize(to), glm::vec3(0.f, 1.f, 0.f));
    // Turns by a share of the remaining angle: with a 0.02 s step, 10 * 0.02 = 0.2, a fifth of it
    // each step.
    body->SetRotation(engine::Math::Slerp(body->rotation(), look, 10.f * engine::Time::fixedDeltaTime));
}

void Enemy::RunToTarget() {
    const GameSettings& settings = Gamification::Instance->gameSettings();
    glm::vec3 to = targetPos - rigidBody->position();
    to.y = 0.f;
    SetTargetDir(Utilities::SafeNormalize(to));
    // The factor fixedDeltaTime * 60 is 1 at 60 physics steps a second, so characterVelocity is
    // the plain speed at that rate.
    velocity = targetDir() * settings.characterVelocity * engine::Time::fixedDeltaTime * 60.f *
               chaseVelocityMultiplier * speedMultiplier;
    rigidBody->SetVelocity(velocity);
    rigidBody->SetAngularVelocity(glm::vec3(0.f));
    // Within one unit of a wander point a new one is drawn; prey or food keeps its point, which
    // FixedUpdate refreshes.
    if (glm::dot(to, to) < 1.f && !target() && !targetCollectible) SetTarget();
}

void Enemy::FixedUpdate() {
    if (!Config::isMatchActive() || state() != CharacterState::Run) return;
    Gamification& g = *Gamification::Instance;
    const GameSettings& settings = g.gameSettings();
    const glm::vec3 pos = rigidBody->position();
    if (Character* prey = target()) {
        targetPos = glm::vec3(prey->transform().position().x, pos.y, prey->transform().position().z);
        const glm::vec3 d = targetPos - pos;
        // targetPos takes this enemy's own height, so d is flat. With a squared range of 400 and d
        // = (12, 0, 16) the sum is exactly 400, not above it, and tooLong stays false however long
        // the chase has lasted.
        const bool tooLong = engine::Time::time - spawnTime > settings.enemyInitialChaseDuration &&
                             glm::dot(d, d) > g.enemyStopChaseRangeSqr;
        if (IsWeakerThan(*prey) || tooLong || !prey->gameObject().activeInHierarchy()) {
            SetTarget();
            SetTarget(static_cast<Character*>(nullptr));
        } else if (!g.deathMatchStarted()) {
            // Before the death match a chase slows by the same factor each step: at 0.99, a
            // hundred steps leave about 0.37 of the speed. Chasing during the death match puts it
            // back to full.
            chaseVelocityMultiplier *= settings.chaseVelocityDecrement;
        } else if (chaseVelocityMultiplier < 1.f) {
            chaseVelocityMultiplier = 1.f;
        }
    } else if (targetCollectible) {
        // GridCell switches its collectibles off with the cell, so food can drop out of play
        // without being eaten; it is then given up for a wander point.
        if (targetCollectible->activeInHierarchy()) {
            const glm::vec3 food = targetCollectible->transform().position();
            targetPos = glm::vec3(food.x, pos.y, food.z);
        } else {
            SetTarget();
            targetCollectible = nullptr;
        }
    }
    LookAtTarget();
    RunToTarget();
    CheckSafeArea();
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag(GameTags::Detector)) {
        if (!wasDetected) wasDetected = true;
    } else if (o.CompareTag(GameTags::Enemy)) {
        if (!target()) {
            Enemy* other_enemy = OfModelCollider(other);
            if (other_enemy && other_enemy != this && !other_enemy->chaser && !other_enemy->target() &&
                IsStrongerThan(*other_enemy))
                SetTarget(other_enemy);
        }
    } else if (o.CompareTag(GameTags::Player)) {
        Player* user = CharacterManager::Instance->player;
        if (user && !target() && IsStrongerThan(*user)) {
            // The user can be taken over from another chaser: that one loses its target and is
            // diverted before this enemy sets its own.
            if (Character* rival = user->chaser) {
                rival->SetTarget(static_cast<Character*>(nullptr));
                rival->Divert(o.transform().position());
            }
            SetTarget(user);
        }
    } else if (o.CompareTag(GameTags::Collectible) || o.CompareTag(GameTags::CharacterPiece)) {
        if (!target() && !targetCollectible && o.activeInHierarchy()) targetCollectible = &o;
    }
    Character::OnTriggerEnter(other);
}

void Enemy::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(GameTags::Detector) && wasDetected) didLeaveDetector = true;
    Character::OnTriggerExit(other);
}

void Enemy::OnCollisionEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GameTags::Enemy)) {
        Character::OnCollisionEnter(other);
        return;
    }
    Enemy* rival = OfModelCollider(other);
    if (!rival || rival == this || !isAttackable() || !rival->isAttackable()) return;
    // If both enemies get the contact, only the stronger one's call acts; equal strength leaves
    // both standing, and so does a Shield on the weaker.
    if (IsStrongerThan(*rival) && rival->activeBonus() != BonusType::Shield) {
        if (target() == rival) SetTarget(static_cast<Character*>(nullptr));
        rival->DidGetEliminated(nickname, EliminationType::Defeat);
    }
}

}  // namespace Tavrin
