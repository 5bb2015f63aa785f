#pragma once

#include <array>
#include <string>

#include "engine/core/ObjectRef.h"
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
    engine::ObjectRef<engine::Image> medalImage;
    /// By Medal: gold, silver, bronze.
    std::array<std::string, 3> medalSprites{"medal_gold", "medal_silver", "medal_bronze"};
    engine::ObjectRef<engine::Text> completedLeagueTxt;
    engine::ObjectRef<engine::Text> unlockedLeagueTxt;

    static LeagueCompletePopUp& Build(engine::Scene& scene, engine::Transform* canvas);

  protected:
    void OnOpening() override;
    void OnClosing() override;
};

}  // namespace Tavrin
