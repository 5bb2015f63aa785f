#pragma once

#include <functional>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/ui/screens/ScrolledController.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class DailyRewardListItem;

/// The daily reward calendar: weeks of two rows, days 1 to 4 then 5 to 7, the seventh a wide weekly prize.
/// It opens only with network time; days missed turn Expired when it is opened, and today's open day
/// bounces. Once today is taken, a label points at tomorrow's day.
class DailyRewardController : public ScrolledController {
  public:
    static constexpr const char* kNoNetworkAlert = "alert.noNetwork";

    /// Makes a day cell: weekly or daily.
    std::function<DailyRewardListItem&(engine::Scene&, engine::Transform*, bool weekly)> itemTemplate;
    float weekHeight = 0.f;
    engine::ObjectRef<engine::GameObject> tapBlocker;
    engine::ObjectRef<engine::RectTransform> tomorrowsRewardLabel;

    // Set at run time
    std::vector<engine::ObjectRef<DailyRewardListItem>> items;
    int todaysRewardIndex = -1;

    static DailyRewardController& Build(engine::Scene& scene, engine::Transform* canvas);

    /// The opening step, each time the calendar is shown.
    void OnEnable() override;
    /// The base hiding step, then the card deck and the badges catch up with a claimed card reward.
    void OnDisable() override;

    /// Today's day, or nullptr when today has no calendar entry.
    DailyRewardListItem* todaysRewardItem() const;
    void RefreshRewards(int rewardIndex);
    /// The opening step proper: blocked, or the days of the calendar with today's one active.
    void Open();
    void BuildList();

  private:
    /// The network time is being asked for: the calendar opens when the answer is in.
    engine::Routine OpenWhenAnswered();
};

}  // namespace Tavrin
