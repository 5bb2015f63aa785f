/*
 * Each physics step lists the enemy capsules that touch a box around this object and turns to Idle
 * a running enemy whose capsule has just left it. The new list grows in scratch_ while inside_
 * still holds the previous step's, so Holds can tell a leaver from one that was outside already.
 * State changes wait until the lists are swapped and the walk over the manager's enemies is done.
 */
#include "game/arena/RenderDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Enemy.h"
#include "game/frame/GameTags.h"

namespace Tavrin {

namespace {

// Whether an upright capsule (its axis from bottom to top at one x, z) reaches into the box; touching counts.
bool CapsuleInBox(const glm::vec3& bottom, const glm::vec3& top, float radius, const glm::vec3& centre,
                  const glm::vec3& half) {
    // The gap beyond the box on this axis, 0 within it: with half.x 40 and the capsule 43 from the
    // centre, dx is 3, so with no other gap a radius of 3 just touches.
    const float dx = std::max(std::fabs(bottom.x - centre.x) - half.x, 0.f);
    const float dz = std::max(std::fabs(bottom.z - centre.z) - half.z, 0.f);
    const float low = std::min(bottom.y, top.y), high = std::max(bottom.y, top.y);
    const float dy = std::max({centre.y - half.y - high, low - (centre.y + half.y), 0.f});
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

}  // namespace

bool RenderDetector::Holds(const engine::Collider& capsule) const {
    return std::find(inside_.begin(), inside_.end(), &capsule) != inside_.end();
}

void RenderDetector::FixedUpdate() {
    CharacterManager* manager = CharacterManager::Instance;
    if (!manager) return;
    const glm::vec3 centre = transform().position();
    const glm::vec3 half = 0.5f * size * glm::abs(transform().lossyScale());
    scratch_.clear();
    leaving_.clear();
    for (Enemy* enemy : manager->enemies) {
        const engine::CapsuleCollider* capsule = enemy->capsuleCollider;
        if (!capsule || !capsule->inWorld() || !capsule->gameObject().CompareTag(GameTags::Enemy)) continue;
        const engine::Transform& t = capsule->transform();
        // The axis between the centres of the caps, in world space.
        const float reach = std::max(0.f, 0.5f * capsule->height - capsule->radius);
        glm::vec3 axis(0.f);
        axis[capsule->direction] = reach;
        const glm::vec3 bottom = t.TransformPoint(capsule->center - axis);
        const glm::vec3 top = t.TransformPoint(capsule->center + axis);
        const glm::vec3 scale = glm::abs(t.lossyScale());
        // The largest scale counts, so an uneven scale can widen the capsule but not shrink it.
        const float radius = capsule->radius * std::max({scale.x, scale.y, scale.z});
        if (CapsuleInBox(bottom, top, radius, centre, half))
            scratch_.push_back(capsule);
        else if (Holds(*capsule))
            leaving_.push_back(enemy);
    }
    inside_.swap(scratch_);
    // Only Run is changed, so an enemy in Die or Victory keeps its state.
    for (Enemy* enemy : leaving_)
        if (enemy->state() == CharacterState::Run) enemy->SetState(CharacterState::Idle);
}

}  // namespace Tavrin
