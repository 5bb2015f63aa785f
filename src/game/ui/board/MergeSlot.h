#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Tag.h"
#include "engine/tween/Tween.h"
#include "game/meta/SlotState.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Tavrin {

/// One card slot of the merge board: locked with its gem price, empty, or a card with its picture, name,
/// level and upgrade button. The board moves it about and sets its level; its own buttons unlock the slot and
/// upgrade the card.
class MergeSlot : public engine::Component {
  public:
    static inline const engine::Tag kTag{"MergeSlot"};
    static constexpr float kSlideSeconds = 0.25f;

    // Set up with the screen
    /// One per state, by state value; exactly the current state's object is shown.
    std::array<engine::GameObject*, 3> stateObjects{};
    /// Takes the touches of the slot (the board's drags find the slot through it).
    engine::ObjectRef<engine::Image> tapper;
    engine::ObjectRef<engine::Image> background;
    engine::ObjectRef<engine::Image> avatar;
    engine::ObjectRef<engine::Text> nameTxt;
    engine::ObjectRef<engine::Text> levelTxt;
    engine::ObjectRef<engine::Button> unlockBtn;
    engine::ObjectRef<engine::Button> upgradeBtn;
    engine::ObjectRef<engine::Text> gemTxt;
    engine::ObjectRef<engine::Text> upgradeCostTxt;
    engine::ObjectRef<engine::Image> frame;
    engine::ObjectRef<engine::AnimationPlayer> bounceAnim;
    /// Position in the formation; negative for the floating card of a drag.
    int index = 0;
    /// [0] locked, [1] empty, [2] card.
    std::array<std::string, 3> backgroundSprites{"slot", "slot", "slot"};
    /// [1] is the colour of a selected slot's frame.
    std::array<glm::vec4, 2> frameColors{glm::vec4(1.f), glm::vec4(1.f, 0.85f, 0.2f, 1.f)};

    int level() const { return level_; }
    /// -2 (a card flying in) keeps what is shown; otherwise shows the state the level stands for.
    void SetLevel(int value);
    SlotState state() const { return state_; }
    void SetState(SlotState value);
    void SetUnlockCost(int cost);
    void SetSelected(bool value);
    /// Moves the view to an anchored position, at once or sliding there in kSlideSeconds.
    void Locate(glm::vec2 pos, bool animated);
    void ButtonHandler(engine::Button& sender);

    engine::RectTransform& rect() const;
    /// Shows a card picture by name; without the card pictures (a headless run) the image stays plain.
    static void ShowPicture(engine::Image* image, const std::string& name);
    /// Binds the two buttons; called by the builder.
    void BindButtons();

    void OnDisable() override;

  private:
    int level_ = 0;
    SlotState state_ = SlotState::Empty;
    engine::TweenId slide_;
};

}  // namespace Tavrin
