/*
 * Turns a slot's level into what the board shows and carries taps back to the game state. SetLevel
 * derives the state, has SetState swap the state objects, then fills in pictures, texts and prices
 * from Gamification. ButtonHandler goes the other way: an unlock is shown at once through
 * SetLevel(0), while an upgrade goes to Gamification and the level is not set here. Locate runs at
 * most one slide at a time, remembered in slide_.
 */
#include "game/ui/board/MergeSlot.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/AnimationController.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"

namespace Tavrin {

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void PlayNamed(const char* clip) {
    if (AnimationController::Instance) AnimationController::Instance->PlayAnimation(clip);
}

void StopNamed(const char* clip) {
    if (AnimationController::Instance) AnimationController::Instance->StopAnimation(clip);
}

}  // namespace

engine::RectTransform& MergeSlot::rect() const {
    return *gameObject().GetComponent<engine::RectTransform>();
}

void MergeSlot::ShowPicture(engine::Image* image, const std::string& name) {
    if (image) image->SetSprite(engine::SpriteAtlas::Default().Find(name));
}

void MergeSlot::BindButtons() {
    for (engine::Button* button : {unlockBtn, upgradeBtn})
        if (button) button->AddListener([this](engine::Button& b) { ButtonHandler(b); });
}

void MergeSlot::SetState(SlotState value) {
    state_ = value;
    // The state's value is the array index, so Empty shows the object at 1 and hides those at 0
    // and 2.
    for (size_t i = 0; i < stateObjects.size(); ++i)
        SetShown(stateObjects[i], static_cast<int>(i) == static_cast<int>(value));
}

void MergeSlot::SetLevel(int value) {
    // This returns before level_ is written, so level() keeps reporting the old card too. Other
    // negative values, such as -1, lock the slot.
    if (value == -2) return;
    level_ = value;
    const SlotState state = value < 0    ? SlotState::Locked
                            : value == 0 ? SlotState::Empty
                                         : SlotState::Allocated;
    // The state objects are switched before Gamification is looked up, so without it the slot
    // still shows the right state, only with its old texts and pictures.
    SetState(state);
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    if (background) background->SetSprite(backgroundSprites[static_cast<size_t>(state)]);
    if (state == SlotState::Locked) {
        SetUnlockCost(g->slotUnlockCost());
    } else if (state == SlotState::Allocated) {
        ShowPicture(avatar, g->GetCharacterSprite(value));
        if (nameTxt) LocalText::Show(*nameTxt, [g, value] { return g->GetCharacterName(value); });
        if (levelTxt)
            LocalText::Show(*levelTxt, [level = std::to_string(value)] {
                return Texts::Format("board.level", {{"n", level}});
            });
        // The cost is asked for only below purchaseCardLevel. With that level at 5, a level 5 card
        // gets cost 0, which nearly any purse covers, so the offer repeats the level test to keep
        // the button hidden.
        const int64_t cost = value < g->purchaseCardLevel() ? g->CardUpgradeCost(value) : 0;
        const bool offered = value < g->purchaseCardLevel() && g->gold() >= cost;
        if (upgradeBtn) SetShown(&upgradeBtn->gameObject(), offered);
        if (offered && upgradeCostTxt)
            upgradeCostTxt->SetText(Utilities::ShortenNumberToThousands(cost, g->coefficient()));
    }
    // The isPlaying check leaves a running bounce alone when the level is set again.
    if (state == SlotState::Locked && g->gem() >= g->slotUnlockCost()) {
        if (bounceAnim && !bounceAnim->isPlaying()) bounceAnim->Play(bounceAnim->clips.front().name);
        PlayNamed("EarningsGemsAvailable");
    }
    // The floating card of a drag never takes touches: the drop looks through it.
    if (index >= 0 && tapper) tapper->raycastTarget = state != SlotState::Locked;
}

void MergeSlot::SetUnlockCost(int cost) {
    if (gemTxt) gemTxt->SetText(std::to_string(cost));
}

void MergeSlot::SetSelected(bool value) {
    if (!frame) return;
    frame->gameObject().SetActive(value);
    frame->color = frameColors[1];
}

void MergeSlot::Locate(glm::vec2 pos, bool animated) {
    engine::RectTransform& r = rect();
    engine::Tweener* tweener = engine::Tweener::Instance();
    // The old slide is cancelled even for an immediate move; left running, it would overwrite the
    // new position on its next update.
    if (tweener && slide_.valid()) tweener->Cancel(slide_);
    slide_ = {};
    if (!animated || !tweener) {
        r.SetAnchoredPosition(pos);
        return;
    }
    // The slide starts from the present position, so a slot redirected halfway carries on from
    // where it is.
    slide_ = tweener->Value(&gameObject(), r.anchoredPosition(), pos, kSlideSeconds)
                 .OnUpdateVec2([&r](glm::vec2 p) { r.SetAnchoredPosition(p); })
                 .id();
}

void MergeSlot::OnDisable() {
    // A hidden slot stops sliding where it is; the next layout places it again.
    if (engine::Tweener* tweener = engine::Tweener::Instance(); tweener && slide_.valid())
        tweener->Cancel(slide_);
    slide_ = {};
}

// One handler serves both buttons and tells them apart by their objects' names, so those must stay
// "UnlockBtn" and "UpgradeBtn".
void MergeSlot::ButtonHandler(engine::Button& sender) {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    const std::string& name = sender.gameObject().name;
    if (name == "UnlockBtn") {
        if (g->gem() < g->slotUnlockCost()) {
            PlayNamed("EarningsGemsUnavailable");
            Utilities::Haptic(HapticNotification::Error);
            RefusalNote::Refuse(sender, "refusal.notEnoughGems");
            return;
        }
        // UnlockSlot can still refuse after the gem check; then nothing is shown or reported.
        if (!g->UnlockSlot(index)) return;
        // The slot becomes Empty before the event goes out, so listeners already find the new
        // state.
        SetLevel(0);
        EventManager::Instance->SendEvent(GameEventType::DidUnlockSlot);
        if (bounceAnim) bounceAnim->Stop();
        // A bounce stopped halfway may leave the slot at another size, so the scale is put back to
        // 1.
        transform().SetLocalScale(glm::vec3(1.f));
        StopNamed("EarningsGemsAvailable");
        // Slots are reported counting from one: index 0 is sent as 1.
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MergeActions, "SlotUnlocked", "Slot",
                                                   index + 1);
    } else if (name == "UpgradeBtn") {
        g->UpgradeCard(index);
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MergeActions, "UpgradeSlot", "", 0);
        Utilities::Haptic(HapticImpact::Light);
        EventManager::Instance->SendEvent(SoundEventType::GoldPurchase);
    }
}

}  // namespace Tavrin
