#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class MeshRenderer;
}

namespace Tavrin {

/// Sits on a character's upgrade effect: while the effect shows, the new level model grows out of the old
/// one's size past its own and settles, so the player sees it get larger; on screen only (the colliders keep
/// their size).
class UpgradePop : public engine::Component {
  public:
    static constexpr float kSeconds = 0.6f;
    static constexpr float kGrowth = 0.25f;
    /// The start when the old size is not known (the first level-up of a character).
    static constexpr float kFallbackFrom = 0.88f;

    /// The scale a time after the effect showed, growing from `from` (the old model's height over the new
    /// one's): `from` at the start, 1 + kGrowth at 40 %, 1 at the end.
    static float ScaleAt(float seconds, float from = kFallbackFrom);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::MeshRenderer* Model() const;

    float elapsed_ = 0.0f;
    float from_ = kFallbackFrom;
    /// The height of the model shown when the last effect ended: the level before the next one.
    float shownHeight_ = 0.0f;
    engine::ObjectRef<engine::MeshRenderer> popped_;
};

}  // namespace Tavrin
