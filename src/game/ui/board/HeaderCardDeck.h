#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The card deck in the header: the next cards to claim as thumbnails with their levels, and a "+N" badge
/// for those that do not fit.
class HeaderCardDeck : public engine::Component {
  public:
    /// Its children are the thumbnails, each with a child label "LevelTxt".
    engine::ObjectRef<engine::Transform> cardContainer;
    engine::ObjectRef<engine::RectTransform> background;
    engine::ObjectRef<engine::GameObject> badge;
    engine::ObjectRef<engine::Text> badgeTxt;
    float startX = 0.f;
    float spacing = 0.f;
    float padding = 0.f;
    float badgeMargin = 0.f;

    // Set at run time
    std::vector<engine::ObjectRef<engine::RectTransform>> cards;
    std::map<engine::RectTransform*, engine::Text*> levelLabels;

    static HeaderCardDeck& Build(engine::Scene& scene, engine::Transform* parent, int thumbnails = 4);

    void Start() override;
    void Refresh();

  private:
    void CollectCards();
    bool didCollect_ = false;
};

}  // namespace Tavrin
