/*
 * Shows an obstacle only while it fits whole inside the match radius: at (3, 4) with halfSize 1 it
 * needs radius 6. The check reruns only when the radius changes.
 */
#include "game/ui/ObstacleView.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void ObstacleView::LateUpdate() {
    if (!renderer_) renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer_ || !Gamification::Instance) return;
    const float radius = Gamification::Instance->radius();
    if (radius == shownFor_) return;
    shownFor_ = radius;
    const glm::vec3 at = transform().position();
    renderer_->SetEnabled(glm::length(glm::vec2(at.x, at.z)) + halfSize <= radius);
}

}  // namespace Tavrin
