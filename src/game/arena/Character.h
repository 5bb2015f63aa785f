#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/anim/AnimationEventListener.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/BonusType.h"
#include "game/frame/CharacterState.h"

namespace engine {
class RigidBody;
class CapsuleCollider;
class Transform;
}  // namespace engine

namespace Tavrin {

/// What the user's character and the enemies share: level and points, the level model, the bonus in force,
/// the chase link, eating, the ring check and the elimination sequence.
class Character : public engine::AnimationEventHandler, public engine::AnimationEventListener {
  public:
    Character();
    /// The level model's animator sends its events ("DidCompleteAttack") up to the character.
    void AnimationEvent(const std::string& /*type*/) override {}

    CharacterSide side = CharacterSide::None;
    engine::ObjectRef<engine::Transform> body;
    engine::ObjectRef<engine::RigidBody> rigidBody;
    engine::ObjectRef<engine::CapsuleCollider> capsuleCollider;
    engine::ObjectRef<engine::GameObject> upgradeFx;
    engine::ObjectRef<engine::GameObject> shield;
    std::string nickname;
    engine::ObjectRef<Character> chaser;
    bool isLastFive = false;
    float distanceToCenter = 0.f;
    engine::ObjectRef<engine::GameObject> character;
    glm::vec3 velocity{0.f};
    glm::vec3 desiredMoveDirection{0.f};
    glm::vec3 targetPos{0.f};
    float chaseVelocityMultiplier = 1.f;
    float bonusRate = 0.f;
    float speedMultiplier = 1.f;
    float bonusStartTime = 0.f;
    float bonusDuration = 0.f;
    /// The animation state last asked for; what a viewer of the model would see playing.
    std::string animationState;

    Character* target() const { return target_; }
    virtual void SetTarget(Character* value);
    virtual int collectedCount() const { return collectedCount_; }
    virtual void SetCollectedCount(int value);
    virtual glm::vec3 targetDir() const { return targetDir_; }
    virtual void SetTargetDir(const glm::vec3& value) { targetDir_ = value; }
    virtual void SetFrozen(bool frozen);
    int level() const { return level_; }
    void SetLevel(int value);
    CharacterState state() const { return state_; }
    void SetState(CharacterState value);
    BonusType activeBonus() const { return activeBonus_; }
    void SetActiveBonus(BonusType value);
    bool isAttackable() const { return state_ == CharacterState::Idle || state_ == CharacterState::Run; }

    bool IsStrongerThan(const Character& other) const;
    bool IsWeakerThan(const Character& other) const;
    bool IsEqualWith(const Character& other) const;

    /// Plays "Attack"; half a second later the state's animation ("Run" for an enemy) takes over again.
    void StartAttack();
    void PlayAnimation(const std::string& stateName);
    void PoolCharacter();
    virtual void SetTarget(const glm::vec3& /*pos*/) {}
    virtual void Divert(const glm::vec3& from);
    virtual void Stop();
    virtual void CheckSafeArea();
    void DidGetEliminated(const std::string& eliminator, EliminationType type);

    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(engine::Collider& other) override;

  protected:
    engine::Routine EvolveEffect();
    /// Upgrade effects run on their own handle, so a level change never stops the attack sequence.
    engine::RoutineHandle evolveRoutine_;

  private:
    // A timer rather than a timed sequence: eating happens many times a second and must not allocate.
    float attackEndTime_ = -1.f;
    engine::ObjectRef<Character> target_;
    int collectedCount_ = 0;
    glm::vec3 targetDir_{0.f};
    int level_ = 0;
    CharacterState state_ = CharacterState::Idle;
    BonusType activeBonus_ = BonusType::None;
};

}  // namespace Tavrin
