#include "game/arena/RenderDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/arena/Character.h"

namespace Tavrin {

void RenderDetector::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Enemy")) return;
    engine::Transform* parent = other.gameObject().transform().parent();
    engine::Transform* root = parent ? parent->parent() : nullptr;
    Character* character = root ? root->gameObject().GetComponent<Character>() : nullptr;
    if (character && character->state() == CharacterState::Run) character->SetState(CharacterState::Idle);
}

}  // namespace Tavrin
