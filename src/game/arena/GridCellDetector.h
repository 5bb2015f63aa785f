#pragma once

#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

namespace Tavrin {

/// The box trigger that travels with the user and switches grid cells on as it reaches them and off as it
/// leaves them.
class GridCellDetector : public engine::Component {
  public:
    engine::BoxCollider* boxCollider = nullptr;

    bool isEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool value);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool isEnabled_ = true;
};

}  // namespace Tavrin
