#include "game/arena/RenderDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/arena/Enemy.h"

namespace Tavrin {

void RenderDetector::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Enemy")) return;
    Enemy* character = Enemy::OfModelCollider(other);
    if (character && character->state() == CharacterState::Run) character->SetState(CharacterState::Idle);
}

}  // namespace Tavrin
