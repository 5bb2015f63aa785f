#pragma once

#include <array>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/meta/AchievementType.h"
#include "game/state/AchievementMeta.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class AchievementController;
struct Achievement;

/// One achievement row: its picture and title, the task number with the progress towards the level's target
/// and the award. A claimable row lights up, bounces and opens its two claim buttons: claim, or claim twice
/// after a rewarded video.
class AchievementListItem : public engine::Component {
  public:
    /// The list the row is in; none for the row of the achievement complete pop-up.
    engine::ObjectRef<AchievementController> controller;
    /// Pays a claim (achievement, from, multiplier); the list's collectors when unset.
    std::function<void(Achievement&, glm::vec3, int)> collect;
    /// Asks for the video that doubles the claim; the list's request when unset.
    std::function<void(AchievementType)> requestVideo;
    engine::ObjectRef<engine::Text> titleTxt;
    engine::ObjectRef<engine::Image> icon;
    engine::ObjectRef<engine::Image> earningIcon;
    engine::ObjectRef<engine::Text> earningTxt;
    engine::ObjectRef<engine::Text> missionTxt;
    engine::ObjectRef<engine::Text> targetTxt;
    engine::ObjectRef<engine::RectTransform> progressBar;
    engine::ObjectRef<engine::Image> barFill;
    float barWidth = 440.f;
    /// [0] not claimable, [1] claimable.
    std::array<engine::GameObject*, 2> backgrounds{};
    engine::ObjectRef<engine::GameObject> buttonContainer;
    engine::ObjectRef<engine::Button> claimBtn;
    engine::ObjectRef<engine::Button> claimRVBtn;
    engine::ObjectRef<engine::AnimationPlayer> bounce;
    /// [0] gem awards, [1] card awards.
    std::array<std::string, 2> barFillSprites{"bar_gem", "bar_card"};
    /// False where the row stands for one finished task until its pop-up closes: a claim then leaves the
    /// task as it was, with its buttons off, instead of turning to the next one while the award flies.
    bool refreshOnClaim = true;

    static AchievementListItem& Create(engine::Scene& scene, engine::Transform* parent);

    Achievement* achievement() const { return achievement_; }
    /// Takes the achievement and its type's pictures and title.
    void SetAchievement(Achievement* value);
    void Refresh(bool refreshMeta);
    /// Pays the award (twice after a video), moves the achievement to its next level and updates the list.
    void ClaimHandler(bool isMultiplied);
    void ButtonHandler(engine::Button& sender);

  private:
    Achievement* achievement_ = nullptr;
    AchievementMeta meta_;
    bool didRefresh_ = false;
};

}  // namespace Tavrin
