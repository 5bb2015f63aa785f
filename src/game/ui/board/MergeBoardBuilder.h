#pragma once

#include <functional>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class MergeManager;
class MergeSlot;

/// Builds the merge board under the canvas (hidden): the character stand with its camera, the slot panel
/// with one view per slot the settings allow, the buying buttons, the battle button, the tutorial hints, the
/// upgrade burst and the fade into the match. The top of the screen is left to the currency header.
class MergeBoardBuilder {
  public:
    using CharacterTemplate = std::function<engine::GameObject&(engine::Scene&, int level)>;

    /// Canvas pixels at the top kept for the currency header.
    static constexpr float kHeaderHeight = 230.f;
    static constexpr float kSlotWidth = 170.f;
    static constexpr float kSlotHeight = 215.f;

    static MergeManager& Build(engine::Scene& scene, engine::Transform* canvas, int slotCount,
                               CharacterTemplate characterTemplate);
    static MergeSlot& BuildSlot(engine::Scene& scene, engine::Transform* parent, const char* name);
};

}  // namespace Tavrin
