#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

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

    LeagueController* controller = nullptr;
    engine::RectTransform* background = nullptr;
    engine::GameObject* itemContent = nullptr;
    engine::GameObject* lockIcon = nullptr;
    engine::Button* selectBtn = nullptr;
    engine::Text* titleTxt = nullptr;
    engine::Text* participantsTxt = nullptr;
    engine::Image* trophy = nullptr;
    engine::RectTransform* stars = nullptr;
    engine::Image* medal = nullptr;
    engine::GameObject* selected = nullptr;
    engine::RectTransform* opponentsBackground = nullptr;
    engine::Transform* opponentContainer = nullptr;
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
