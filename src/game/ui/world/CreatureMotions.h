#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/render/MotionTable.h"

namespace Tavrin {

/// How characters and small creatures move: the animator states the game plays by name and the motion each
/// state shows, as the table the renderer swings the parts by.
class CreatureMotions {
  public:
    enum Motion : int { None = 0, Idle = 1, Idle2 = 2, Run = 3, Attack = 4, Victory = 5, Count = 6 };

    /// "Idle", "Idle-2", "Run", "Attack" (half a second, ending with the event "DidCompleteAttack") and
    /// "Victory".
    static std::shared_ptr<const engine::AnimatorController> Controller();
    /// The whole-body and limb rows of every motion, by CreaturePart.
    static engine::MotionTable Table();
    /// Hands the table to the renderers; called once at start-up.
    static void Register();
};

}  // namespace Tavrin
