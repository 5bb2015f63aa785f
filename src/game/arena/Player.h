#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/arena/Character.h"
#include "game/arena/JoystickInput.h"
#include "game/frame/EventManager.h"

namespace engine {
class Camera;
}

namespace Tavrin {

class Enemy;
class GridCellDetector;

/// The user's character: steered relative to the camera with the floating joystick, fights enemies it touches
/// (on a tie whoever runs into the other wins), warns when the ring is near and is placed for each match.
class Player : public Character {
  public:
    /// The user's name in the feed, as the one who eliminates and the one eliminated alike.
    static constexpr const char* kNickname = "You";

    Player();

    engine::ObjectRef<GridCellDetector> detector;
    /// What the on-screen joystick reports; the joystick writes into it.
    JoystickInput floatingJoystick;
    /// The end-of-match earnings counter's gem intake, wired by the scene.
    std::function<void(int64_t gems)> earningCollector;
    engine::ObjectRef<engine::RigidBody> gridCellDetector;
    /// The camera that steering is relative to.
    engine::ObjectRef<engine::Transform> cameraTransform;
    bool shallShowBattleRoyale = false;
    /// Up while the ring's edge is close: within kEdgeNearUnits, or near enough that the user's run takes it
    /// across within kEdgeLeadSeconds. It drops kEdgeClearSeconds after the danger has passed, so it never
    /// flickers on the border of the zone.
    bool edgeWarning = false;
    static constexpr float kEdgeNearUnits = 4.f;
    static constexpr float kEdgeLeadSeconds = 2.f;
    static constexpr float kEdgeClearSeconds = 0.4f;
    /// A long strong buzz as it comes up, unlike any tap's pulse.
    static constexpr long kEdgeVibrationMs = 300;
    static constexpr int kEdgeVibrationAmplitude = 180;

    int collectedCount() const override;
    int upgradeCount() const;

    void SetFrozen(bool frozen) override;
    void Stop() override;
    void CheckSafeArea() override;
    void AnimationEvent(const std::string& type) override;

    void GameEventHandler(GameEventType eventType);
    engine::Routine PrepareForMatch();
    bool IsFacingEnemy(const Enemy& enemy) const;
    glm::vec3 CalculateInitialPosition() const;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collider& other) override;

  private:
    void Fight(Enemy& enemy);
    void KeepDetectorOnUser();
    void CheckEdgeWarning();
    void ClearEdgeWarning();

    float edgeClearLeft_ = 0.f;
    float lastRingRadius_ = 0.f;
};

}  // namespace Tavrin
