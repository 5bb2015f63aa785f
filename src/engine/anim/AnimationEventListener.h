#pragma once

#include <string>

namespace engine {

/// Receives the named events of animations (named by the game). A component that also derives
/// from this gets the events of the animators and animation players on its object, or below it when the
/// animated object has no listener of its own.
class AnimationEventListener {
  public:
    virtual ~AnimationEventListener() = default;
    virtual void AnimationEvent(const std::string& type) = 0;
};

}  // namespace engine
