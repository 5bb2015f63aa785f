#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/meta/DailyRewardType.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

struct DailyReward;

/// One day of the daily reward calendar: "DAY N", the reward's picture and caption, and a stamp once the day
/// is claimed or missed. Today's open day bounces in a gold frame and can be tapped to claim.
class DailyRewardListItem : public engine::Component {
  public:
    engine::ObjectRef<engine::Text> dayTxt;
    engine::ObjectRef<engine::Text> awardTxt;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> stamp;
    engine::ObjectRef<engine::Button> launchBtn;
    engine::ObjectRef<engine::AnimationPlayer> bounce;
    /// The gold frame around today's open day.
    engine::ObjectRef<engine::GameObject> highlight;
    /// By state - 1: Expired, Claimed.
    std::array<std::string, 2> stampSprites{"close", "check"};

    /// A day cell (the weekly one is twice as wide).
    static DailyRewardListItem& Create(engine::Scene& scene, engine::Transform* parent, bool weekly,
                                       float cellSize);

    int index = -1;
    /// The calendar entry, taken from the active settings so that its position can be found.
    const DailyReward* dailyReward() const { return dailyReward_; }
    void SetDailyReward(const DailyReward* reward);
    DailyRewardState state() const { return state_; }
    void SetState(DailyRewardState value);
    bool isActive() const { return isActive_; }
    /// Bounce and tap together.
    void SetActive(bool value);
    void ClaimHandler();

  private:
    const DailyReward* dailyReward_ = nullptr;
    DailyRewardState state_ = DailyRewardState::None;
    bool didSetState_ = false;
    bool isActive_ = false;
};

}  // namespace Tavrin
