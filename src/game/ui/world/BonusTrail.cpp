/*
 * Emits sparks while the parent character's active bonus is SpeedBooster, at a rate independent of
 * the frame rate.
 */
#include "game/ui/world/BonusTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/arena/Character.h"

namespace Tavrin {

void BonusTrail::Start() {
    character_ = gameObject().GetComponentInParent<Character>();
    sparks_ = gameObject().GetComponent<engine::ParticleSystem>();
}

void BonusTrail::Update() {
    if (!character_ || !sparks_ || character_->activeBonus() != BonusType::SpeedBooster) {
        owed_ = 0.0f;
        return;
    }
    owed_ += kRate * engine::Time::deltaTime;
    const int due = static_cast<int>(owed_);
    if (due <= 0) return;
    // Keeps the fraction for later frames: 0.05 s owes 1.5 sparks, emits 1 and carries 0.5.
    owed_ -= static_cast<float>(due);
    sparks_->Emit(due);
}

}  // namespace Tavrin
