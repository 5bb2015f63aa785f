/*
 * Looks up a state by exact name; the first of duplicates wins.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
