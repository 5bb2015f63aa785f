#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class UIController;

/// Builds the game menu shown between matches: the league badge, round buttons down both sides of the
/// character stand with their captions and count badges, bound to the controller's ButtonHandler.
class GameMenuBuilder {
  public:
    static void Build(engine::Scene& scene, engine::Transform* canvas, UIController& controller);
};

}  // namespace Tavrin
