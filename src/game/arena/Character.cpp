/*
 * Turns contacts and elapsed time into growth, bonuses and elimination for a character in the
 * arena. Collisions bring points, bonuses or a diversion; points can raise the level, and SetLevel
 * then exchanges the model with CharacterManager's per-level pool. Update ends the attack
 * animation and the bonus on time, while CheckSafeArea holds the position against the ring and may
 * lead to DidGetEliminated. Gamification, CharacterManager and EventManager are reached through
 * Instance pointers without a null check, so they must be set before points, levels or collisions
 * are handled.
 */
#include "game/arena/Character.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/ArenaView.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/Enemy.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameTags.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

Character::Character() = default;

void Character::SetTarget(Character* value) {
    if (target_ && !value) target_->chaser = nullptr;
    target_ = value;
    if (target_) target_->chaser = this;
    chaseVelocityMultiplier = 1.f;
}

// Raises the level by one at most per call and drops the surplus: with a target of 10, a count of
// 13 becomes the next level with 0 points. At the highest level the count just keeps growing.
void Character::SetCollectedCount(int value) {
    collectedCount_ = value;
    Gamification& g = *Gamification::Instance;
    if (collectedCount_ >= g.TargetPoint(level_) && level_ < g.maxCharacterLevel()) {
        collectedCount_ = 0;
        SetLevel(level_ + 1);
    }
}

// Unfrozen still means locked in height and tilt: the body may slide on the ground and turn about
// Y only.
void Character::SetFrozen(bool frozen) {
    if (!rigidBody) return;
    rigidBody->SetConstraints(frozen ? engine::RigidBodyConstraints::FreezeAll
                                     : engine::RigidBodyConstraints::FreezePositionY |
                                           engine::RigidBodyConstraints::FreezeRotationX |
                                           engine::RigidBodyConstraints::FreezeRotationZ);
}

void Character::SetLevel(int value) {
    Gamification& g = *Gamification::Instance;
    // Must run before level_ changes, because PoolCharacter files the old model under the current
    // level_.
    if (character) PoolCharacter();
    // The first level given to a player (level_ still 0) and a reset to level 1 show no upgrade
    // effect.
    if (side == CharacterSide::Player && value > 1 && value != level_ && level_ > 0) {
        // An earlier effect still waiting would otherwise switch upgradeFx off in the middle of
        // the new one.
        evolveRoutine_.Stop();
        evolveRoutine_ = StartRoutine(EvolveEffect());
    }
    level_ = value;
    character = CharacterManager::Instance->GetCharacterForValue(side, level_);
    character->SetActive(true);
    character->transform().SetParent(body, false);
    character->transform().SetLocalPosition(glm::vec3(0.f));
    character->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    capsuleCollider = character->GetComponent<engine::CapsuleCollider>();
    // SetState(Die) disables the collider of the model, which may then go to the pool in that
    // condition, so a reused model needs it switched on again.
    if (capsuleCollider) capsuleCollider->SetEnabled(true);
    if (side == CharacterSide::Enemy) {
        // A fresh model plays nothing yet, so an enemy's current state is played on it again.
        PlayAnimation(CharacterStateName(state_));
    } else if (level_ > g.playerStartLevel()) {
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MatchActions, "DidUpgrade", "Level",
                                                   level_);
    }
}

engine::Routine Character::EvolveEffect() {
    if (upgradeFx) upgradeFx->SetActive(true);
    EventManager::Instance->SendEvent(SoundEventType::Evolve);
    co_await engine::Wait(1.f);
    if (upgradeFx) upgradeFx->SetActive(false);
}

// Asking for the state already in force does nothing, so its animation isn't restarted. Die plays
// no animation; it only takes the collider out of further contacts.
void Character::SetState(CharacterState value) {
    if (value == state_) return;
    state_ = value;
    switch (value) {
        case CharacterState::Idle:
            PlayAnimation("Idle");
            break;
        case CharacterState::Run:
            PlayAnimation("Run");
            break;
        case CharacterState::Die:
            if (capsuleCollider) capsuleCollider->SetEnabled(false);
            break;
        case CharacterState::Victory:
            PlayAnimation("Victory");
            break;
    }
}

// Sets the shield object and the speed together, so leaving SpeedBooster for any other value puts
// the multiplier back to 1. The timing isn't touched here: OnCollisionEnter sets it, which lets a
// second bonus of the same type renew its time despite the early return.
void Character::SetActiveBonus(BonusType value) {
    if (value == activeBonus_) return;
    activeBonus_ = value;
    if (shield) shield->SetActive(value == BonusType::Shield);
    speedMultiplier =
        value == BonusType::SpeedBooster ? Gamification::Instance->gameSettings().speedBoost : 1.f;
}

// Level decides first and points only break a tie: level 3 with 0 points is stronger than level 2
// with 50. For any pair exactly one of stronger, weaker and equal holds.
bool Character::IsStrongerThan(const Character& other) const {
    return other.level() < level() || (other.level() == level() && other.collectedCount() < collectedCount());
}

bool Character::IsWeakerThan(const Character& other) const {
    return level() < other.level() || (level() == other.level() && collectedCount() < other.collectedCount());
}

bool Character::IsEqualWith(const Character& other) const {
    return level() == other.level() && collectedCount() == other.collectedCount();
}

void Character::StartAttack() {
    PlayAnimation("Attack");
    // Another attack within the half second moves the end further out; Update does the switch
    // back.
    attackEndTime_ = engine::Time::time + 0.5f;
}

void Character::PlayAnimation(const std::string& stateName) {
    if (!character) return;
    animationState = stateName;
    if (ArenaView::play) ArenaView::play(*character, stateName, 0.f);
}

// Relies on level_ still being the level the model was fetched for. The collider belongs to the
// model, so that reference is dropped too; a later SetState(Die) then can't disable it on a model
// in the pool.
void Character::PoolCharacter() {
    if (!character) return;
    CharacterManager::Instance->PoolCharacter(level_, character);
    character = nullptr;
    capsuleCollider = nullptr;
}

// Turns the obstacle's position a quarter turn to a random side about the character, then takes
// the result as a direction from the world origin and aims at spawnRange along it. The SetTarget
// for positions is empty in this class, so only an override acts on the new target.
void Character::Divert(const glm::vec3& from) {
    const float angle = engine::Random::Range(0, 2) == 0 ? 90.f : -90.f;
    const glm::vec3 rotated = Utilities::RotateAroundPoint(from, transform().position(), angle);
    SetTarget(Utilities::SafeNormalize(rotated) * Gamification::Instance->gameSettings().spawnRange);
}

void Character::Stop() {
    velocity = glm::vec3(0.f);
    if (!rigidBody) return;
    rigidBody->SetVelocity(glm::vec3(0.f));
    rigidBody->SetAngularVelocity(glm::vec3(0.f));
}

// Distances here are squared to save the root: at (3, 0, 4) distanceToCenter is 25. It is updated
// even when the test is skipped, which happens without a ring radius or under a shield.
void Character::CheckSafeArea() {
    Gamification& g = *Gamification::Instance;
    const glm::vec3 p = rigidBody ? rigidBody->position() : transform().position();
    distanceToCenter = glm::dot(p, p);
    if (!(g.arenaRadius() > 0.f) || activeBonus_ == BonusType::Shield) return;
    if (distanceToCenter > g.arenaSqrRadius) {
        DidGetEliminated("", EliminationType::BattleRoyale);
        // The character is already inactive, and an enemy already pooled, so nothing more may
        // steer it.
        return;
    }
    // The margin is in squared units too: with arenaSqrRadius at 400, it begins at 396, about 19.9
    // from the centre. There the last five, and everyone in a death match, turn to the centre;
    // other enemies do so on a coin flip at each call.
    if (side == CharacterSide::Enemy && g.arenaSqrRadius - distanceToCenter <= 4.f &&
        (isLastFive || g.deathMatchStarted() || Utilities::fiftyPercent()))
        targetPos = glm::vec3(0.f);
}

// Runs the elimination in a fixed order: Die first, so isAttackable turns false and the collider
// goes off, then the pieces, which need level_ and the position, and only then the removal or the
// player's events.
void Character::DidGetEliminated(const std::string& eliminator, EliminationType type) {
    Gamification& g = *Gamification::Instance;
    EventManager& events = *EventManager::Instance;
    SetState(CharacterState::Die);
    CharacterManager::Instance->CreateCharacterPiece(level_, transform().position());
    SetFrozen(true);
    const bool defeat = type == EliminationType::Defeat;
    if (side == CharacterSide::Player) {
        // Ranked before the event goes out, so its handlers can already read the result.
        g.RankEliminatedPlayer();
        events.SendEvent(GameEventType::PlayerDidGetEliminated);
        events.SendAnnounceEvent(eliminator, nickname, true, type);
        events.SendEvent(defeat ? SoundEventType::EliminatedByEnemy
                                : SoundEventType::EliminatedByBattleRoyale);
        events.SendAnalyticsEvent(AnalyticsType::MatchActions,
                                  defeat ? "EliminatedByEnemy" : "EliminatedByBattleRoyale", "", 0);
    } else {
        // RemoveEnemy takes the enemy off the live list and pools it, so whoever handles the
        // announcement already gets the lower enemy count. The nickname survives pooling and can
        // still be announced.
        CharacterManager::Instance->RemoveEnemy(static_cast<Enemy&>(*this));
        events.SendAnnounceEvent(eliminator, nickname, false, type);
    }
    gameObject().SetActive(false);
}

void Character::Update() {
    // A negative attackEndTime_ means no attack is running.
    if (attackEndTime_ >= 0.f && engine::Time::time >= attackEndTime_) {
        attackEndTime_ = -1.f;
        PlayAnimation(side == CharacterSide::Player ? CharacterStateName(state_) : "Run");
    }
    if (activeBonus_ != BonusType::SpeedBooster && activeBonus_ != BonusType::Shield) return;
    const float elapsed = engine::Time::time - bonusStartTime;
    // Expiry is tested before the division below, so a duration of 0 ends the bonus at once and
    // never becomes a divisor.
    if (bonusDuration <= elapsed) {
        SetActiveBonus(BonusType::None);
        EventManager::Instance->SendBonusEvent(this, BonusType::None);
        return;
    }
    // With 2 of 8 seconds gone, progress is 0.25 and bonusRate, the share left, is 0.75.
    const float progress = glm::clamp(elapsed / bonusDuration, 0.f, 1.f);
    bonusRate = 1.f - progress;
    if (activeBonus_ == BonusType::SpeedBooster)
        speedMultiplier = Gamification::Instance->GetSpeedMultiplier(progress);
}

// Deactivation ends an attack under way, as it ends any timed sequence.
void Character::OnDisable() {
    attackEndTime_ = -1.f;
}

void Character::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GameTags::Collectible)) return;
    Collectible* c = other.gameObject().GetComponentInParent<Collectible>();
    // Only an idle collectible starts to flee, so a second character coming near doesn't change
    // whom it runs from.
    if (c && c->state() == CharacterState::Idle) c->Escape(&transform());
}

void Character::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(GameTags::Collectible)) return;
    if (Collectible* c = other.gameObject().GetComponentInParent<Collectible>()) c->StopEscaping();
}

// Sorts contacts by the other object's tag. The player's points go through
// Gamification::DidCollect, an enemy's straight into its own SetCollectedCount.
void Character::OnCollisionEnter(engine::Collider& other) {
    Gamification& g = *Gamification::Instance;
    EventManager& events = *EventManager::Instance;
    engine::GameObject& o = other.gameObject();
    const bool isPlayer = side == CharacterSide::Player;
    if (o.CompareTag(GameTags::Collectible)) {
        Collectible* c = o.GetComponentInParent<Collectible>();
        if (!c) return;
        // Position and type are read before Die is set, so DidCollect doesn't depend on what that
        // change does to the object.
        const glm::vec3 pos = c->transform().position();
        const CollectibleType type = c->type;
        c->SetState(CharacterState::Die);
        if (isPlayer) {
            g.DidCollect(type, pos);
            Utilities::Haptic(HapticImpact::Medium);
            events.SendEvent(SoundEventType::CollectStandard);
        } else {
            SetCollectedCount(collectedCount() + 1);
        }
        StartAttack();
    } else if (o.CompareTag(GameTags::Obstacle)) {
        if (side == CharacterSide::Enemy)
            Divert(o.transform().position());
        else
            Utilities::Haptic(HapticImpact::Light);
    } else if (o.CompareTag(GameTags::CharacterPiece)) {
        engine::GameObject& piece = o;
        const glm::vec3 pos = piece.transform().position();
        // Deactivates the piece and returns the points recorded for it, or 0 if there is no
        // record, as on a second contact with a piece already taken.
        const int points = CharacterManager::Instance->RemoveCharacterPiece(piece);
        if (isPlayer) {
            g.DidCollect(points, pos);
            Utilities::Haptic(HapticImpact::Heavy);
            events.SendEvent(SoundEventType::CollectCharacterPiece);
        } else {
            SetCollectedCount(collectedCount() + points);
        }
    } else if (o.CompareTag(GameTags::Bonus)) {
        Bonus* bonus = o.GetComponentInParent<Bonus>();
        if (!bonus) return;
        // Comes first because GetBonusDuration is asked about activeBonus_, which this call sets.
        SetActiveBonus(bonus->type);
        bonusStartTime = engine::Time::time;
        bonusDuration = g.GetBonusDuration(activeBonus_, isPlayer);
        bonus->CollectHandler();
        events.SendEvent(GameEventType::BonusWasCollected);
        events.SendBonusEvent(this, bonus->type);
        if (isPlayer) {
            g.CountPlayerBonus();
            const bool speed = bonus->type == BonusType::SpeedBooster;
            events.SendEvent(speed ? SoundEventType::CollectSpeedBoost : SoundEventType::CollectShield);
            events.SendAnalyticsEvent(AnalyticsType::MatchActions, "PlayerCollectBonus",
                                      BonusTypeName(bonus->type), 0);
            events.SendMatchAlertEvent("alert.bonus", speed ? MatchAlertColor::Green : MatchAlertColor::Blue,
                                       0.f);
        }
        Utilities::Haptic(HapticImpact::Medium);
    }
}

}  // namespace Tavrin
