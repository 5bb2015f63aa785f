#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/EventTrack.h"

namespace engine {

/// The procedural motions that the renderer knows how to apply to a model's parts.
enum class Motion { None = 0, Idle = 1, Idle2 = 2, Run = 3, Attack = 4, Victory = 5 };

/// One named state: a motion, its length in seconds, whether it loops, and its events.
struct AnimatorState {
    std::string name;
    Motion motion = Motion::None;
    float length = 1.0f;
    bool loop = true;
    std::vector<AnimationEventKey> events;
};

/// The states an animator can play; shared by every model of a kind.
class AnimatorController {
  public:
    std::vector<AnimatorState> states;

    const AnimatorState* Find(std::string_view name) const;

    /// Characters and small creatures: "Idle", "Idle-2", "Run", "Attack" (half a second, ending with the
    /// event "DidCompleteAttack") and "Victory".
    static std::shared_ptr<const AnimatorController> Creature();
};

}  // namespace engine
