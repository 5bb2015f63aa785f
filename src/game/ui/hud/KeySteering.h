#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Tavrin {

class FloatingJoystick;

/// Steers with the arrow keys, WASD or a game controller's left stick as the thumb stick does: the same
/// axes within the unit circle (a diagonal is a full deflection at 45 degrees), and held steering reads as a
/// held stick. A finger on the thumb stick wins over both.
class KeySteering : public engine::Component {
  public:
    FloatingJoystick* stick = nullptr;

    /// The axes the held keys give, else the controller's stick; 0 when neither steers.
    static glm::vec2 Axes();

    void Update() override;
    void OnDisable() override;

  private:
    void Release();

    bool steering_ = false;
};

}  // namespace Tavrin
