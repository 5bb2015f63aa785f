#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class AwardCard;
class MergeManager;

/// The card chest a paid-out card video opens: the reward's cards are revealed 0.25 s apart in a row and
/// fly one by one into the board's empty slots. It hides itself when the last card has landed.
class AwardChest : public engine::Component {
  public:
    engine::ObjectRef<MergeManager> mergeManager;
    /// Its length caps the cards of one chest.
    std::vector<engine::ObjectRef<AwardCard>> cards;
    float spacing = 0.f;
    std::vector<engine::ObjectRef<AwardCard>> activeCards;

    /// Built hidden under parent; the component sits on an always-active holder.
    static AwardChest& Build(engine::Scene& scene, engine::Transform* parent, MergeManager* board,
                             int cardCount);

    void Show();
    void CardDidLocate(AwardCard& card);
    /// Where a card bound for that formation entry lands: its slot's world position, half a unit lower.
    glm::vec3 SlotPosition(int formationIndex) const;
    bool isShown() const;

  private:
    engine::ObjectRef<engine::Transform> view_;
};

}  // namespace Tavrin
