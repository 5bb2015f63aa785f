/*
 * Turns pointer events into two axes. A press fixes the reference point, drags are measured from
 * it, and each change passes through SetInput, which keeps the stored input and any output's axes
 * equal.
 */
#include "game/ui/hud/FloatingJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ui/PointerArea.h"
#include "game/arena/JoystickInput.h"
#include "game/frame/Config.h"

namespace Tavrin {

void FloatingJoystick::Attach(engine::PointerArea& area) {
    area.onDown = [this](const engine::PointerEventData& e) { OnPointerDown(e.position); };
    area.onDrag = [this](const engine::PointerEventData& e) { OnDrag(e.position); };
    area.onUp = [this](const engine::PointerEventData&) { OnPointerUp(); };
}

void FloatingJoystick::OnPointerDown(glm::vec2 screen) {
    press_ = screen;
    origin_ = {screen.x, std::min(screen.y, bottomLimit - drawnRadius)};
    SetInput(glm::vec2(0.f));
    visible_ = true;
    Config::isPointerDown = true;
}

void FloatingJoystick::OnDrag(glm::vec2 screen) {
    if (!visible_) return;
    // Screen y grows downward; the stick's vertical axis grows upward.
    glm::vec2 offset = (screen - press_) / handleRange;
    offset.y = -offset.y;
    const float length = glm::length(offset);
    if (length < deadZone) {
        SetInput(glm::vec2(0.f));
    } else {
        // With a handleRange of 120, a drag of 60 to the right gives (0.5, 0), and one of 240 is
        // cut to (1, 0).
        SetInput(length > 1.f ? offset / length : offset);
    }
}

void FloatingJoystick::OnPointerUp() {
    visible_ = false;
    SetInput(glm::vec2(0.f));
    Config::isPointerDown = false;
}

void FloatingJoystick::SetInput(glm::vec2 input) {
    input_ = input;
    if (output) output->axes = input;
}

void FloatingJoystick::OnDisable() {
    // Without this check, disabling an untouched stick would also clear Config::isPointerDown,
    // which KeySteering may have set.
    if (visible_) OnPointerUp();
}

}  // namespace Tavrin
