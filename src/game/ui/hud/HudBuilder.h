#pragma once

#include <glm/vec4.hpp>
#include <vector>
#include "engine/core/ObjectRef.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class AnnounceManager;
class CollectibleLabelManager;
class MatchAlert;
class MiniMap;
class UIController;

/// The match screen's components; the three listeners are made first, with the bus, and dressed later.
struct HudParts {
    engine::ObjectRef<UIController> controller;
    engine::ObjectRef<CollectibleLabelManager> labels;
    engine::ObjectRef<AnnounceManager> feed;
    engine::ObjectRef<MiniMap> miniMap;
    engine::ObjectRef<MatchAlert> matchAlert;
};

/// Builds the in-match HUD on the canvas: power bars, participant count, death-match clock, alert box, gem
/// effect, elimination feed, "+N" labels, match alert banner and minimap.
class HudBuilder {
  public:
    /// The controller, the label manager and the feed, in that order: they listen from their creation on.
    static HudParts CreateListeners(engine::Scene& scene);
    /// The HUD's objects under the canvas, wired to the listeners; one minimap picture per ground colour.
    static void Build(engine::Scene& scene, engine::Transform* canvas, HudParts& parts,
                      std::vector<glm::vec4> groundColors, std::vector<glm::vec4> backgroundColors);
    /// The alert box and the tap blocker, over every screen: build them after the pop-ups.
    static void BuildOverlays(engine::Scene& scene, engine::Transform* canvas, UIController& controller);
};

}  // namespace Tavrin
