#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/state/Medal.h"
#include "game/ui/kit/AwardPayOut.h"

namespace engine {
class Button;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// One slot of the medal shop: every waiting medal of its colour cashed in for rubies at the colour's rate.
class MedalShopSlot : public engine::Component {
  public:
    Medal medal = Medal::Gold;
    /// The ruby collector; the plain credit when unset.
    AwardPayOut::Handler earningCollector;
    engine::ObjectRef<engine::Image> medalIcon;
    std::array<std::string, 3> medalSprites{"medal_gold", "medal_silver", "medal_bronze"};
    engine::ObjectRef<engine::Text> countTxt;
    engine::ObjectRef<engine::Text> earningTxt;
    engine::ObjectRef<engine::Button> claimBtn;
    engine::ObjectRef<engine::Button> multiplierBtn;
    engine::ObjectRef<engine::Transform> collectionStart;

    static MedalShopSlot& Create(engine::Scene& scene, engine::Transform* parent, Medal medal);

    int earning() const;
    int medalCount() const;
    /// "3 Golds": the count, the colour, and "s" from two on.
    static std::string CountText(Medal medal, int count);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void UpdateUI();
    void ButtonHandler(engine::Button& sender);

  private:
    /// Cashes the medals in for their rubies times the multiplier.
    void Claim(int multiplier);

    /// This slot asked for the x2 video and waits for its grant.
    bool awaitingVideo_ = false;
    bool listening_ = false;
};

}  // namespace Tavrin
