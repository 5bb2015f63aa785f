#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/ui/popups/PopUp.h"

namespace engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class CharacterCard;

/// The card collection: one card per character level in a scrolled grid, unlocked up to the start level.
/// The cards are made at the first opening and only change their locked state afterwards.
class CardCollectionPopUp : public PopUp {
  public:
    std::function<CharacterCard&(engine::Scene&, engine::Transform*)> cardTemplate;
    engine::ObjectRef<engine::RectTransform> cardContainer;
    float cardStartX = 0.f;
    float cardStartY = 0.f;
    float cardWidth = 0.f;
    float cardHeight = 0.f;
    float cardSpacing = 0.f;
    int colCount = 3;

    // Set at run time
    std::map<std::string, CharacterCard*> cardLib;
    float containerHeight = 0.f;

    static CardCollectionPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    /// Makes the missing cards and marks each unlocked exactly when its level is at most the start level.
    void BuildCards();

  protected:
    void OnOpening() override;
    void OnClosing() override;
};

}  // namespace Tavrin
