/*
 * Builds one cell of the reward calendar and keeps its look in step with the day it stands for.
 * Create lays out the widgets and leaves the cell dull and untappable; the owner then sets index,
 * hands over the reward, and sets the state and the active flag. State and activity are separate:
 * the state picks the stamp and the tint, the active flag drives bounce, frame and tap. A tap ends
 * in an event, so the claim itself and the later change of state come from outside the cell.
 */
#include "game/ui/screens/DailyRewardListItem.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/state/DailyReward.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

DailyRewardListItem& DailyRewardListItem::Create(engine::Scene& scene, engine::Transform* parent, bool weekly,
                                                 float cellSize) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // The gap of 12 is taken once per cell, so a weekly cell covers two columns and the gap
    // between them: with cellSize 200 a day is 188 wide and the weekly one 388, which is 188 + 12
    // + 188.
    const glm::vec2 size{(weekly ? 2.f : 1.f) * cellSize - 12.f, cellSize - 12.f};
    engine::Button& button = Widgets::CreateButton(
        scene, "DailyRewardListItem", parent,
        {.rect = {.size = size, .anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f}},
         .sprite = "panel",
         .color = weekly ? glm::vec4(0.55f, 0.38f, 0.8f, 1.f) : ScreenKit::kRowColor});
    DailyRewardListItem& item = button.gameObject().AddComponent<DailyRewardListItem>();
    item.launchBtn = &button;
    // Days that cannot be tapped keep their colours: the stamps and the bounce tell the days apart.
    button.disabledColor = glm::vec4(1.f);
    // Matches isActive_, which starts false; SetActive(true) opens both together.
    button.SetInteractable(false);
    button.AddListener([&item](engine::Button&) { item.ClaimHandler(); });
    // The day's contents bounce about the cell's middle; the cell itself stays on its grid place.
    engine::Transform* cell =
        &Widgets::CreateRect(scene, "Body", &button.transform(), engine::RectDef::Stretch()).transform();
    item.dayTxt = &ScreenKit::Label(scene, "DayTxt", cell, ScreenKit::TopRow({size.x, 50.f}, -8.f), "", 34.f,
                                    ScreenKit::kGold);
    item.icon = &ScreenKit::Icon(scene, "Icon", cell,
                                 {.size = {size.y * 0.5f, size.y * 0.5f}, .position = {0.f, 0.f}}, "");
    item.awardTxt = &ScreenKit::Label(scene, "AwardTxt", cell,
                                      {.size = {size.x, 50.f},
                                       .position = {0.f, 8.f},
                                       .anchorMin = {0.5f, 0.f},
                                       .anchorMax = {0.5f, 0.f},
                                       .pivot = {0.5f, 0.f}},
                                      "", 28.f);
    item.stamp = &ScreenKit::Icon(scene, "Stamp", cell, {.size = {size.y * 0.55f, size.y * 0.55f}}, "check");
    item.stamp->gameObject().SetActive(false);
    // The frame hangs on the button and not on the bouncing body, so it stays still while the
    // contents move.
    item.highlight = &ScreenKit::Highlight(scene, "Highlight", &button.transform(), 4.f).gameObject();
    item.highlight->SetActive(false);
    item.bounce = &ScreenKit::AddBounce(cell->gameObject());
    return item;
}

// The pointer is kept, not the entry, so the entry must outlive its use through dailyReward(). A
// null reward still updates the day number but leaves the caption and picture as they were.
void DailyRewardListItem::SetDailyReward(const DailyReward* reward) {
    dailyReward_ = reward;
    // Index must be set before this call: the default of -1 would read as day 0.
    const int day = index + 1;
    if (dayTxt)
        LocalText::Show(*dayTxt, [day] { return Texts::Format("daily.day", {{"n", std::to_string(day)}}); });
    if (!reward) return;
    // The caption's lambda holds its own copy, so it does not depend on the pointer staying valid.
    const DailyReward shown = *reward;
    if (awardTxt) LocalText::Show(*awardTxt, [shown] { return shown.thumbAwardLabel(); });
    if (icon && Gamification::Instance)
        icon->SetSprite(Gamification::Instance->gameSettings().metadata.GetDailyRewardIcon(reward->type));
}

void DailyRewardListItem::SetState(DailyRewardState value) {
    // The flag lets the first call through even when it asks for None, the initial value;
    // otherwise the widgets would not be brought in line with it.
    if (didSetState_ && value == state_) return;
    didSetState_ = true;
    state_ = value;
    if (!stamp) return;
    const bool stamped = value == DailyRewardState::Expired || value == DailyRewardState::Claimed;
    stamp->gameObject().SetActive(stamped);
    if (stamped) {
        // Claimed is 2, so it takes slot 1, "check"; an unstamped state must not get here, as None
        // would index out of range.
        stamp->SetSprite(stampSprites[static_cast<size_t>(value) - 1]);
        stamp->color = value == DailyRewardState::Expired ? glm::vec4(1.f, 0.4f, 0.4f, 0.9f) : glm::vec4(1.f);
    }
    // A missed day is greyed; a claimed one keeps its colours under the tick.
    if (icon)
        icon->color = value == DailyRewardState::Expired ? ScreenKit::kLockedTint * glm::vec4(1, 1, 1, 2.f)
                                                         : glm::vec4(1.f);
}

void DailyRewardListItem::SetActive(bool value) {
    isActive_ = value;
    ScreenKit::SetBouncing(bounce, value);
    if (highlight) highlight->SetActive(value);
    if (launchBtn) launchBtn->SetInteractable(value);
}

void DailyRewardListItem::ClaimHandler() {
    // The method is public, so a call that does not come through the button is checked here as
    // well.
    if (!isActive_) return;
    EventManager::Instance->SendEvent(GameEventType::ShowDailyRewardClaim);
}

}  // namespace Tavrin
