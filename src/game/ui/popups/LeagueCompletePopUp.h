#pragma once

#include <array>
#include <string>

#include "game/ui/popups/PopUp.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The league complete pop-up after a podium finish: the medal won, the league completed and the one
/// unlocked. Closing it lets the achievement chain follow.
class LeagueCompletePopUp : public PopUp {
  public:
    engine::Image* medalImage = nullptr;
    /// By Medal: gold, silver, bronze.
    std::array<std::string, 3> medalSprites{"medal_gold", "medal_silver", "medal_bronze"};
    engine::Text* completedLeagueTxt = nullptr;
    engine::Text* unlockedLeagueTxt = nullptr;

    static LeagueCompletePopUp& Build(engine::Scene& scene, engine::Transform* canvas);

  protected:
    void OnOpening() override;
    void OnClosing() override;
};

}  // namespace Tavrin
