#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class MeshRenderer;
}

namespace Tavrin {

/// Sits on a character's upgrade effect: while the effect shows, the new level model pops up in size and
/// settles back, on screen only (the colliders keep their size).
class UpgradePop : public engine::Component {
  public:
    static constexpr float kSeconds = 0.4f;
    static constexpr float kGrowth = 0.3f;

    /// The pop's scale a time after the effect showed: 1 at both ends, 1 + kGrowth half way.
    static float ScaleAt(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::MeshRenderer* Model() const;

    float elapsed_ = 0.0f;
    engine::ObjectRef<engine::MeshRenderer> popped_;
};

}  // namespace Tavrin
