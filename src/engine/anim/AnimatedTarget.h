#pragma once

namespace engine {

/// What an AnimationPlayer moves: an interface element's scale and alpha, or anything else that takes them.
class AnimatedTarget {
  public:
    virtual ~AnimatedTarget() = default;
    virtual void SetAnimatedScale(float scale) = 0;
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

}  // namespace engine
