#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Tavrin {

/// Receives named animation events ("DidFadeIn", "DidFadeOut") forwarded by an AnimationEventSender.
class AnimationEventHandler : public engine::Component {
  public:
    virtual void AnimationEvent(const std::string& /*type*/) {}
};

}  // namespace Tavrin
