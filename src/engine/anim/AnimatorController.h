#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/EventTrack.h"

namespace engine {

/// One named state: a motion (a row of the renderer's MotionTable, 0 for none), its length in seconds,
/// whether it loops, and its events.
struct AnimatorState {
    std::string name;
    int motion = 0;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationEventKey> events;
};

/// The states an animator can play; shared by every model of a kind.
class AnimatorController {
  public:
    std::vector<AnimatorState> states;

    const AnimatorState* Find(std::string_view name) const;
};

}  // namespace engine
