/*
 * Measures the camera's offset from the character in Start and adds it to the character's position
 * on each LateUpdate; without a character the camera stays put.
 */
#include "game/ui/world/CameraFollow.h"

#include "engine/core/Transform.h"

namespace Tavrin {

void CameraFollow::Start() {
    if (!characterTransform) return;
    cameraOffset = transform().position() - characterTransform->position();
    transform().SetPosition(characterTransform->position() + cameraOffset);
}

void CameraFollow::LateUpdate() {
    if (!characterTransform) return;
    desiredPosition = characterTransform->position() + cameraOffset;
    transform().SetPosition(desiredPosition);
}

}  // namespace Tavrin
