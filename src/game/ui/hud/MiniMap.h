#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/frame/EventTypes.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class MapPicture;

/// The HUD's small map: the arena's picture slides under a fixed centre mark as the user's character moves,
/// and a ring on it shows the size of the safe area. Its number of pictures is the number of arenas.
class MiniMap : public engine::Component {
  public:
    /// The ring's scale for a full-size arena.
    static constexpr float kFullRingScale = 6.f;
    /// Where the "ring" picture's line runs, its middle and its outer edge, in halves of the picture's width.
    static constexpr float kRingSpriteRadius = 56.f / 64.f;
    static constexpr float kRingSpriteOuter = 60.f / 64.f;
    /// The "circle" picture's radius, in halves of its width.
    static constexpr float kCircleSpriteRadius = 60.f / 64.f;
    static constexpr glm::vec4 kRimColor{1.f, 1.f, 1.f, 1.f};

    engine::ObjectRef<engine::RectTransform> map;
    engine::ObjectRef<engine::RectTransform> battleRoyale;
    engine::ObjectRef<engine::Image> mapImage;
    std::vector<const engine::Sprite*> mapSprites;
    engine::ObjectRef<engine::Image> mapBackground;
    std::vector<glm::vec4> mapBackgroundColors;
    /// Map units per world unit, negative: the map moves against the character.
    float posMultiplier = 0.f;

    /// The pictures behind mapSprites, painted from an arena's layout the first time it is loaded.
    std::vector<std::unique_ptr<MapPicture>> pictures;
    std::vector<glm::vec4> groundColors;
    /// Obstacles on the map: dark on a light ground, light on a dark one.
    static glm::vec4 ObstacleColorOn(glm::vec4 ground);
    /// The arena loaded now (the driver's), whose layout a picture is painted from.
    std::function<const engine::GameObject*()> currentEnvironment;

    /// The minimap under parent with one picture for each of the ground colours; the backdrop colours go
    /// with them.
    static MiniMap& Build(engine::Scene& scene, engine::Transform* parent,
                          std::vector<glm::vec4> groundColors, std::vector<glm::vec4> backgroundColors);
    ~MiniMap() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GameEventHandler(GameEventType eventType);
    void UpdatePos();
    void UpdateBattleRoyale();

    /// The ground colour of picture index.
    glm::vec4 GroundColor(size_t index) const;

  private:
    void ShowEnvironment();
    engine::Sprite ringSprite_;
};

}  // namespace Tavrin
