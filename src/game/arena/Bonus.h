#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/BonusType.h"

namespace engine {
class GameObject;
class CapsuleCollider;
}  // namespace engine

namespace Tavrin {

/// A pick-up that gives whoever runs into it a speed boost or a shield.
class Bonus : public engine::Component {
  public:
    BonusType type = BonusType::None;
    engine::ObjectRef<engine::GameObject> body;
    engine::ObjectRef<engine::GameObject> fx;
    engine::ObjectRef<engine::CapsuleCollider> capsuleCollider;

    void CollectHandler();

  private:
    engine::Routine FinishPickUp();
};

}  // namespace Tavrin
