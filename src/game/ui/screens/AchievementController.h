#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"
#include "game/frame/EventTypes.h"
#include "game/meta/AchievementType.h"
#include "game/ui/kit/AwardPayOut.h"
#include "game/ui/screens/ScrolledController.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class AchievementListItem;
struct Achievement;

/// The achievements screen: one row per achievement, the closest to done first; claimable rows are taller
/// and hold the claim buttons.
class AchievementController : public ScrolledController {
  public:
    std::function<AchievementListItem&(engine::Scene&, engine::Transform*)> listItemTemplate;
    /// The gem and card collectors; the plain credit when unset.
    AwardPayOut::Handler gemCollector;
    AwardPayOut::Handler cardCollector;
    float expandedItemHeight = 0.f;
    /// The achievement waiting for a rewarded video; None when none.
    AchievementType rewardVideoListener = AchievementType::None;

    // Set at run time
    std::vector<engine::ObjectRef<AchievementListItem>> items;

    static AchievementController& Build(engine::Scene& scene, engine::Transform* canvas);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();
    void Sort();
    void UpdateContentHeight();
    /// Pays the achievement's award at `multiplier` from pos and moves it to its next level.
    void CollectAchievementAward(Achievement& achievement, glm::vec3 pos, int multiplier);
    /// Asks for the rewarded video that doubles a row's claim.
    void RequestVideoClaim(AchievementType type);
    void AdEventHandler(AdActionType actionType, RewardVideoType purpose);

  private:
    bool didBuild_ = false;
    bool listening_ = false;
};

}  // namespace Tavrin
