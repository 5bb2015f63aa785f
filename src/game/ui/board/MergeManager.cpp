/*
 * Runs the merge board's screen, from opening it to handing over to a match. Show lays out the
 * slot views from the formation held by Gamification, then prices the buttons and starts the
 * character preview. Presses reach the board by two paths: the buttons go through ButtonHandler,
 * while cards are dragged through the pointer callbacks registered on the canvas. During a drag
 * just the views change; OnPointerUp settles the move or merge, writes the views' levels back into
 * the formation and saves it. The battle button starts a fade whose animation event finally hides
 * the board.
 */
#include "game/ui/board/MergeManager.h"
#include "game/frame/GameLayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/meta/Currency.h"
#include "game/meta/RuleMath.h"
#include "game/services/NotificationController.h"
#include "game/state/Gamification.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/kit/AnimationController.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/RefusalNote.h"

namespace Tavrin {

namespace {

// Does nothing for a null object, so parts the builder left out need no check at the call. It also
// skips SetActive when the object already has the wanted state of its own; a parent's state is not
// looked at.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) SetShown(&component->gameObject(), shown);
}

AnimationController* Animations() {
    return AnimationController::Instance;
}

// Walks the whole subtree, because a layer belongs to one object and is not taken over from its
// parent here.
void SetLayerInChildren(engine::Transform& t, int layer) {
    t.gameObject().layer = layer;
    for (engine::Transform* child : t.children()) SetLayerInChildren(*child, layer);
}

// The root counts as below itself. A null t gives false.
bool IsBelow(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

}  // namespace

// With more than three slots the first row takes the odd one: 5 gives {3, 2} and 7 gives {4, 3}.
// Up to three slots still report a row of three, so one or two slots keep their places and size
// when the third arrives.
std::pair<int, int> MergeManager::RowSizes(int m) {
    if (m <= 3) return {3, 0};
    const int first = (m + 1) / 2;
    return {first, m - first};
}

// Each row is centred on x = 0 by its own slot count, and y grows downwards from the first row.
// With slots of 170 by 215 and gaps of 16 by 18, five slots give x = -186, 0, 186 at y = 0, then x
// = -93, 93 at y = -233. A lone slot lies at -186, the left place of three.
glm::vec2 MergeManager::SlotPosition(int j, int m, glm::vec2 size, glm::vec2 gap) {
    const auto [first, second] = RowSizes(m);
    const int row = j < first ? 0 : 1;
    const int column = row == 0 ? j : j - first;
    const float k = static_cast<float>(row == 0 ? first : second);
    const float startX = size.x / 2.f - (size.x * k + gap.x * (k - 1.f)) / 2.f;
    return {startX + (size.x + gap.x) * static_cast<float>(column),
            -(size.y + gap.y) * static_cast<float>(row)};
}

void MergeManager::Awake() {
    // Kept before Show rescales the camera, so that each Show starts from the original size and
    // the scaling does not add up.
    if (characterCamera) cameraDefaultSize = characterCamera->orthographicSize;
    canvas_ = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas_) canvas_ = engine::Canvas::main();
    if (canvas_) canvas_->AddListener(this);
    activeSlots.reserve(slots.size());
    hitSlots_.reserve(8);
}

void MergeManager::Start() {}

// Undoes the registration made in Awake, so the canvas does not keep a listener that is gone.
void MergeManager::OnDestroy() {
    if (canvas_) canvas_->RemoveListener(this);
    canvas_ = nullptr;
}

// Each handler captures this, so the manager has to outlive presses on these buttons.
// ButtonHandler tells the buttons apart by their object names, which must therefore stay as they
// are.
void MergeManager::BindButtons() {
    for (engine::Button* b : {purchaseBtn, claimBtn, purchaseRvBtn}) {
        if (!b) continue;
        b->AddListener([this](engine::Button& sender) { ButtonHandler(sender); });
        // The buying buttons grey only when no slot is free for the card.
        b->SetRefusedListener(
            [](engine::Button& sender) { RefusalNote::Refuse(sender, "refusal.boardFull"); });
    }
    // The battle button has no field of its own and is looked up by name under content. It gets no
    // refusal note, since it does not depend on a free slot.
    if (content)
        if (engine::Transform* battle = content->transform().Find("BattleBtn"))
            if (auto* b = battle->gameObject().GetComponent<engine::Button>())
                b->AddListener([this](engine::Button& sender) { ButtonHandler(sender); });
}

// Both the manager's object and content must be active: AnimationEvent turns content off before
// Hide turns off the rest.
bool MergeManager::isShown() const {
    return gameObject().activeInHierarchy() && content && content->activeInHierarchy();
}

// The order matters: the slot size is measured before UpdateFormation lays the slots out with it,
// and the active slots must exist before UpdatePurchaseButton hands them their unlock cost.
void MergeManager::Show() {
    gameObject().SetActive(true);
    SetShown(content, true);
    // The view grows with the canvas height: at 1920 the default size is kept, at 2400 it becomes
    // 1.25 times as large.
    if (characterCamera)
        characterCamera->orthographicSize = engine::Canvas::kSize.y * cameraDefaultSize / 1920.f;
    SetShown(characterCamera, true);
    if (characterContainer) {
        // Back from a match, the character greets the player face first, wherever the turn had left it.
        characterContainer->SetEulerAngles({0.f, kPreviewFacingYaw, 0.f});
        // Restarting the sway at zero makes Update carry on from the facing yaw just set, without
        // a jump.
        swayTime_ = 0.f;
        SetShown(&characterContainer->gameObject(), true);
    }
    SetShown(characterCameraBg, false);
    if (mainCamera) mainCamera->SetEnabled(false);
    if (uiController && uiController->miniMap) SetShown(uiController->miniMap, false);
    SetShown(participantCount, false);
    // The first view's size stands for all of them in the row and scale arithmetic.
    if (!slots.empty()) slotSize = slots.front()->rect().size();
    UpdateFormation(false);
    UpdatePurchaseButton();
    StartRoutine(CharacterPreview(false));
    EventManager::Instance->SendAdEvent(AdActionType::HideBanner, RewardVideoType::None);
    Gamification* g = Gamification::Instance;
    // At most one of the two requests is made in a single Show, and the rating view goes first.
    if (Config::shallShowRatingView) {
        Utilities::ShowRatingView();
    } else if (Config::shallRequestNotification() && g && g->notificationController) {
        g->notificationController->Init();
    }
    if (Config::dailyRewardsEnabled() && g) {
        if (!g->activeDailyReward) g->CheckActiveDailyReward();
        EventManager::Instance->SendEvent(UIRefreshType::ActiveDailyReward);
    }
}

// Leaves the main camera alone, because the battle button has already turned it on under the fade.
void MergeManager::Hide() {
    if (uiController && uiController->miniMap) SetShown(uiController->miniMap, true);
    SetShown(participantCount, true);
    if (characterContainer) SetShown(&characterContainer->gameObject(), false);
    if (AnimationController* a = Animations()) {
        a->StopAnimation("EarningsGold");
        a->StopAnimation("EarningsGemsAvailable");
        a->StopAnimation("EarningsGemsUnavailable");
    }
    // This may cut CharacterPreview off in its wait, before it hides the burst, so the burst is
    // hidden again below.
    StopAllRoutines();
    EventManager::Instance->SendAdEvent(AdActionType::ShowBanner, RewardVideoType::None);
    SetShown(upgradeFX, false);
    SetShown(fader, false);
    gameObject().SetActive(false);
}

void MergeManager::Update() {
    // The character on show sways gently on its stand, its face always towards the player.
    if (!characterContainer || !character) return;
    swayTime_ += engine::Time::deltaTime;
    // One full sine wave per period: with 6 seconds and 16 degrees, the yaw goes from 200 to 216
    // after 1.5 seconds, back to 200 at 3 and down to 184 at 4.5.
    const float phase = 2.f * std::numbers::pi_v<float> * swayTime_ / kPreviewSwaySeconds;
    characterContainer->SetEulerAngles({0.f, kPreviewFacingYaw + kPreviewSwayDegrees * std::sin(phase), 0.f});
}

// Matches the views to the formation by index, then places the active ones. Without a Gamification
// instance the board is left as it is.
void MergeManager::UpdateFormation(bool animated) {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        MergeSlot* slot = slots[i];
        slot->index = static_cast<int>(i);
        if (i < g->formation.size()) {
            SetShown(slot, true);
            slot->SetLevel(g->formation[i]);
            // This runs on each Show and each expansion, so a slot is added only if it is not
            // there yet. Slots are visited in index order, which keeps activeSlots in formation
            // order; its length decides the rows.
            if (std::find(activeSlots.begin(), activeSlots.end(), slot) == activeSlots.end())
                activeSlots.push_back(slot);
        } else {
            SetShown(slot, false);
        }
    }
    const int m = static_cast<int>(activeSlots.size());
    for (int j = 0; j < m; ++j)
        activeSlots[static_cast<size_t>(j)]->Locate(SlotPosition(j, m, slotSize, spacing), animated);
    FitBoard(animated);
}

// Scales and shifts the whole board, so slot positions can stay in unscaled units. With 170 by 215
// slots and the default limits, three slots reach the 1.3 cap, while five are limited by height:
// 470 / 448, about 1.05.
void MergeManager::FitBoard(bool animated) {
    // Few slots are drawn larger, a full board smaller, so that the widest row fits the screen; two rows sit
    // centred where one would.
    if (!board) return;
    const int m = static_cast<int>(activeSlots.size());
    const auto [first, second] = RowSizes(m);
    const float k = static_cast<float>(first);
    const float width = slotSize.x * k + spacing.x * (k - 1.f);
    const float height = second > 0 ? slotSize.y * 2.f + spacing.y : slotSize.y;
    // Two rows make room at the top for the merge hint while it shows; one row leaves it room as it is.
    const bool hint = second > 0 && tutorialItems[1] && tutorialItems[1]->activeSelf();
    // For the same two rows the hint lowers the room from 470 to 395, and the scale drops to about
    // 0.88.
    const float room = hint ? maxBoardHeight - mergeHintBand : maxBoardHeight;
    float scale = width > 0.f ? std::min(maxBoardScale, maxBoardWidth / width) : 1.f;
    if (height > 0.f) scale = std::min(scale, room / height);
    // Slot positions put the first row at y = 0 and the second below it. Raising the board by half
    // a row step, in scaled units, centres the pair on the place of a single row.
    const float lift = second > 0 ? (slotSize.y + spacing.y) * 0.5f * scale : 0.f;
    // Position and scale share one vector, so a single tween moves and scales the board in step.
    // Half of the height given to the hint is taken off y, which leaves the whole band free at the
    // top.
    const glm::vec3 to(0.f, lift - (maxBoardHeight - room) * 0.5f, scale);
    engine::RectTransform& r = *board;
    const auto apply = [&r](glm::vec3 v) {
        r.SetAnchoredPosition({v.x, v.y});
        r.transform().SetLocalScale(glm::vec3(v.z, v.z, 1.f));
    };
    engine::Tweener* tweener = engine::Tweener::Instance();
    // An earlier slide has to stop before the current place is read, or both would write to the
    // board. The new slide then starts from wherever the old one had got to.
    if (tweener) tweener->Cancel(board->gameObject());
    const glm::vec3 from(r.anchoredPosition(), r.transform().localScale().x);
    if (!animated || !tweener || from == to) {
        apply(to);
        return;
    }
    tweener->Value(&board->gameObject(), from, to, MergeSlot::kSlideSeconds).OnUpdateVec3(apply);
}

// Spends a Card before gold when there is one. With neither, nothing is bought and only the views
// are refreshed; the free slot is checked by ButtonHandler, not here.
void MergeManager::AddCard() {
    Gamification& g = *Gamification::Instance;
    if (g.card() > 0) {
        g.PurchaseCard(Currency::Card);
    } else if (g.canAffordCard()) {
        g.PurchaseCard(Currency::Gold);
    }
    UpdatePurchaseButton();
    UpdateSlotsWithFormation();
}

// Grows the board when a card's level equals the number of slots: with four slots, a level 4 card
// calls for the fifth. It waits while a locked slot remains, so one call adds at most one.
void MergeManager::UpdateSlotsWithFormation() {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    const int length = static_cast<int>(g->formation.size());
    const bool cardAtLength =
        std::find(g->formation.begin(), g->formation.end(), length) != g->formation.end();
    // The views are made for the largest board any settings record allows; this player's record may allow
    // fewer slots.
    const bool roomForSlot = activeSlots.size() < slots.size() && length < g->gameSettings().maxSlotCount;
    if (roomForSlot && cardAtLength && g->lockedSlotCount() == 0) {
        g->ExpandFormation(-1);
        UpdateFormation(true);
    }
    // The length is the one from before the expansion; a slot added above has already got its
    // level from UpdateFormation.
    for (MergeSlot* slot : activeSlots)
        if (slot->index < length) slot->SetLevel(g->formation[static_cast<size_t>(slot->index)]);
}

void MergeManager::UpdatePurchaseButton() {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    // Exactly one way to get a card is offered: a card waiting in the deck goes first, then
    // buying, and the video when the player cannot afford one.
    const bool claimMode = Config::dailyRewardsEnabled() && !g->cardDeck.empty();
    const bool affordable = g->canAffordCard();
    SetShown(purchaseBtn, !claimMode && affordable);
    SetShown(claimBtn, claimMode);
    if (claimMode) MergeSlot::ShowPicture(claimBtnAvatar, g->GetCharacterSprite(g->cardDeck.front()));
    SetShown(purchaseRvBtn, !claimMode && !affordable);
    // Must follow the SetShown calls, because the buying hint depends on whether the purchase
    // button is active.
    CheckTutorial();
    const bool open = g->hasEmptySlot();
    for (engine::Button* b : {purchaseBtn, claimBtn, purchaseRvBtn})
        if (b) b->SetInteractable(open);
    if (purchaseCostTxt)
        LocalText::Show(*purchaseCostTxt, [g] {
            return g->isNextCardFree()
                       ? Texts::Get(kFreeCardCaption)
                       : Utilities::ShortenNumberToThousands(g->purchaseCost(), g->coefficient());
        });
    const int unlockCost = g->slotUnlockCost();
    for (MergeSlot* slot : activeSlots)
        if (slot->state() == SlotState::Locked) slot->SetUnlockCost(unlockCost);
    AnimationController* a = Animations();
    if (affordable && purchaseBtn && purchaseBtn->interactable()) {
        if (a) {
            a->PlayAnimation("PurchaseBtn");
            a->PlayAnimation("EarningsGold");
        }
    } else {
        if (a) {
            a->StopAnimation("PurchaseBtn");
            a->StopAnimation("EarningsGold");
        }
        // Gives the button a fixed resting size, whatever scale the stopped animation left on it.
        if (purchaseBtn) purchaseBtn->transform().SetLocalScale(glm::vec3(0.9f));
    }
}

// Step 0 ties the buying hint to the purchase button, and step 1 ties the merging hint to a
// possible merge. Other steps change nothing, so whoever moves the step on must hide the old hint
// first.
void MergeManager::CheckTutorial() {
    const Gamification* g = Gamification::Instance;
    const int step = Config::mergeTutorial();
    if (step == 0) {
        SetShown(tutorialItems[0], purchaseBtn && purchaseBtn->gameObject().activeSelf());
    } else if (step == 1 && g) {
        const bool shown = tutorialItems[1] && tutorialItems[1]->activeSelf();
        SetShown(tutorialItems[1], isMergePossible());
        // FitBoard reserves space by the hint's visibility, so the board is refitted when that
        // changes and not otherwise.
        if (tutorialItems[1] && tutorialItems[1]->activeSelf() != shown) FitBoard(true);
    }
}

bool MergeManager::isMergePossible() const {
    const Gamification* g = Gamification::Instance;
    if (!g) return false;
    // Two cards of one level that has a next one; empty slots are equal too, but there is nothing to merge.
    const std::vector<int>& f = g->formation;
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i] > 0 && g->CanMergeCards(f[i]) &&
            std::find(f.begin() + static_cast<long>(i) + 1, f.end(), f[i]) != f.end())
            return true;
    return false;
}

void MergeManager::Feedback(SoundEventType sound) const {
    Utilities::Haptic(HapticImpact::Light);
    EventManager::Instance->SendEvent(sound);
}

// A branch that succeeds plays its own sound and returns; a press that falls through to the end
// gets the plain tap sound.
void MergeManager::ButtonHandler(engine::Button& sender) {
    Gamification& g = *Gamification::Instance;
    const std::string& name = sender.gameObject().name;
    if (name == "BattleBtn") {
        SetShown(characterCamera, false);
        SetShown(characterCameraBg, true);
        if (mainCamera) mainCamera->SetEnabled(true);
        // The board stays up while the fade plays; AnimationEvent closes it once the clip reports
        // DidFadeIn.
        SetShown(fader, true);
        if (faderAnimation && !faderAnimation->clips.empty())
            faderAnimation->Play(faderAnimation->clips.front().name);
        EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, "BattleBtn", "", 0);
    } else if (name == "PurchaseBtn") {
        if (g.hasEmptySlot() && g.canAffordCard()) {
            AddCard();
            EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, "PurchaseCard", "Count",
                                                       g.purchaseCount());
            if (Config::mergeTutorial() == 0) {
                SetShown(tutorialItems[0], false);
                Config::SetMergeTutorial(1);
                CheckTutorial();
            }
            Feedback(SoundEventType::GoldPurchase);
            return;
        }
    } else if (name == "ClaimBtn") {
        if (g.hasEmptySlot() && !g.cardDeck.empty()) {
            g.ClaimCardFromDeck();
            UpdatePurchaseButton();
            UpdateSlotsWithFormation();
            EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, "ClaimCard", "Count", 1);
            Feedback(SoundEventType::CardMerge);
            return;
        }
    } else if (name == "PurchaseRvBtn") {
        // The counter is compared across the call to learn whether a refusal note appeared, in
        // which case the tap sound is left out.
        const int refused = RefusalNote::refusals();
        if (g.hasEmptySlot())
            EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::CardPurchase);
        // No video to watch: the note by the button has said so, with its own sound.
        if (RefusalNote::refusals() != refused) return;
    }
    Feedback(SoundEventType::ButtonTap);
}

void MergeManager::AnimationEvent(const std::string& eventType) {
    if (eventType != "DidFadeIn") return;
    // Content goes first, so isShown is already false when the match is told to prepare. Hide
    // comes last because it deactivates this object.
    SetShown(content, false);
    EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
    Hide();
}

engine::Routine MergeManager::CharacterPreview(bool showFX) {
    Gamification* g = Gamification::Instance;
    // The shown level only rises: the model is rebuilt when the start level has passed it. Showing
    // the board again or merging lower cards ends here, without a burst.
    if (!g || characterLevel >= g->playerStartLevel()) co_return;
    if (character) scene().Destroy(*character);
    character = nullptr;
    characterLevel = g->playerStartLevel();
    if (characterTemplate && characterContainer) {
        character = &characterTemplate(scene(), characterLevel);
        character->transform().SetParent(characterContainer, false);
        character->transform().SetLocalPosition(g->CharacterBoxPos(characterLevel));
        character->transform().SetLocalScale(glm::vec3(g->CharacterBoxScale(characterLevel)));
        character->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        // The character camera draws just this layer, so a model left on its own layer would not
        // appear on the stand.
        SetLayerInChildren(character->transform(), GameLayers::MergeUI);
    }
    const std::string level = std::to_string(characterLevel);
    if (characterLevelTxt)
        LocalText::Show(*characterLevelTxt, [level] { return Texts::Format("board.level", {{"n", level}}); });
    if (characterNameTxt)
        LocalText::Show(*characterNameTxt,
                        [g, level = characterLevel] { return g->GetCharacterName(level); });
    const std::string picture = g->GetCharacterSprite(g->purchaseCardLevel());
    // The purchase button's picture stands for both buttons; they are set together and reloaded
    // only when the sprite name differs.
    if (purchaseBtnAvatar && (!purchaseBtnAvatar->sprite() || purchaseBtnAvatar->sprite()->name != picture)) {
        MergeSlot::ShowPicture(purchaseBtnAvatar, picture);
        MergeSlot::ShowPicture(purchaseRVBtnAvatar, picture);
    }
    if (!showFX) co_return;
    SetShown(upgradeFX, true);
    if (upgradeFX)
        if (auto* burst = upgradeFX->GetComponent<engine::AnimationPlayer>(); burst && !burst->clips.empty())
            burst->Play(burst->clips.front().name);
    co_await engine::Wait(kEffectSeconds);
    SetShown(upgradeFX, false);
}

// Reuses a member buffer for the hits, and clears out first, so it is empty even without a canvas.
// The dragged card's own view is skipped, as it lies under the finger and would hide the real
// target.
bool MergeManager::SlotsAt(glm::vec2 at, std::vector<MergeSlot*>& out) const {
    out.clear();
    if (!canvas_) return false;
    std::vector<engine::UiHit>& hits = uiHits_;
    canvas_->RaycastAll(at, hits);
    const engine::Transform* root = content ? &content->transform() : &transform();
    bool buttonOnTop = false;
    for (size_t i = 0; i < hits.size(); ++i) {
        engine::GameObject* o = hits[i].gameObject;
        // Another screen, the tap blocker or a pop-up over the board keeps the slots beneath it out of reach.
        if (!IsBelow(&o->transform(), root)) break;
        // Only the topmost hit counts, so a button beneath a slot does not block picking up the
        // card.
        if (i == 0 && o->GetComponentInParent<engine::Button>()) buttonOnTop = true;
        if (!o->CompareTag(MergeSlot::kTag)) continue;
        if (MergeSlot* slot = o->GetComponent<MergeSlot>(); slot && slot != dragSlot) out.push_back(slot);
    }
    return buttonOnTop;
}

void MergeManager::PlaceDragSlot(glm::vec2 at) {
    if (!dragSlot || !board || !canvas_) return;
    // Converted into the board's own space, so the card stays under the finger at whatever scale
    // FitBoard has set.
    const glm::vec2 local = canvas_->CanvasToLocal(*board, at);
    dragSlot->transform().SetLocalPosition(glm::vec3(local, 0.f));
}

void MergeManager::OnPointerDown(const engine::PointerEventData& e) {
    pressed_ = false;
    if (!isShown() || !dragSlot) return;
    // Marks the press as ours: OnDrag and OnPointerUp ignore a pointer that went down while the
    // board was hidden.
    pressed_ = true;
    pressAt_ = e.position;
    const bool onButton = SlotsAt(e.position, hitSlots_);
    draggedSlot = nullptr;
    if (!onButton)
        for (MergeSlot* slot : hitSlots_)
            if (slot->state() == SlotState::Allocated) draggedSlot = slot;
    if (draggedSlot) {
        dragSlot->SetLevel(draggedSlot->level());
        // The card moves from its slot to the floating view, and the slot counts as empty until
        // release. The formation still holds the card, so nothing is stored yet. Emptying it
        // before the loop below also keeps the source slot from being highlighted as a match.
        draggedSlot->SetLevel(0);
        SetShown(dragSlot, true);
        for (MergeSlot* slot : activeSlots)
            if (slot->state() == SlotState::Allocated && slot->level() == dragSlot->level())
                slot->SetSelected(true);
        Feedback(SoundEventType::ButtonTap);
    }
    PlaceDragSlot(e.position);
}

void MergeManager::OnDrag(const engine::PointerEventData& e) {
    if (!pressed_ || !isShown()) return;
    PlaceDragSlot(e.position);
}

// The first slot that accepts decides the drop: an empty one takes the card, an equal one merges
// with it. Otherwise the card goes home, as it does when the board was hidden during the drag.
// Both exits after the transaction opens commit it.
void MergeManager::OnPointerUp(const engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    Gamification* g = Gamification::Instance;
    if (!g || !dragSlot) return;
    // A merge's gems, the tutorial step and the formation are stored together.
    engine::KeyValueStore::Transaction drop;
    SetShown(dragSlot, false);
    const int carried = draggedSlot ? dragSlot->level() : 0;
    bool taken = false;
    MergeSlot* tapped = nullptr;
    if (isShown()) {
        SlotsAt(e.position, hitSlots_);
        for (MergeSlot* slot : hitSlots_) {
            if (slot->state() == SlotState::Empty) {
                if (carried > 0) slot->SetLevel(carried);
                taken = carried > 0;
                // The source slot was emptied on press, so a card let go over it lands here as an
                // ordinary move. It counts as a tap when the finger ended within 24 canvas pixels
                // of the press.
                if (taken && slot == draggedSlot && glm::distance(e.position, pressAt_) <= kTapSlop)
                    tapped = slot;
                Feedback(SoundEventType::CardDrop);
                break;
            }
            // Equal cards merge while the next level exists; a card of the last level stays as it is.
            if (carried > 0 && slot->state() == SlotState::Allocated && slot->level() == carried &&
                g->CanMergeCards(carried)) {
                const int level = carried + 1;
                // A level above every card the player has had is a creature never met before.
                const bool isNewCreature = level > g->playerStartLevel();
                slot->SetLevel(level);
                taken = true;
                // The earning is read before the merge spends a booster's use, so a booster for N merges
                // boosts all N.
                const int gems = g->GetMergeGemEarning();
                g->DidMergeCards();
                // The gems are stored at once (a quit right after the merge keeps them); the icons follow.
                if (gems > 0 && earningCollector) {
                    earningCollector->ProcessEarning(gems, 1, slot->transform().position());
                } else if (gems > 0) {
                    g->SetGem(RuleMath::SaturatingAdd(g->gem(), static_cast<int64_t>(gems)));
                }
                Feedback(SoundEventType::CardMerge);
                EventManager::Instance->SendAnalyticsEvent(AnalyticsType::MergeActions, "CardMerge", "Level",
                                                           level);
                // The step ends with a merge that makes a level 2 card in the first slot; other
                // merges leave it running.
                if (Config::mergeTutorial() == 1 && slot->index == 0 && level == 2) {
                    SetShown(tutorialItems[1], false);
                    Config::SetMergeTutorial(2);
                    CheckTutorial();
                }
                if (isNewCreature && revealNewCreature) revealNewCreature(level);
                break;
            }
        }
    }
    if (!taken && draggedSlot) {
        EventManager::Instance->SendEvent(SoundEventType::CardDrop);
        draggedSlot->SetLevel(carried);
    }
    draggedSlot = nullptr;
    dragSlot->SetLevel(0);
    for (MergeSlot* slot : activeSlots) slot->SetSelected(false);
    if (tapped) {
        // A card tapped where it lies says what it is.
        const int level = tapped->level();
        RefusalNote::Tell(*tapped, [g, level] {
            return Texts::Format("board.cardInfo",
                                 {{"name", g->GetCharacterName(level)}, {"n", std::to_string(level)}});
        });
    }
    if (carried <= 0 && !taken) {
        // A plain tap moved nothing: the formation stays as stored.
        drop.Commit();
        return;
    }
    // The views now hold the final layout, as an untaken card was put back above, so they can be
    // copied to the formation by index.
    for (MergeSlot* slot : activeSlots) {
        const auto i = static_cast<size_t>(slot->index);
        // A slot reserved for a card in flight keeps its reservation.
        if (i < g->formation.size() && g->formation[i] != -2) g->formation[i] = slot->level();
    }
    g->SaveFormation();
    drop.Commit();
    // A merge that raised the start level reprices the upgrades the other cards offer.
    for (MergeSlot* slot : activeSlots)
        if (slot->state() == SlotState::Allocated) slot->SetLevel(slot->level());
    UpdatePurchaseButton();
    // Comes after the save and compares the start level with the one on show, so the burst plays
    // only when this merge raised it.
    StartRoutine(CharacterPreview(true));
}

}  // namespace Tavrin
