#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {
class Scene;
}

namespace Tavrin {

class CollectibleLabel;
class UIController;

/// Shows the points of every collection as a "+N" over the spot, for a second. Labels are pooled.
class CollectibleLabelManager : public engine::Component {
  public:
    static constexpr int kStartLabels = 5;
    static constexpr float kLabelSeconds = 1.f;
    /// The label stands this far above the eaten collectible, in world units.
    static constexpr float kLift = 2.f;

    engine::ObjectRef<UIController> uiController;
    std::function<CollectibleLabel&(engine::Scene&)> collectibleLabelTemplate;
    std::vector<engine::ObjectRef<CollectibleLabel>> collectibleLabelPool;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CollectionEventHandler(const glm::vec3& pos, int point);

  private:
    CollectibleLabel* Make();
    engine::Routine LabelSequence(glm::vec2 position, int point);
};

}  // namespace Tavrin
