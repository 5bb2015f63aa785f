/*
 * Describes creature movement in two halves joined by the Motion values: Controller lists the
 * named states with their timing, and Table holds the body and limb movement of each motion. A new
 * motion needs an entry in both. Register makes the table current, while the controller is fetched
 * on request.
 */
#include "game/ui/world/CreatureMotions.h"

#include "game/ui/world/CreaturePart.h"

namespace Tavrin {

std::shared_ptr<const engine::AnimatorController> CreatureMotions::Controller() {
    // Built on the first call and then shared by later callers, which is why it is handed out as
    // const.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // The event time is a fraction of the state's length, so 1.0 on the Attack means its end,
        // at 0.5 s.
        c->states = {
            {"Idle", Idle, 1.6f, true, {}},
            {"Idle-2", Idle2, 2.0f, true, {}},
            {"Run", Run, 0.45f, true, {}},
            {"Attack", Attack, 0.5f, false, {{1.0f, "DidCompleteAttack"}}},
            {"Victory", Victory, 1.0f, true, {}},
        };
        return c;
    }();
    return controller;
}

engine::MotionTable CreatureMotions::Table() {
    using Body = engine::MotionTable::Body;
    engine::MotionTable table;
    table.bodies.resize(Count);
    table.bodies[Idle] = Body{.frequency = 1.0f, .squash = 0.05f};               // breathing
    table.bodies[Idle2] = Body{.frequency = 1.0f, .bob = 0.1f};                  // little hops
    table.bodies[Run] = Body{.frequency = 1.0f, .bob = 0.1f, .leanBase = 0.2f};  // a bob per step, leaning in
    table.bodies[Attack] = Body{.frequency = 0.5f, .lunge = 0.3f, .squash = -0.15f, .leanSwing = 0.35f};
    table.bodies[Victory] = Body{.frequency = 1.0f, .bob = 0.35f, .yawSwing = 0.3f};  // jumps, turning about
    table.partCount = kCreaturePartCount;
    // One slot for each motion and part, 6 * 7 = 42. Limbs not set below, such as the legs in
    // Idle, keep their default entry.
    table.limbs.resize(static_cast<size_t>(Count * kCreaturePartCount));
    const glm::vec3 across(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f), ahead(0.0f, 0.0f, 1.0f);
    auto limb = [&](Motion motion, CreaturePart part, glm::vec3 axis, float swing, float base = 0.0f) {
        // Rows go by motion, then part: Run (3) with LeftArm (2) is slot 3 * 7 + 2 = 23.
        table.limbs[static_cast<size_t>(motion * kCreaturePartCount + PartIndex(part))] = {axis, swing, base};
    };
    using P = CreaturePart;
    limb(Idle, P::Head, across, 0.06f);
    limb(Idle, P::LeftArm, ahead, 0.12f);
    limb(Idle, P::RightArm, ahead, -0.12f);
    limb(Idle, P::Tail, up, 0.3f);
    limb(Idle2, P::Head, up, 0.5f);
    limb(Idle2, P::LeftArm, ahead, -0.3f);
    limb(Idle2, P::RightArm, ahead, 0.3f);
    limb(Idle2, P::Tail, up, 0.5f);
    limb(Run, P::Head, across, 0.08f);
    // Opposite signs make each arm swing against the leg on its own side.
    limb(Run, P::LeftArm, across, -0.7f);
    limb(Run, P::RightArm, across, 0.7f);
    limb(Run, P::LeftLeg, across, 0.7f);
    limb(Run, P::RightLeg, across, -0.7f);
    limb(Run, P::Tail, up, 0.4f);
    limb(Attack, P::Head, across, 0.3f);
    // Equal signs bring both arms forward or back together, unlike in Run.
    limb(Attack, P::LeftArm, across, -1.2f);
    limb(Attack, P::RightArm, across, -1.2f);
    // Arms raised high, waving.
    limb(Victory, P::LeftArm, ahead, -0.4f, -2.2f);
    limb(Victory, P::RightArm, ahead, 0.4f, 2.2f);
    limb(Victory, P::Tail, up, 0.4f);
    return table;
}

void CreatureMotions::Register() {
    engine::MotionTable::SetCurrent(Table());
}

}  // namespace Tavrin
