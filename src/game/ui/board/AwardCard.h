#pragma once

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {
class AnimationPlayer;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class AwardChest;

/// One card of the card chest: revealed with a pop, then it reserves the first empty slot of the board and
/// flies there, shrinking to two thirds, and lands as that slot's card.
class AwardCard : public engine::AnimationEventHandler {
  public:
    static constexpr const char* kRevealClip = "AwardCardReveal";
    static constexpr float kFlightSeconds = 0.25f;

    engine::ObjectRef<AwardChest> chest;
    engine::ObjectRef<engine::Image> avatar;
    engine::ObjectRef<engine::Text> nameTxt;
    engine::ObjectRef<engine::Text> levelTxt;
    engine::ObjectRef<engine::AnimationPlayer> anim;
    int targetSlotIndex = -1;

    static AwardCard& Create(engine::Scene& scene, engine::Transform* parent);

    int level() const { return level_; }
    /// Writes the level's picture, its name and its level, as the text table words it.
    void SetLevel(int value);
    /// Waits delay seconds, then shows the card and plays its reveal, whose end locates it.
    engine::Routine Show(float delay);
    void Locate();
    void DidLocateCard();
    void AnimationEvent(const std::string& type) override;

  private:
    int level_ = 0;
};

}  // namespace Tavrin
