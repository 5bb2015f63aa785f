#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Transform;
}

namespace Tavrin {

/// Keeps the camera at the offset from the user's character it had at start-up; the view never turns.
class CameraFollow : public engine::Component {
  public:
    engine::ObjectRef<engine::Transform> characterTransform;
    glm::vec3 cameraOffset{0.f};
    glm::vec3 desiredPosition{0.f};

    void Start() override;
    void LateUpdate() override;
};

}  // namespace Tavrin
