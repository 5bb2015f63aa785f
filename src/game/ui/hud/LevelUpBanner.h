#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// A short banner over the arena each time the user's character reaches a new level in a match: the new
/// creature's name and level, grown in and faded out.
class LevelUpBanner : public engine::Component {
  public:
    static constexpr float kSeconds = 1.6f;
    static constexpr const char* kTextId = "hud.levelUp";

    engine::ObjectRef<engine::GameObject> shown;
    engine::ObjectRef<engine::Text> levelTxt;

    /// Builds the hidden banner under parent, over the character and below the level bar.
    static LevelUpBanner& Build(engine::Scene& scene, engine::Transform* parent);

    void LateUpdate() override;
    bool isShown() const;

  private:
    void Show(int level);

    int lastLevel_ = 0;
    float elapsed_ = 0.f;
};

}  // namespace Tavrin
