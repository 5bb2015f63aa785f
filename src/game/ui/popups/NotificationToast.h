#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// A notification that comes due while the game is open drops in from the top edge for a few seconds.
class NotificationToast : public engine::Component {
  public:
    static constexpr float kShownSeconds = 4.f;
    static constexpr float kSlideSeconds = 0.3f;

    static NotificationToast& Build(engine::Scene& scene, engine::Transform* canvas);

    engine::ObjectRef<engine::RectTransform> panel;
    engine::ObjectRef<engine::Text> titleTxt;
    engine::ObjectRef<engine::Text> messageTxt;

    void Update() override;

  private:
    int seenCount_ = 0;
    float shownAt_ = -1.f;
};

}  // namespace Tavrin
