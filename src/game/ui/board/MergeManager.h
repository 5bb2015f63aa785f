#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "game/frame/EventTypes.h"

namespace engine {
class AnimationPlayer;
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class EarningCollector;
class MergeSlot;
class UIController;

/// The merge board between matches: lays out the formation's slots in two centred rows, turns drags into
/// card moves and merges, offers the three ways to get a card (gold, the card deck, a video), shows the
/// character of the start level turning slowly, runs the two-step tutorial and starts the next match.
class MergeManager : public engine::AnimationEventHandler, public engine::PointerListener {
  public:
    static constexpr float kEffectSeconds = 0.5f;
    /// The buy button's price (a text id) while the next card costs nothing.
    static constexpr const char* kFreeCardCaption = "board.free";
    /// The preview's turn facing the player: its face a little aside towards the camera.
    static constexpr float kPreviewFacingYaw = 200.f;
    /// The preview sways this many degrees to either side of facing the player, once in kPreviewSwaySeconds.
    static constexpr float kPreviewSwayDegrees = 16.f;
    static constexpr float kPreviewSwaySeconds = 6.f;
    /// Canvas pixels a finger may move between press and release for a tap on a card.
    static constexpr float kTapSlop = 24.f;

    // Set up with the screen
    engine::ObjectRef<UIController> uiController;
    /// Pays the gems of a merge: stored at once, their icons fly from the slot into the header.
    engine::ObjectRef<EarningCollector> earningCollector;
    engine::ObjectRef<engine::GameObject> content;
    /// A full-screen fade; its clip ends with the animation event "DidFadeIn".
    engine::ObjectRef<engine::GameObject> fader;
    engine::ObjectRef<engine::AnimationPlayer> faderAnimation;
    /// The slot views in formation order; their count caps the slots the board can show.
    std::vector<engine::ObjectRef<MergeSlot>> slots;
    /// The floating card under the finger; not in `slots`, index negative.
    engine::ObjectRef<MergeSlot> dragSlot;
    /// The rectangle the slots and the floating card are laid out in.
    engine::ObjectRef<engine::RectTransform> board;
    glm::vec2 spacing{16.f, 18.f};
    engine::ObjectRef<engine::Camera> mainCamera;
    /// Draws only the "MergeUI" layer.
    engine::ObjectRef<engine::Camera> characterCamera;
    engine::ObjectRef<engine::GameObject> characterCameraBg;
    /// The match's participant count, hidden while the board shows.
    engine::ObjectRef<engine::GameObject> participantCount;
    engine::ObjectRef<engine::Transform> characterContainer;
    engine::ObjectRef<engine::GameObject> upgradeFX;
    engine::ObjectRef<engine::Button> purchaseBtn;
    engine::ObjectRef<engine::Image> purchaseBtnAvatar;
    engine::ObjectRef<engine::Text> purchaseCostTxt;
    engine::ObjectRef<engine::Button> claimBtn;
    engine::ObjectRef<engine::Image> claimBtnAvatar;
    engine::ObjectRef<engine::Button> purchaseRvBtn;
    engine::ObjectRef<engine::Image> purchaseRVBtnAvatar;
    engine::ObjectRef<engine::Text> characterLevelTxt;
    engine::ObjectRef<engine::Text> characterNameTxt;
    /// [0] the buying hint, [1] the merging hint.
    std::array<engine::GameObject*, 2> tutorialItems{};
    /// Makes a level's character model (meshes and all) for the preview.
    std::function<engine::GameObject&(engine::Scene&, int level)> characterTemplate;
    /// Opens the reveal of a creature level that a merge made for the first time.
    std::function<void(int level)> revealNewCreature;
    /// The widest the rows may be drawn: the board is scaled down to fit, and up for few slots.
    float maxBoardWidth = 1000.f;
    /// The tallest two rows may be drawn, so that they stay inside the slot panel.
    float maxBoardHeight = 470.f;
    float maxBoardScale = 1.3f;
    /// What the merge hint takes off the top of two rows' height while it shows.
    float mergeHintBand = 75.f;

    // Set at run time
    std::vector<engine::ObjectRef<MergeSlot>> activeSlots;
    engine::ObjectRef<MergeSlot> draggedSlot;
    engine::ObjectRef<engine::GameObject> character;
    int characterLevel = 0;
    float cameraDefaultSize = 0.f;
    glm::vec2 slotSize{0.f};

    void Show();
    void Hide();
    bool isShown() const;

    void AddCard();
    void UpdateSlotsWithFormation();
    void UpdatePurchaseButton();
    void ButtonHandler(engine::Button& sender);
    /// Lays the active slots out in rows, sliding them there when animated.
    void UpdateFormation(bool animated);
    void CheckTutorial();
    /// Two cards on the board can merge.
    bool isMergePossible() const;
    engine::Routine CharacterPreview(bool showFX);
    void AnimationEvent(const std::string& eventType) override;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    /// Slots in the first and the second row for m active slots: up to 3 lie as in a row of three.
    static std::pair<int, int> RowSizes(int m);
    /// Anchored position of active slot j of m.
    static glm::vec2 SlotPosition(int j, int m, glm::vec2 slotSize, glm::vec2 spacing);
    /// Binds ButtonHandler to the board's own buttons; called by the builder.
    void BindButtons();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// The slots under the pointer, topmost first, until something that is not part of the board covers
    /// them; true when a button of the board lies on top.
    bool SlotsAt(glm::vec2 canvasPixel, std::vector<MergeSlot*>& out) const;
    void PlaceDragSlot(glm::vec2 canvasPixel);
    void FitBoard(bool animated);
    void Feedback(SoundEventType sound) const;

    engine::ObjectRef<engine::Canvas> canvas_;
    mutable std::vector<engine::UiHit> uiHits_;
    mutable std::vector<MergeSlot*> hitSlots_;
    bool pressed_ = false;
    glm::vec2 pressAt_{0.f};
    float swayTime_ = 0.f;
};

}  // namespace Tavrin
