/*
 * Shows one completed achievement in a pop-up and pays its award, either at once or after a reward
 * video. Build wires the row's two callbacks: collect claims and pays, requestVideo only asks for
 * the video. The video's outcome comes back over the ad event bus, which the pop-up listens to
 * only while open, and AdEventHandler then makes the claim through the row.
 */
#include "game/ui/popups/AchievementCompletePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/EventManager.h"
#include "game/meta/Achievement.h"
#include "game/meta/AchievementManager.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/AchievementListItem.h"

namespace Tavrin {

AchievementCompletePopUp& AchievementCompletePopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "AchievementCompletePopUp", canvas);
    AchievementCompletePopUp& popUp = root.gameObject().AddComponent<AchievementCompletePopUp>();
    popUp.type = PopUpType::AchievementComplete;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {1000.f, 760.f}, {0.f, 60.f}, "achievementComplete.title");
    popUp.content = &panel.gameObject();
    ScreenKit::Icon(scene, "Trophy", &panel.transform(), ScreenKit::TopRow({200.f, 200.f}, -170.f), "trophy");
    AchievementListItem& item = AchievementListItem::Create(scene, &panel.transform());
    item.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.f, -390.f});
    popUp.achievementItem = &item;
    item.refreshOnClaim = false;
    // The callback keeps a reference to the pop-up, which is sound because the row lives under the
    // pop-up's own root. Without a Gamification instance it leaves before claiming or paying
    // anything.
    item.collect = [&popUp](Achievement& achievement, glm::vec3 from, int multiplier) {
        Gamification* g = Gamification::Instance;
        if (!g) return;
        // Opened before the claim and committed after the payment, so that the stored changes of
        // both belong to one transaction.
        engine::KeyValueStore::Transaction claim;
        const Award award = g->ClaimAchievement(achievement.type, multiplier);
        // Cards land in the deck header, which then closes the pop-up too; gems only close it.
        const bool cards = award.currency == Currency::Card;
        AwardPayOut::Pay(cards ? popUp.cardCollector : popUp.gemCollector, award, from,
                         cards ? GameEventType::RefreshCardDeck : GameEventType::HideAchievementsPopUp);
        claim.Commit();
    };
    // Nothing is claimed here. The purpose sent is the one AdEventHandler checks for, so the two
    // must stay the same.
    item.requestVideo = [](AchievementType) {
        EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::AchievementClaim);
    };
    // Comes last, when the panel's and the row's buttons exist.
    popUp.BindButtons();
    return popUp;
}

void AchievementCompletePopUp::OnOpening() {
    EventManager::Instance->SendEvent(GameEventType::HideGameMenu);
    // The flag keeps a second opening without a close between from adding the listener twice.
    if (!listening_) {
        EventManager::adEvent->AddListener(
            this, [this](AdActionType a, RewardVideoType p) { AdEventHandler(a, p); });
        listening_ = true;
    }
    Gamification* g = Gamification::Instance;
    if (achievementItem && g && g->achievementManager) {
        // Picks the achievement anew at each opening, as the same row serves them all.
        achievementItem->SetAchievement(g->achievementManager->GetSingleCompleted());
        achievementItem->Refresh(true);
    }
}

// Stops listening first, so a video award that arrives after closing claims nothing through this
// row.
void AchievementCompletePopUp::OnClosing() {
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
    EventManager::Instance->SendEvent(GameEventType::ShowGameMenu);
    EventManager::Instance->SendEvent(UIRefreshType::Achievements);
}

// Covers a pop-up destroyed while open; after a normal close the flag is already false. No menu
// events are sent from here.
void AchievementCompletePopUp::OnDestroy() {
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
}

bool AchievementCompletePopUp::OnButton(engine::Button& sender) {
    // The row's own buttons claim; the pop-up only gives them the tap's sound and event.
    const std::string& name = sender.gameObject().name;
    return name == "ClaimBtn" || name == "ClaimRVBtn";
}

void AchievementCompletePopUp::AdEventHandler(AdActionType actionType, RewardVideoType purpose) {
    if (actionType != AdActionType::AwardRewardVideo || purpose != RewardVideoType::AchievementClaim ||
        !achievementItem || !achievementItem->achievement())
        return;
    // Copied before the claim, since the row may hold another achievement or none afterwards, and
    // the analytics event still needs the type.
    const AchievementType type = achievementItem->achievement()->type;
    achievementItem->ClaimHandler(true);
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::AdAction, "AwardRVAchievementClaim",
                                               AchievementTypeName(type), 0);
}

}  // namespace Tavrin
