/*
 * Takes a collected bonus out of play, shows its effect for a second, then hides the object.
 */
#include "game/arena/Bonus.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"

namespace Tavrin {

void Bonus::CollectHandler() {
    if (capsuleCollider) capsuleCollider->SetEnabled(false);
    if (body) body->SetActive(false);
    if (fx) fx->SetActive(true);
    StartRoutine(FinishPickUp());
}

engine::Routine Bonus::FinishPickUp() {
    co_await engine::Wait(1.f);
    if (fx) fx->SetActive(false);
    gameObject().SetActive(false);
    // Restored once the object is inactive, so its next activation starts visible and collectable.
    if (capsuleCollider) capsuleCollider->SetEnabled(true);
    if (body) body->SetActive(true);
}

}  // namespace Tavrin
