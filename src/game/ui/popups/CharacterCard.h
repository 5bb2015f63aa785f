#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

/// One card of the card collection: the level's picture and name; a level not reached yet shows as a dark
/// silhouette under a lock.
class CharacterCard : public engine::Component {
  public:
    static constexpr glm::vec2 kSize{300.f, 380.f};

    engine::ObjectRef<engine::Text> nameTxt;
    engine::ObjectRef<engine::Image> cardBackground;
    engine::ObjectRef<engine::Image> avatarImage;
    engine::ObjectRef<engine::Image> avatarBackground;
    engine::ObjectRef<engine::GameObject> locked;
    glm::vec4 avatarLockedColor{0.f, 0.f, 0.f, 0.28f};

    int level = 0;
    bool isUnlocked = false;

    /// The template: a card under parent.
    static CharacterCard& Create(engine::Scene& scene, engine::Transform* parent);

    /// Writes the level's name and the given picture.
    void Build(const std::string& sprite, int level);
    void UpdateState(bool isUnlocked);
};

}  // namespace Tavrin
