#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class Player;
class UIController;

/// What the user sees while the ring's edge is close: the screen's border glows red and pulses, a banner
/// says to turn back, and an arrow beside the character points the way to the arena's centre.
class EdgeWarningView : public engine::Component {
  public:
    static constexpr float kPulseHz = 2.5f;
    /// How far from the character the arrow stands, in canvas pixels.
    static constexpr float kArrowReach = 200.f;
    /// Bands of the glowing border, outermost first: width in canvas pixels and opacity.
    static constexpr std::array<glm::vec2, 2> kBands{{{18.f, 0.7f}, {34.f, 0.35f}}};

    static EdgeWarningView& Build(engine::Scene& scene, engine::Transform* parent, const UIController& ui);

    engine::ObjectRef<const UIController> ui;
    /// The user's character; the character manager's when unset.
    engine::ObjectRef<const Player> player;
    /// Everything shown while the warning is up.
    engine::ObjectRef<engine::GameObject> shown;
    std::array<engine::ObjectRef<engine::Image>, 4 * kBands.size()> borders{};
    engine::ObjectRef<engine::RectTransform> arrow;

    void LateUpdate() override;
    bool isShown() const;
    /// The arrow's on-canvas direction, unit length (canvas y up).
    glm::vec2 arrowDirection() const { return arrowDirection_; }

  private:
    glm::vec2 arrowDirection_{0.f, 1.f};
};

}  // namespace Tavrin
