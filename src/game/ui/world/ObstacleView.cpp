/*
 * Switches an obstacle's renderer on or off by its distance from the world origin, working it out
 * again only when the radius changes.
 */
#include "game/ui/world/ObstacleView.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Gamification.h"

namespace Tavrin {

bool ObstacleView::Shown(glm::vec2 at, float halfSize, float startRadius) {
    // At (3, 4) with half width 1 the sum is 6: shown at radius 6, hidden at 5.9.
    return glm::length(at) + halfSize <= startRadius;
}

void ObstacleView::LateUpdate() {
    if (!renderer_) renderer_ = gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer_ || !Gamification::Instance) return;
    const float radius = Gamification::Instance->radius();
    if (radius == shownFor_) return;
    shownFor_ = radius;
    const glm::vec3 at = transform().position();
    renderer_->SetEnabled(Shown({at.x, at.z}, halfSize, radius));
}

}  // namespace Tavrin
