#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class LeagueController;

/// One row of the league list: the league's title, trophy and participant count; for a league already
/// played its best finish as stars and a medal; locked leagues greyed under a lock. The selected row opens
/// taller and shows the range of opponents the league brings.
class LeagueListItem : public engine::Component {
  public:
    static constexpr float kHeight = 144.f;
    static constexpr float kSelectedHeight = 234.f;

    engine::ObjectRef<LeagueController> controller;
    engine::ObjectRef<engine::RectTransform> background;
    engine::ObjectRef<engine::GameObject> itemContent;
    engine::ObjectRef<engine::GameObject> lockIcon;
    engine::ObjectRef<engine::Button> selectBtn;
    engine::ObjectRef<engine::Text> titleTxt;
    engine::ObjectRef<engine::Text> participantsTxt;
    engine::ObjectRef<engine::Image> trophy;
    engine::ObjectRef<engine::RectTransform> stars;
    engine::ObjectRef<engine::Image> medal;
    engine::ObjectRef<engine::GameObject> selected;
    engine::ObjectRef<engine::RectTransform> opponentsBackground;
    engine::ObjectRef<engine::Transform> opponentContainer;
    /// The opponents' levels, computed at the first selection.
    std::vector<int> opponentLevels;
    bool didCreateOpponents = false;

    static LeagueListItem& Create(engine::Scene& scene, engine::Transform* parent);

    int index() const { return index_; }
    int id() const { return index_ + 1; }
    /// Set once: writes the title and the participant count, then refreshes.
    void SetIndex(int value);
    bool isSelected() const { return isSelected_; }
    bool isUnlocked() const;

    void Refresh();
    void SelectHandler();
    void DeselectHandler();
    void CreateOpponents();

  private:
    int index_ = -1;
    bool isSelected_ = false;
};

}  // namespace Tavrin
