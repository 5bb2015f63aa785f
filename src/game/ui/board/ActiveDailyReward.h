#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The small widget of the active daily booster: its picture inside a ring that empties as its uses are
/// spent, and "xN" uses left.
class ActiveDailyReward : public engine::Component {
  public:
    engine::ObjectRef<engine::GameObject> widget;
    engine::ObjectRef<engine::Image> fill;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::GameObject> countBadge;
    engine::ObjectRef<engine::Text> countTxt;

    static ActiveDailyReward& Build(engine::Scene& scene, engine::Transform* parent);

    void Start() override;
    void Refresh();
};

}  // namespace Tavrin
