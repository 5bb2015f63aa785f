#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

/// A component that receives named animation events forwarded to it from another object's animations.
class AnimationEventHandler : public Component {
  public:
    virtual void AnimationEvent(const std::string& /*type*/) {}
};

}  // namespace engine
