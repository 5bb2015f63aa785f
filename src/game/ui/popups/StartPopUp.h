#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class PopUp;

/// The Start pop-up's template: a dimmed screen with the connection text, the hint, the first match's Battle
/// button ("StartBattleBtn") and the fader. Built hidden.
class StartPopUp {
  public:
    static constexpr float kFadeSeconds = 0.8f;

    static PopUp& Build(engine::Scene& scene, engine::Transform* canvas);
};

}  // namespace Tavrin
