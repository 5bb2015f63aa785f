#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class PointerArea;
}

namespace Tavrin {

class JoystickInput;

/// A floating thumb stick fed by pointer events in screen pixels (y down). Untouched it is hidden with both
/// axes 0; a press shows it at the touch point, a drag gives axes within the unit circle past a dead zone, a
/// release hides and resets it. Press and release also set Config::isPointerDown, which steering reads.
class FloatingJoystick : public engine::Component {
  public:
    /// Pixels of drag that give a full deflection.
    float handleRange = 120.f;
    /// Share of the range that reads as 0.
    float deadZone = 0.1f;
    /// Where the axes go as they change; may be empty.
    JoystickInput* output = nullptr;
    /// The lowest screen y the drawn stick may reach (a banner below it); a press lower down draws the stick
    /// higher and steers from the press as ever.
    float bottomLimit = 1e9f;
    /// Half the drawn background's size, kept above bottomLimit.
    float drawnRadius = 150.f;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool isVisible() const { return visible_; }
    glm::vec2 backgroundPosition() const { return origin_; }
    glm::vec2 handlePosition() const { return origin_ + glm::vec2(input_.x, -input_.y) * handleRange; }

    /// Takes its touches from a thumb-stick zone of the interface (window pixels).
    void Attach(engine::PointerArea& area);

    void OnPointerDown(glm::vec2 screen);
    void OnDrag(glm::vec2 screen);
    void OnPointerUp();

    void OnDisable() override;

  private:
    void SetInput(glm::vec2 input);

    glm::vec2 origin_{0.f};
    glm::vec2 press_{0.f};
    glm::vec2 input_{0.f};
    bool visible_ = false;
};

}  // namespace Tavrin
