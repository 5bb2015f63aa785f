/*
 * Fills a scroll list with a row for each achievement, orders the rows by progress and places them
 * by hand, then turns their claims into paid awards. Start builds the rows once; later openings
 * only refresh and sort them. Refresh comes before Sort, which ends by laying the rows out. A
 * video claim leaves as an ad event with its type parked in rewardVideoListener, and comes back
 * through AdEventHandler, which makes the matching row claim at double.
 */
#include "game/ui/screens/AchievementController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/EventManager.h"
#include "game/meta/AchievementManager.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/AchievementListItem.h"

namespace Tavrin {

AchievementController& AchievementController::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    const ScreenKit::ListScreen parts =
        ScreenKit::BuildListScreen(scene, "AchievementController", canvas, "achievements.title");
    AchievementController& screen = parts.root.gameObject().AddComponent<AchievementController>();
    engine::ScrollRect& list = parts.list;
    screen.scrollRect = &list;
    screen.itemContainer = list.content;
    screen.itemHeight = 206.f;
    screen.expandedItemHeight = 326.f;
    screen.verticalPadding = {16.f};
    screen.listItemTemplate = [](engine::Scene& s, engine::Transform* parent) -> AchievementListItem& {
        return AchievementListItem::Create(s, parent);
    };
    return screen;
}

void AchievementController::Start() {
    Gamification* g = Gamification::Instance;
    if (g && g->achievementManager && listItemTemplate && itemContainer) {
        for (Achievement& a : g->achievementManager->achievements) {
            AchievementListItem& item = listItemTemplate(scene(), &itemContainer->transform());
            // Without a collect or requestVideo callback of its own, the row sends its claims and
            // video requests through this pointer.
            item.controller = this;
            item.transform().SetLocalScale(glm::vec3(1.f));
            // The row keeps this pointer, so the manager's achievements must stay at the same
            // address for as long as the rows live.
            item.SetAchievement(&a);
            items.push_back(&item);
        }
    }
    didBuild_ = true;
    Refresh();
    ScrolledController::Start();
    Sort();
    if (!items.empty()) ScrollTo(items.front()->transform());
    if (scrollRect) scrollRect->Clamp();
}

void AchievementController::OnEnable() {
    // The flag keeps the subscription single, however often the screen is enabled.
    if (!listening_) {
        EventManager::adEvent->AddListener(
            this, [this](AdActionType a, RewardVideoType p) { AdEventHandler(a, p); });
        listening_ = true;
    }
    // Before Start has run there are no rows yet; Start does the first refresh and sort itself.
    if (!didBuild_) return;
    Refresh();
    Sort();
}

void AchievementController::OnDisable() {
    ScrolledController::OnDisable();
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
    if (EventManager::Instance) EventManager::Instance->SendEvent(UIRefreshType::Achievements);
}

void AchievementController::OnDestroy() {
    // Does nothing when OnDisable has already unsubscribed; otherwise the event would keep a
    // callback to a destroyed screen.
    if (listening_) EventManager::adEvent->RemoveListener(this);
    listening_ = false;
}

void AchievementController::Refresh() {
    for (AchievementListItem* item : items) item->Refresh(false);
}

void AchievementController::Sort() {
    // Equal progress keeps no particular order; a stable sort keeps the list from shuffling between opens.
    std::stable_sort(items.begin(), items.end(),
                     [](const AchievementListItem* a, const AchievementListItem* b) {
                         return a->achievement()->progress() > b->achievement()->progress();
                     });
    UpdateContentHeight();
}

// Stacks the rows downwards in their current order. With padding 16, a claimable row followed by a
// plain one sit at -16 and -342, and the content becomes 548 high. A claim calls this without
// Sort, so rows keep their order until the screen is next enabled.
void AchievementController::UpdateContentHeight() {
    float offset = verticalPadding.empty() ? 0.f : verticalPadding[0];
    for (AchievementListItem* item : items) {
        if (auto* rt = item->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({0.f, -offset});
        offset += item->achievement()->canClaim() ? expandedItemHeight : itemHeight;
    }
    SetContentHeight(offset);
}

void AchievementController::CollectAchievementAward(Achievement& achievement, glm::vec3 pos, int multiplier) {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    // The claim and the credit of its award are one change.
    engine::KeyValueStore::Transaction claim;
    const Award award = g->ClaimAchievement(achievement.type, multiplier);
    const bool cards = award.currency == Currency::Card;
    // Whatever is not a card goes to the gem collector.
    AwardPayOut::Pay(cards ? cardCollector : gemCollector, award, pos);
    claim.Commit();
    // The deck header and the board's claim button catch up with the cards at once.
    if (cards) EventManager::Instance->SendEvent(UIRefreshType::RefreshCardDeck);
}

void AchievementController::RequestVideoClaim(AchievementType type) {
    // Stored before the event goes out, so an answer sent during the call still finds it. Only one
    // request is remembered: a newer one replaces it.
    rewardVideoListener = type;
    EventManager::Instance->SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::AchievementClaim);
}

void AchievementController::AdEventHandler(AdActionType actionType, RewardVideoType purpose) {
    if (actionType != AdActionType::AwardRewardVideo || purpose != RewardVideoType::AchievementClaim ||
        rewardVideoListener == AchievementType::None)
        return;
    const AchievementType type = rewardVideoListener;
    // Cleared before the claim, so a repeated award event finds None and cannot pay again.
    rewardVideoListener = AchievementType::None;
    for (AchievementListItem* item : items) {
        if (item->achievement() && item->achievement()->type == type) {
            // The row checks canClaim again, so an achievement that is no longer claimable pays
            // nothing.
            item->ClaimHandler(true);
            break;
        }
    }
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::AdAction,
                                               std::string("AwardRV") + RewardVideoTypeName(purpose),
                                               AchievementTypeName(type), 0);
}

}  // namespace Tavrin
