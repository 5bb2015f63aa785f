#pragma once

#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"
#include "game/ui/kit/AwardPayOut.h"
#include "game/ui/popups/PopUp.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class AchievementListItem;

/// The achievement complete pop-up: the first claimable achievement, to claim once or twice after a video.
/// When its award has landed the next claimable one follows.
class AchievementCompletePopUp : public PopUp {
  public:
    engine::ObjectRef<AchievementListItem> achievementItem;
    /// The gem and card collectors, which close the pop-up when their icons have landed; the plain credit
    /// (and the close at once) when unset.
    AwardPayOut::Handler gemCollector;
    AwardPayOut::Handler cardCollector;

    static AchievementCompletePopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    void AdEventHandler(AdActionType actionType, RewardVideoType purpose);
    void OnDestroy() override;

  protected:
    void OnOpening() override;
    void OnClosing() override;
    bool OnButton(engine::Button& sender) override;

  private:
    bool listening_ = false;
};

}  // namespace Tavrin
