#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/CharacterState.h"
#include "game/state/CollectibleType.h"

namespace engine {
class GameObject;
class RigidBody;
class Transform;
}  // namespace engine

namespace Tavrin {

class CollectibleManager;
class GridCell;

/// A small creature on the field: idles, flees straight away from a character that comes close and is eaten
/// on contact. It carries a visual model only while its grid cell is switched on.
class Collectible : public engine::Component {
  public:
    engine::ObjectRef<CollectibleManager> manager;
    CollectibleType type = CollectibleType::None;
    int sector = -1;
    engine::ObjectRef<GridCell> parentCell;
    engine::ObjectRef<engine::GameObject> body;
    engine::ObjectRef<engine::RigidBody> rigidBody;
    engine::ObjectRef<engine::Transform> chaser;
    /// The animation state last asked for.
    std::string animationState;

    CharacterState state() const { return state_; }
    void SetState(CharacterState value);
    void Escape(engine::Transform* from);
    void StopEscaping();
    void Stop();
    void CheckGridCell();
    void AddBody();
    void RemoveBody();
    void PlayAnimation(const std::string& stateName, float offset);
    std::string idleState() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

  private:
    CharacterState state_ = CharacterState::Idle;
};

}  // namespace Tavrin
