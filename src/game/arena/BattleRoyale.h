#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/EventManager.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The safe ring: full size at the match start, shrinking linearly to its minimum over the match duration.
/// Its outline and ground overlay are shown only while the user is near the ring or the ring is small.
class BattleRoyale : public engine::Component {
  public:
    static constexpr float extraMargin = 20.f;
    /// How far the ground reaches for a ring of this start radius: the shore beyond the ring.
    static constexpr float GroundRadius(float startRadius) { return startRadius + extraMargin / 2.f; }
    engine::ObjectRef<engine::Transform> ground;
    /// The outline object; its points are in outline.
    engine::ObjectRef<engine::GameObject> lineRenderer;
    engine::ObjectRef<engine::Transform> shape;
    std::vector<glm::vec3> outline;
    /// The overlay's "_BackgroundCutoff".
    float backgroundCutoff = 1.f;
    int segments = 0;
    float shrinkStartTime = 0.f;
    bool isVisible = false;

    float radius() const { return radius_; }
    void SetRadius(float value);
    /// The ring's start radius for the current league.
    float startRadius() const;
    bool shrinking() const;
    /// Segments of the outline for a ring of this radius.
    static int SegmentsFor(float radius);

    void Start() override;
    void LateUpdate() override;
    void GameEventHandler(GameEventType eventType);
    void ResetRing();
    /// A newly loaded environment's ground, sized like the one it replaces.
    void SetGround(engine::Transform* value);

  private:
    void SetVisible(bool value);
    void RebuildOutline();
    float radius_ = 0.f;
    float groundWidth_ = 0.f;
};

}  // namespace Tavrin
