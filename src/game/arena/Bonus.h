#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/BonusType.h"

namespace engine {
class GameObject;
class CapsuleCollider;
}  // namespace engine

namespace Tavrin {

/// A pick-up that gives whoever runs into it a speed boost or a shield.
class Bonus : public engine::Component {
  public:
    BonusType type = BonusType::None;
    engine::GameObject* body = nullptr;
    engine::GameObject* fx = nullptr;
    engine::CapsuleCollider* capsuleCollider = nullptr;

    void CollectHandler();

  private:
    engine::Routine FinishPickUp();
};

}  // namespace Tavrin
