#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace Tavrin {

class Enemy;

/// A volume around the user's view: an enemy running out of it is parked as Idle. The volume is an upright
/// box of `size` around the object; each physics step measures how far each enemy's model capsule (upright,
/// as characters turn only about the vertical) is from it. A capsule switched off is let go without a call.
class RenderDetector : public engine::Component {
  public:
    glm::vec3 size{80.f, 4.f, 80.f};

    /// Whether the capsule was in the volume at the last physics step.
    bool Holds(const engine::Collider& capsule) const;

    void FixedUpdate() override;
    void OnDisable() override { inside_.clear(); }

  private:
    std::vector<const engine::Collider*> inside_;  // model colliders in the volume at the last step
    std::vector<const engine::Collider*> scratch_;
    std::vector<engine::ObjectRef<Enemy>> leaving_;
};

}  // namespace Tavrin
