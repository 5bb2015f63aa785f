/*
 * Applies an animation's single scale factor evenly to the object's three axes.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::SetAnimatedScale(float scale) {
    transform().SetLocalScale(glm::vec3(scale));
}

}  // namespace engine
