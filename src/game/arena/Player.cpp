/*
 * Turns joystick input into the user's movement, settles fights with enemies and keeps a second
 * body, gridCellDetector, travelling along. During a match FixedUpdate reads the stick relative to
 * the camera, sets velocity and rotation, then pulls the detector after the user and checks the
 * ring. That check keeps state between steps, so its events, sound and vibration come at changes
 * and not on each step. Match events arrive through GameEventHandler: PrepareForMatch resets and
 * places the user in timed stages, and the end events freeze it.
 */
#include "game/arena/Player.h"
#include "game/frame/GameLayers.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCellDetector.h"
#include "game/frame/Config.h"
#include "game/frame/GameTags.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

// Drops the height before normalizing, so a tilted camera does not slow the user: a forward
// pointing 60 degrees down has a flat length of 0.5, which is stretched back to 1.
glm::vec3 Flat(const glm::vec3& v) {
    return Utilities::SafeNormalize(glm::vec3(v.x, 0.f, v.z));
}

}  // namespace

Player::Player() {
    side = CharacterSide::Player;
    nickname = kNickname;
}

int Player::collectedCount() const {
    return Gamification::Instance->currentCollection();
}

int Player::upgradeCount() const {
    return level() - Gamification::Instance->playerStartLevel();
}

void Player::SetFrozen(bool frozen) {
    Character::SetFrozen(frozen);
    // Copied after the base call, so the detector gets the constraints as that call leaves them
    // and is held or released together with the user.
    if (gridCellDetector && rigidBody) gridCellDetector->SetConstraints(rigidBody->constraints());
}

void Player::Stop() {
    Character::Stop();
    if (!gridCellDetector) return;
    gridCellDetector->SetVelocity(glm::vec3(0.f));
    gridCellDetector->SetAngularVelocity(glm::vec3(0.f));
}

void Player::AnimationEvent(const std::string& type) {
    if (type == "DidCompleteAttack")
        SetState(Config::isPointerDown ? CharacterState::Run : CharacterState::Idle);
}

void Player::Start() {
    SetLevel(Gamification::Instance->playerLevel);
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
}

void Player::FixedUpdate() {
    if (!Config::isMatchActive() || state() == CharacterState::Die) return;
    const GameSettings& settings = Gamification::Instance->gameSettings();
    if (Config::isPointerDown) {
        const glm::vec3 forward =
            cameraTransform ? Flat(cameraTransform->forward()) : glm::vec3(0.f, 0.f, 1.f);
        const glm::vec3 right = cameraTransform ? Flat(cameraTransform->right()) : glm::vec3(1.f, 0.f, 0.f);
        const float h = floatingJoystick.Horizontal();
        const float v = floatingJoystick.Vertical();
        desiredMoveDirection = forward * v + right * h;
        // Normalizing removes how far the stick is pushed: halfway or fully, it gives the same
        // speed, and only its direction counts.
        SetTargetDir(Utilities::SafeNormalize(desiredMoveDirection));
        velocity =
            targetDir() * settings.characterVelocity * engine::Time::fixedDeltaTime * 60.f * speedMultiplier;
        // A held but centred stick has no direction to look along; normalizing zero would give
        // NaN, so the last rotation stays.
        if (glm::dot(desiredMoveDirection, desiredMoveDirection) >= 1e-10f) {
            const glm::quat look =
                glm::quatLookAtLH(glm::normalize(desiredMoveDirection), glm::vec3(0.f, 1.f, 0.f));
            rigidBody->MoveRotation(
                engine::Math::Slerp(rigidBody->rotation(), look, settings.characterRotationSpeed));
        }
        // Only Idle becomes Run, so any other state is left alone while the pointer is held; after
        // an attack, AnimationEvent picks Run or Idle.
        if (state() == CharacterState::Idle) SetState(CharacterState::Run);
        rigidBody->SetVelocity(velocity);
        rigidBody->SetAngularVelocity(glm::vec3(0.f));
        Gamification::Instance->MovePlayer(rigidBody->position());
    } else if (state() != CharacterState::Idle) {
        SetState(CharacterState::Idle);
        Stop();
    }
    KeepDetectorOnUser();
    CheckSafeArea();
}

void Player::KeepDetectorOnUser() {
    // The box moves with the user's velocity, plus whatever closes the gap left when rocks or rivals pushed
    // the user aside, so the cells always light up around the user and not around a point drifting away.
    if (!gridCellDetector) return;
    const glm::vec3 gap = rigidBody->position() - gridCellDetector->position();
    // Dividing the gap by the step closes it within one step: 0.1 units at 0.02 s adds 5 units a
    // second, and 5 * 0.02 = 0.1. The gap in height is left out.
    gridCellDetector->SetVelocity(velocity + glm::vec3(gap.x, 0.f, gap.z) / engine::Time::fixedDeltaTime);
}

void Player::CheckSafeArea() {
    Character::CheckSafeArea();
    Gamification& g = *Gamification::Instance;
    // An areaMinRadius of 20 turns the display on once the ring is under 40, wherever the user
    // stands. shallShowBattleRoyale remembers the last answer, so an event goes out only when it
    // changes.
    const bool show = g.arenaRadius() < 2.f * g.gameSettings().areaMinRadius ||
                      distanceToCenter > g.battleRoyaleCheckSqrRadius;
    if (show && !shallShowBattleRoyale) {
        shallShowBattleRoyale = true;
        EventManager::Instance->SendEvent(GameEventType::ShowBattleRoyale);
    } else if (!show && shallShowBattleRoyale) {
        shallShowBattleRoyale = false;
        EventManager::Instance->SendEvent(GameEventType::HideBattleRoyale);
    }
    CheckEdgeWarning();
}

void Player::CheckEdgeWarning() {
    const Gamification& g = *Gamification::Instance;
    const float ring = g.arenaRadius();
    if (state() == CharacterState::Die || !(ring > 0.f)) {
        ClearEdgeWarning();
        return;
    }
    const glm::vec3 p = rigidBody ? rigidBody->position() : transform().position();
    const glm::vec2 flat(p.x, p.z);
    const float fromCentre = glm::length(flat);
    const float gap = ring - fromCentre;
    // The edge closes in at the user's outward speed plus the ring's own shrinking.
    const float shrink =
        lastRingRadius_ > ring ? (lastRingRadius_ - ring) / engine::Time::fixedDeltaTime : 0.f;
    lastRingRadius_ = ring;
    // The part of the velocity that points away from the centre: at (30, 40) with velocity (6, 8)
    // it is 500 / 50 = 10. Running inward gives a negative value, clamped below so that it cannot
    // hide the ring's shrinking.
    const float outward =
        fromCentre > 1e-4f ? glm::dot(glm::vec2(velocity.x, velocity.z), flat) / fromCentre : 0.f;
    const float closing = std::max(outward, 0.f) + shrink;
    const bool danger = gap < kEdgeNearUnits || gap < closing * kEdgeLeadSeconds;
    if (danger) {
        // Each dangerous step refills the timer, so the warning ends only after kEdgeClearSeconds
        // without danger in a row; a gap hovering at the limit does not set off the sound again
        // and again.
        edgeClearLeft_ = kEdgeClearSeconds;
        if (!edgeWarning) {
            edgeWarning = true;
            EventManager::Instance->SendEvent(SoundEventType::EdgeWarning);
            Utilities::Vibrate(kEdgeVibrationMs, kEdgeVibrationAmplitude);
        }
    } else if (edgeWarning && (edgeClearLeft_ -= engine::Time::fixedDeltaTime) <= 0.f) {
        edgeWarning = false;
    }
}

void Player::ClearEdgeWarning() {
    edgeWarning = false;
    edgeClearLeft_ = 0.f;
}

void Player::OnCollisionEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GameTags::Enemy)) {
        Character::OnCollisionEnter(other);
        return;
    }
    if (Enemy* enemy = other.gameObject().GetComponentInParent<Enemy>()) Fight(*enemy);
}

void Player::Fight(Enemy& enemy) {
    Gamification& g = *Gamification::Instance;
    EventManager& events = *EventManager::Instance;
    // Contacts can arrive while either side is already out of play in the same step.
    if (!isAttackable() || !enemy.isAttackable()) return;
    const bool equal = IsEqualWith(enemy);
    // Strength decides unless it is equal; then the user wins only by running at the enemy.
    const bool userWins = equal ? IsFacingEnemy(enemy) : IsStrongerThan(enemy);
    Character& loser = userWins ? static_cast<Character&>(enemy) : *this;
    // A Shield on the losing side cancels the whole outcome, including the count and the gems;
    // only the haptic below remains.
    if (loser.activeBonus() != BonusType::Shield) {
        if (userWins) {
            StartAttack();
            enemy.DidGetEliminated(nickname, EliminationType::Defeat);
            g.CountPlayerElimination();
            events.SendEvent(SoundEventType::EliminateEnemy);
            if (earningCollector) earningCollector(g.eliminateGemEarning());
            events.SendEvent(UIRefreshType::Earnings);
            events.SendEvent(GameEventType::ShowEliminationGemEarning);
            events.SendAnalyticsEvent(AnalyticsType::MatchActions, "EliminatedEnemy", "", 0);
        } else {
            // The enemy lets go of its target before the user is eliminated, so it is not left
            // chasing someone out of play.
            enemy.SetTarget(static_cast<Character*>(nullptr));
            DidGetEliminated(enemy.nickname, EliminationType::Defeat);
            Stop();
        }
    }
    Utilities::Haptic(HapticImpact::Heavy);
}

bool Player::IsFacingEnemy(const Enemy& enemy) const {
    const glm::vec3 a = Utilities::SafeNormalize(desiredMoveDirection) * 100.f;
    // b points from the enemy to the user, so running straight at the enemy gives 180 degrees. The
    // limit of 120 accepts directions up to 60 degrees off that line; running sideways gives 90
    // and fails.
    const glm::vec3 b =
        Utilities::SafeNormalize(transform().position() - enemy.transform().position()) * 100.f;
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) return false;
    // Rounding can push the ratio just past 1 or -1, where the arc cosine is undefined.
    const float cosine = glm::clamp(glm::dot(a, b) / lengths, -1.f, 1.f);
    return glm::degrees(engine::Math::Acos(cosine)) >= 120.f;
}

glm::vec3 Player::CalculateInitialPosition() const {
    Gamification& g = *Gamification::Instance;
    const uint32_t mask = engine::LayerMask::ForLayer(GameLayers::Environment);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(scene());
    // Repeats until a spot is free of obstacles, so the arena must have one. With g.radius() at
    // 100 the spot lies 25 to 50 units from the centre.
    for (;;) {
        const float radius = g.radius() * engine::Random::Range(0.25f, 0.5f);
        const float angle = engine::Random::Range(0.f, 360.f);
        const glm::vec3 candidate =
            Utilities::RotateAroundPoint(glm::vec3(0.f, 0.f, radius), glm::vec3(0.f), angle);
        auto hit = physics.SphereCast(glm::vec3(candidate.x, 10.5f, candidate.z), 1.5f,
                                      glm::vec3(0.f, -1.f, 0.f), 10.f, mask);
        if (hit && hit->collider->gameObject().CompareTag(GameTags::Obstacle)) {
            engine::Log::Info("Chceking another position for Player");
            continue;
        }
        return glm::vec3(candidate.x, 0.5f, candidate.z);
    }
}

void Player::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            SetFrozen(true);
            ClearEdgeWarning();
            if (eventType == GameEventType::PlayerDidWin) {
                Stop();
                Utilities::Haptic(HapticNotification::Success);
            } else {
                Utilities::Haptic(HapticNotification::Error);
            }
            if (detector) detector->SetIsEnabled(false);
            break;
        case GameEventType::PlayerShallUpgrade:
            SetLevel(Gamification::Instance->playerLevel);
            if (state() == CharacterState::Run) PlayAnimation("Run");
            Utilities::Haptic(HapticNotification::Success);
            break;
        case GameEventType::PrepareForMatch:
            gameObject().SetActive(true);
            StartRoutine(PrepareForMatch());
            break;
        default:
            break;
    }
}

engine::Routine Player::PrepareForMatch() {
    Gamification& g = *Gamification::Instance;
    SetTargetDir(glm::vec3(0.f, 0.f, 1.f));
    SetFrozen(false);
    SetActiveBonus(BonusType::None);
    SetLevel(g.playerStartLevel());
    g.ResetPlayerLevel();
    EventManager::Instance->SendEvent(UIRefreshType::PlayerLevel);
    g.SetCurrentCollection(0);
    co_await engine::Wait(0.1f);

    const glm::vec3 p = CalculateInitialPosition();
    const glm::vec3 start(p.x, 0.5f, p.z);
    rigidBody->MovePosition(start);
    if (detector) detector->transform().SetPosition(start);
    if (gridCellDetector) gridCellDetector->MovePosition(start);
    g.MovePlayer(start);
    rigidBody->MoveRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    EventManager::Instance->SendEvent(GameEventType::UpdateMiniMap);
    co_await engine::Wait(0.1f);

    // Switched on only after it has been moved, so it does not start sensing around the user's
    // previous place.
    if (detector) detector->SetIsEnabled(true);
    g.PrepareForMatch();
    CharacterManager::Instance->PrepareForMatch();
    Config::isPlayerAlive = true;
    SetState(CharacterState::Idle);
    // The flag is cleared along with the Hide event, so the next CheckSafeArea starts from hidden
    // and sends Show if it is needed.
    shallShowBattleRoyale = false;
    EventManager::Instance->SendEvent(GameEventType::HideBattleRoyale);
    ClearEdgeWarning();
    // Without the current radius here, the first edge check could take the difference from the
    // last match's ring for shrinking.
    lastRingRadius_ = g.arenaRadius();
}

}  // namespace Tavrin
