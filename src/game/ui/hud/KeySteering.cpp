/*
 * Writes the axes of held keys or a controller into the touch stick's output. The steering_ flag
 * marks them as set from here, so Release clears nothing that a finger set.
 */
#include "game/ui/hud/KeySteering.h"

#include <glm/geometric.hpp>

#include "engine/platform/KeyInput.h"
#include "game/arena/JoystickInput.h"
#include "game/frame/Config.h"
#include "game/ui/hud/FloatingJoystick.h"

namespace Tavrin {

using engine::Key;
using engine::KeyInput;

glm::vec2 KeySteering::Axes() {
    const auto held = [](Key a, Key b) { return KeyInput::IsDown(a) || KeyInput::IsDown(b) ? 1.f : 0.f; };
    const glm::vec2 keys{held(Key::Right, Key::D) - held(Key::Left, Key::A),
                         held(Key::Up, Key::W) - held(Key::Down, Key::S)};
    // Opposite keys cancel to 0, and normalizing a zero vector would give NaN, hence the test.
    // Right and Up together give about (0.71, 0.71).
    if (keys != glm::vec2(0.f)) return glm::normalize(keys);
    return KeyInput::Stick();
}

void KeySteering::Update() {
    if (!stick || !stick->output) return;
    // The finger's stick owns the axes while it is held.
    if (stick->isVisible()) {
        // Ownership is dropped without calling Release, which would zero the finger's axes.
        steering_ = false;
        return;
    }
    const glm::vec2 axes = Config::isMatchActive() ? Axes() : glm::vec2(0.f);
    if (axes == glm::vec2(0.f)) {
        Release();
        return;
    }
    stick->output->axes = axes;
    Config::isPointerDown = true;
    steering_ = true;
}

void KeySteering::Release() {
    if (!steering_) return;
    steering_ = false;
    stick->output->axes = glm::vec2(0.f);
    Config::isPointerDown = false;
}

void KeySteering::OnDisable() {
    if (stick && stick->output) Release();
}

}  // namespace Tavrin
