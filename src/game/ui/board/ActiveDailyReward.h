#pragma once

#include "engine/core/Component.h"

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
    engine::GameObject* widget = nullptr;
    engine::Image* fill = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* countBadge = nullptr;
    engine::Text* countTxt = nullptr;

    static ActiveDailyReward& Build(engine::Scene& scene, engine::Transform* parent);

    void Start() override;
    void Refresh();
};

}  // namespace Tavrin
