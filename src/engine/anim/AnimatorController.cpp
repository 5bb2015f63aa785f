#include "engine/anim/AnimatorController.h"

namespace engine {

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Creature() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->states = {
            {"Idle", Motion::Idle, 1.6f, true, {}},
            {"Idle-2", Motion::Idle2, 2.0f, true, {}},
            {"Run", Motion::Run, 0.45f, true, {}},
            {"Attack", Motion::Attack, 0.5f, false, {{1.0f, "DidCompleteAttack"}}},
            {"Victory", Motion::Victory, 1.0f, true, {}},
        };
        return c;
    }();
    return controller;
}

}  // namespace engine
