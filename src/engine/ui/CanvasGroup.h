#pragma once

#include "engine/anim/AnimatedTarget.h"
#include "engine/core/Component.h"

namespace engine {

/// Fades and scales a whole branch of the interface: its alpha multiplies every graphic below it, and it can
/// keep the branch out of hit tests. It is also what interface animations (AnimationPlayer) move.
class CanvasGroup : public Component, public AnimatedTarget {
  public:
    using KindRoot = CanvasGroup;
    static constexpr unsigned kKinds = Component::kCanvasGroup;
    float alpha = 1.f;
    /// False: nothing below takes touches (a fading screen).
    bool blocksRaycasts = true;

    void SetAnimatedScale(float scale) override;
    void SetAnimatedAlpha(float value) override { alpha = value; }
};

}  // namespace engine
