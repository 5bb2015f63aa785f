/*
 * Passes each animation event on to the wired handler and drops it when none is set.
 */
#include "game/ui/kit/AnimationEventSender.h"

#include "engine/anim/AnimationEventHandler.h"

namespace Tavrin {

void AnimationEventSender::EventHandler(const std::string& type) {
    if (handler) handler->AnimationEvent(type);
}

}  // namespace Tavrin
