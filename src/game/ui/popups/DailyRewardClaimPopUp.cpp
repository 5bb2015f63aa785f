/*
 * Lays out the pop-up for today's reward and runs the claim, either plain or with the bonus for
 * watching a video. Build makes the widgets and keeps pointers to them; OnOpening fills them from
 * the calendar's item for today and starts listening for ad events. OnButton claims straight away
 * or asks for a video; in the second case AdEventHandler claims when the award arrives, and Update
 * restores the buttons if the video goes without one. Both paths end in ClaimDailyReward, with the
 * claim buttons already switched off so a second tap cannot repeat it.
 */
#include "game/ui/popups/DailyRewardClaimPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/services/AdController.h"
#include "game/services/NotificationController.h"
#include "game/state/DailyReward.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/DailyRewardController.h"
#include "game/ui/screens/DailyRewardListItem.h"

namespace Tavrin {

DailyRewardClaimPopUp& DailyRewardClaimPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "DailyRewardClaimPopUp", canvas);
    DailyRewardClaimPopUp& popUp = root.gameObject().AddComponent<DailyRewardClaimPopUp>();
    popUp.type = PopUpType::DailyRewardClaim;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {900.f, 1180.f}, {0.f, 20.f}, "");
    popUp.content = &panel.gameObject();
    engine::Transform* body = &panel.transform();
    // With no title bar the day text stays unset, which OnOpening checks for before writing to it.
    if (engine::Transform* title = body->Find("TitleBar"))
        popUp.dailyRewardDayTxt = title->Find("TitleTxt")->gameObject().GetComponent<engine::Text>();
    engine::Widgets::CreateImage(scene, "Glow", body,
                                 {.rect = ScreenKit::TopRow({440.f, 440.f}, -170.f),
                                  .sprite = "circle",
                                  .color = {1.f, 0.9f, 0.45f, 0.2f},
                                  .raycastTarget = false});
    // The glow is 80 units larger and starts 40 higher, so the icon sits in its middle.
    popUp.dailyRewardIcon =
        &ScreenKit::Icon(scene, "DailyRewardIcon", body, ScreenKit::TopRow({360.f, 360.f}, -210.f), "");
    popUp.dailyRewardTitleTxt =
        &ScreenKit::Label(scene, "DailyRewardTitleTxt", body, ScreenKit::TopRow({800.f, 80.f}, -600.f), "",
                          56.f, ScreenKit::kGold);
    popUp.dailyRewardDetailTxt = &ScreenKit::Label(scene, "DailyRewardDetailTxt", body,
                                                   ScreenKit::TopRow({820.f, 200.f}, -690.f), "", 44.f);
    const engine::RectDef bottom{
        .size = {380.f, 150.f}, .anchorMin = {0.5f, 0.f}, .anchorMax = {0.5f, 0.f}, .pivot = {0.5f, 0.f}};
    // Both buttons share the bottom-centre anchor and differ only in position: 380 wide at -205
    // and 205, they cover -395 to -15 and 15 to 395, which leaves a gap of 30.
    engine::RectDef left = bottom, right = bottom;
    left.position = {-205.f, 60.f};
    right.position = {205.f, 60.f};
    popUp.dailyRewardClaimButtons[0] = &ScreenKit::Button(scene, "ClaimDRBtn", body, left, "daily.claim");
    popUp.dailyRewardClaimButtons[1] =
        &ScreenKit::Button(scene, "ClaimDRRVBtn", body, right, "daily.claimVideo", "btn_orange");
    ScreenKit::Icon(scene, "Video", &popUp.dailyRewardClaimButtons[1]->transform(),
                    {.size = {80.f, 80.f}, .position = {-120.f, 0.f}}, "video");
    popUp.BindButtons();
    return popUp;
}

void DailyRewardClaimPopUp::OnOpening() {
    EventManager::Instance->SendEvent(GameEventType::HideGameMenu);
    // The flag keeps one registration per opening, so a repeated OnOpening cannot make a single
    // video award run the claim twice.
    if (!listening_) {
        EventManager::adEvent->AddListener(
            this, [this](AdActionType a, RewardVideoType p) { AdEventHandler(a, p); });
        listening_ = true;
    }
    const DailyRewardListItem* today =
        dailyRewardController ? dailyRewardController->todaysRewardItem() : nullptr;
    // This has to come before the detail text below, because SpecialEnvironmentDetail asks
    // Gamification for the next locked arena.
    Gamification* g = Gamification::Instance;
    // The arenas' states are set up by the first match or shop; a day that gives an arena may come first.
    if (g && g->environments.empty() && environmentCount > 0 && today && today->dailyReward() &&
        today->dailyReward()->type == DailyRewardType::SpecialEnvironment)
        g->CreateEnvironments(environmentCount);
    if (today) {
        if (dailyRewardIcon && today->icon) dailyRewardIcon->SetSprite(today->icon->sprite());
        // The index counts from zero, so index 0 reads as day 1.
        const int day = today->index + 1;
        if (dailyRewardDayTxt)
            LocalText::Show(*dailyRewardDayTxt, [day] {
                return Texts::Format("daily.day", {{"n", std::to_string(day)}});
            });
        if (const DailyReward* reward = today->dailyReward()) {
            // The text callbacks capture this copy by value, so they do not hold a pointer into
            // the list item.
            const DailyReward shown = *reward;
            if (dailyRewardTitleTxt)
                LocalText::Show(*dailyRewardTitleTxt, [shown] { return shown.thumbAwardLabel(); });
            if (dailyRewardDetailTxt)
                LocalText::Show(*dailyRewardDetailTxt, [this, shown] {
                    return shown.type == DailyRewardType::SpecialEnvironment ? SpecialEnvironmentDetail()
                                                                             : shown.detailLabel();
                });
        }
    }
    // A claim leaves its buttons off, so each opening starts again with them on and no video
    // pending.
    awaitingVideo_ = false;
    SwitchButtonInteraction(true);
}

std::string DailyRewardClaimPopUp::SpecialEnvironmentDetail() const {
    const Gamification* g = Gamification::Instance;
    if (!g) return {};
    const int next = g->NextLockedEnvironment();
    // A negative index means no arena is left to open, so the day pays gems and the text gives
    // that amount instead of an arena name.
    if (next < 0)
        return Texts::Count("daily.detail.allArenas", g->SpecialEnvironmentGems(),
                            {{"gems", std::to_string(g->SpecialEnvironmentGems())}});
    const std::string name = environmentName ? environmentName(next) : std::string();
    return Texts::Format("daily.detail.newArena", {{"arena", Texts::Get("arena." + name)}});
}

void DailyRewardClaimPopUp::OnClosing() {
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
}

// Covers a pop-up destroyed while still open: the registered callback holds this object's pointer
// and must not outlive it. After OnClosing the flag is already false and nothing happens.
void DailyRewardClaimPopUp::OnDestroy() {
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
}

// Buttons are told apart by object name, so the claim names here must match those given in Build.
// Returns false for a name it does not handle.
bool DailyRewardClaimPopUp::OnButton(engine::Button& sender) {
    const std::string& name = sender.gameObject().name;
    if (name == "CloseBtn" || name == "CloseBackgroundBtn") {
        // Back to the calendar: the screen controller hides the pop-up and shows the calendar again.
        EventManager::Instance->SendEvent(GameEventType::HideAchievementsPopUp);
    } else if (name == "ClaimDRBtn") {
        // Switched off before the claim, since the pop-up can stay open while the icons fly and a
        // second tap would claim again.
        SwitchButtonInteraction(false);
        ClaimDailyReward(false);
    } else if (name == "ClaimDRRVBtn") {
        SwitchButtonInteraction(false);
        // The video shows the day's own reward.
        if (AdController::Instance && dailyRewardIcon && dailyRewardIcon->sprite())
            AdController::Instance->nextRewardIcon = dailyRewardIcon->sprite()->name;
        // Sent after the icon name is set, so the request finds it in place. Whether a video came
        // up is checked right after this call returns.
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::DailyRewardClaim);
        // With no video to show (none ready, or asked too soon) the claim stays open: the player may try
        // again or claim once.
        awaitingVideo_ = AdController::isCoveredByVideo();
        // If a video does cover the screen, the buttons stay off until it pays or Update sees it
        // gone.
        if (!awaitingVideo_) SwitchButtonInteraction(true);
    } else {
        return false;
    }
    return true;
}

void DailyRewardClaimPopUp::SwitchButtonInteraction(bool state) {
    for (engine::Button* b : dailyRewardClaimButtons)
        if (b) b->SetInteractable(state);
}

void DailyRewardClaimPopUp::ClaimDailyReward(bool didWatchRV) {
    Gamification* g = Gamification::Instance;
    const DailyRewardListItem* today =
        dailyRewardController ? dailyRewardController->todaysRewardItem() : nullptr;
    // Leaves before anything is claimed or written when there is no game state or no reward for
    // today.
    if (!g || !today || !today->dailyReward()) return;
    const DailyReward& reward = *today->dailyReward();
    // Read before the claim, so the notification removed at the end is the one for the day being
    // claimed.
    const int index = today->index;
    // The claim itself: boosters become the active reward (and close the pop-up), the rest is returned and
    // credited in the same change.
    engine::KeyValueStore::Transaction claim;
    const Award award = g->ClaimDailyReward(reward, didWatchRV);
    if (!reward.isConsumable()) {
        // The icons fly from the button that was used: slot 1 after a video, slot 0 otherwise, or
        // from the pop-up itself if that slot is empty.
        const engine::Button* from = dailyRewardClaimButtons[didWatchRV ? 1 : 0];
        const glm::vec3 start = from ? from->transform().position() : transform().position();
        // The slots follow the order of earningCollectors, so any currency other than gold or gems
        // goes to the card slot.
        const size_t collector = award.currency == Currency::Gold  ? 0
                                 : award.currency == Currency::Gem ? 1
                                                                   : 2;
        // Cards land in the deck header; whatever was paid, the last landing closes the pop-up.
        AwardPayOut::Pay(earningCollectors[collector], award, start,
                         award.currency == Currency::Card ? GameEventType::RefreshCardDeck
                                                          : GameEventType::HideAchievementsPopUp);
    }
    // Committed after the payout, so the claim and its credit are stored together; an earlier
    // commit would leave the credit out.
    claim.Commit();
    if (g->notificationController) g->notificationController->RemoveDailyRewardNotification(index);
}

// The ad event is shared by every kind of rewarded video, so awards for other purposes are ignored
// here.
void DailyRewardClaimPopUp::AdEventHandler(AdActionType actionType, RewardVideoType purpose) {
    if (actionType == AdActionType::AwardRewardVideo && purpose == RewardVideoType::DailyRewardClaim) {
        // Cleared before claiming, so Update does not switch the buttons back on once the paid
        // video leaves the screen.
        awaitingVideo_ = false;
        ClaimDailyReward(true);
    }
}

void DailyRewardClaimPopUp::Update() {
    // A video closed before it paid leaves the claim to be made again.
    if (awaitingVideo_ && !AdController::isCoveredByVideo()) {
        awaitingVideo_ = false;
        SwitchButtonInteraction(true);
    }
}

}  // namespace Tavrin
