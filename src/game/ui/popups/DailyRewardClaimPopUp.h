#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"
#include "game/ui/kit/AwardPayOut.h"
#include "game/ui/popups/PopUp.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class DailyRewardController;

/// The claim of today's daily reward: its picture, day and detail, claimed once ("ClaimDRBtn") or twice
/// after a rewarded video ("ClaimDRRVBtn"). Boosters become the active reward and close it at once; chests
/// and cards close it when their icons have landed. Closing returns to the calendar.
class DailyRewardClaimPopUp : public PopUp {
  public:
    engine::ObjectRef<DailyRewardController> dailyRewardController;
    engine::ObjectRef<engine::Image> dailyRewardIcon;
    engine::ObjectRef<engine::Text> dailyRewardDayTxt;
    engine::ObjectRef<engine::Text> dailyRewardTitleTxt;
    engine::ObjectRef<engine::Text> dailyRewardDetailTxt;
    /// [0] "ClaimDRBtn", [1] "ClaimDRRVBtn".
    std::array<engine::Button*, 2> dailyRewardClaimButtons{};
    /// An arena's name by index, for the special-environment day's detail.
    std::function<std::string(int)> environmentName;
    /// How many arenas the game ships, to set up their states when nothing has yet.
    int environmentCount = 0;
    /// [0] gold, [1] gems, [2] cards; the plain credit when unset.
    std::array<AwardPayOut::Handler, 3> earningCollectors;

    static DailyRewardClaimPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    void ClaimDailyReward(bool didWatchRV);
    void AdEventHandler(AdActionType actionType, RewardVideoType purpose);
    void Update() override;
    void OnDestroy() override;

  protected:
    void OnOpening() override;
    void OnClosing() override;
    bool OnButton(engine::Button& sender) override;

  private:
    void SwitchButtonInteraction(bool state);
    /// What the special-environment day gives today: the arena it opens, or the gems once all are owned.
    std::string SpecialEnvironmentDetail() const;
    bool listening_ = false;
    /// A claim video is on screen; if it goes without paying, the claim buttons come back.
    bool awaitingVideo_ = false;
};

}  // namespace Tavrin
