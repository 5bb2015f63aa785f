#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/ui/screens/ScrolledController.h"

namespace engine {
class Image;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class LeagueListItem;

/// The league list: one row per league of the progression, the active one shown as the third row. Picking
/// an unlocked league makes it the one the next match is played in.
class LeagueController : public ScrolledController {
  public:
    std::function<LeagueListItem&(engine::Scene&, engine::Transform*)> listItemTemplate;
    /// Width of one star of a row's best finish.
    float starWidth = 56.f;
    /// By Medal: gold, silver, bronze.
    std::array<std::string, 3> medalSprites{"medal_gold", "medal_silver", "medal_bronze"};

    // Set at run time
    std::vector<engine::ObjectRef<LeagueListItem>> items;
    engine::ObjectRef<LeagueListItem> selectedItem;

    static LeagueController& Build(engine::Scene& scene, engine::Transform* canvas);

    /// Set-up step, at the first show: the rows, the content height, the scroll and the active row selected.
    void Start() override;
    /// Each show: rows refreshed; a selection that is no longer the active league moves to it.
    void OnEnable() override;

    void Refresh(bool shallAutoScroll);
    void AutoScroll() override;
    void DidSelectItem(LeagueListItem& item);
    /// The one picture of a level, shared by every row that shows that opponent.
    engine::Image& GetImageForCharacter(int level);
    /// The league the game plays now.
    int activeLeagueID() const;

  private:
    void SelectActive();
    std::map<int, engine::Image*> characterImages_;
    bool didBuild_ = false;
};

}  // namespace Tavrin
