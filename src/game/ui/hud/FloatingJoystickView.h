#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class FloatingJoystick;

/// Draws the floating joystick where the thumb lands: a background ring at the press point and the handle
/// at its deflection. Its thumb zone covers the screen beneath every other interface object. The stick goes
/// away when the match ends and comes back when the next one starts. While the banner is on, the zone and the
/// drawn stick keep above it.
class FloatingJoystickView : public engine::Component {
  public:
    engine::ObjectRef<FloatingJoystick> joystick;
    engine::ObjectRef<engine::GameObject> thumbZone;
    engine::ObjectRef<engine::RectTransform> background;
    engine::ObjectRef<engine::RectTransform> handle;

    /// Builds the zone and the two pictures as the canvas's first children; call before the screens are
    /// built so that they sit above it.
    static FloatingJoystickView& Build(engine::Scene& scene, engine::Transform* canvas,
                                       FloatingJoystick& stick);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void GameEventHandler(GameEventType eventType);
    void SetStickShown(bool shown);
    void KeepClearOfBanner();
    bool drawn_ = false;
    float zoneCover_ = 0.f;
};

}  // namespace Tavrin
