#pragma once

#include <string>

#include "engine/anim/AnimationEventListener.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class AnimationEventHandler;
}

namespace Tavrin {

/// Sits on an animated object and hands the events of its animations to the component that reacts to them.
class AnimationEventSender : public engine::Component, public engine::AnimationEventListener {
  public:
    engine::ObjectRef<engine::AnimationEventHandler> handler;

    /// Called at the event's frame of a clip; forwards to the handler.
    void EventHandler(const std::string& type);
    void AnimationEvent(const std::string& type) override { EventHandler(type); }
};

}  // namespace Tavrin
