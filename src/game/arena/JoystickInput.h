#pragma once

#include <glm/vec2.hpp>

namespace Tavrin {

/// The steering axes the user's character reads, each within the unit circle; the on-screen joystick writes
/// them. Left alone both stay 0.
class JoystickInput {
  public:
    glm::vec2 axes{0.f};

    float Horizontal() const { return axes.x; }
    float Vertical() const { return axes.y; }
};

}  // namespace Tavrin
