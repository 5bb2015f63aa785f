/*
 * Shows the reward calendar as weeks of two lines, scrolls to the current week and marks today's
 * item, all based on network time. OnEnable covers the calendar first, then calls Open at once or,
 * while the time is still being asked for, from a routine. Open lifts the cover only when it has a
 * time, builds the items on the first success, and then refreshes their states. The items follow
 * calendar order, so todaysRewardIndex serves both as a day and as a position in the list.
 */
#include "game/ui/screens/DailyRewardController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/DailyRewardListItem.h"

namespace Tavrin {

DailyRewardController& DailyRewardController::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    const ScreenKit::ListScreen parts =
        ScreenKit::BuildListScreen(scene, "DailyRewardController", canvas, "daily.title");
    DailyRewardController& screen = parts.root.gameObject().AddComponent<DailyRewardController>();
    engine::ScrollRect& list = parts.list;
    screen.scrollRect = &list;
    screen.itemContainer = list.content;
    screen.itemHeight = 232.f;
    // Two lines of cells plus a gap between weeks: 2 * 232 + 36 = 500.
    screen.weekHeight = 2.f * screen.itemHeight + 36.f;
    screen.verticalPadding = {20.f, 20.f};
    const float cell = screen.itemHeight;
    screen.itemTemplate = [cell](engine::Scene& s, engine::Transform* parent,
                                 bool weekly) -> DailyRewardListItem& {
        return DailyRewardListItem::Create(s, parent, weekly, cell);
    };
    // The label is a child of the list's content, so it scrolls with the cells. It shares their
    // top left anchor, which lets Open reuse a cell's position for it.
    engine::Image& label = Widgets::CreateImage(scene, "TomorrowsRewardLabel", &list.content->transform(),
                                                {.rect = {.size = {200.f, 64.f},
                                                          .anchorMin = {0.f, 1.f},
                                                          .anchorMax = {0.f, 1.f},
                                                          .pivot = {0.f, 1.f}},
                                                 .sprite = "btn_orange",
                                                 .type = engine::ImageType::Sliced,
                                                 .raycastTarget = false});
    ScreenKit::Label(scene, "Txt", &label.transform(), engine::RectDef::Stretch(), "daily.tomorrow", 36.f);
    screen.tomorrowsRewardLabel = label.rectTransform();
    label.gameObject().SetActive(false);
    // Without network time the calendar stays covered.
    engine::Image& blocker = Widgets::CreateImage(scene, "TapBlocker", &parts.panel.transform(),
                                                  {.rect = {.size = {960.f, 1370.f},
                                                            .position = {0.f, 30.f},
                                                            .anchorMin = {0.5f, 0.f},
                                                            .anchorMax = {0.5f, 0.f},
                                                            .pivot = {0.5f, 0.f}},
                                                   .color = {0.05f, 0.06f, 0.12f, 0.9f}});
    ScreenKit::Label(scene, "NoNetworkTxt", &blocker.transform(), engine::RectDef::Stretch(), kNoNetworkAlert,
                     48.f, ScreenKit::kMuted);
    screen.tapBlocker = &blocker.gameObject();
    return screen;
}

// Gives null while the index is -1, and also once the days since install run past the end of the
// calendar. The size is cast to int so that a negative index is compared as signed.
DailyRewardListItem* DailyRewardController::todaysRewardItem() const {
    if (todaysRewardIndex < 0 || todaysRewardIndex >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(todaysRewardIndex)];
}

void DailyRewardController::OnEnable() {
    // Forgets the day of the last visit, so todaysRewardItem returns null until Open has worked
    // out the new one.
    todaysRewardIndex = -1;
    if (tapBlocker) tapBlocker->SetActive(true);
    if (tomorrowsRewardLabel) tomorrowsRewardLabel->gameObject().SetActive(false);
    // The question to the time server runs in the background: while it is out, its answer decides.
    if (Utilities::liveTime() <= 0 && Utilities::isAskingNetworkTime()) {
        // StartRoutine does not hold up the screen; the cover stays on until Open runs.
        StartRoutine(OpenWhenAnswered());
        return;
    }
    Open();
}

engine::Routine DailyRewardController::OpenWhenAnswered() {
    co_await engine::WaitWhile([] { return Utilities::isAskingNetworkTime(); });
    // The wait ends on failure as well as on success, so Open checks the time again.
    Open();
}

void DailyRewardController::Open() {
    const int now = Utilities::liveTime();
    // Zero or less means there is no network time. Returning here leaves the cover from OnEnable
    // in place and the items untouched.
    if (now <= 0) {
        EventManager::Instance->SendAlertEvent(kNoNetworkAlert);
        return;
    }
    if (tapBlocker) tapBlocker->SetActive(false);
    // The items are kept between openings. If BuildList could not run, the list is still empty and
    // the next opening tries again.
    if (items.empty()) BuildList();
    Config::liveToday = Utilities::SecondsToMidnight(now);
    // Day 1 is index 0.
    todaysRewardIndex = Config::daysSinceInstall() - 1;
    RefreshRewards(todaysRewardIndex);
    // The day may have changed since the last opening, so every item is switched off before
    // today's is chosen.
    for (DailyRewardListItem* item : items) item->SetActive(false);
    DailyRewardListItem* today = todaysRewardItem();
    if (!today) {
        if (!items.empty()) ScrollTo(items.front()->transform());
        if (scrollRect) scrollRect->Clamp();
        return;
    }
    // Integer division finds the first day of the week: index 9 gives 9 / 7 * 7 = 7. The list is
    // not empty here, because today's item exists, so size() - 1 cannot wrap around.
    const size_t weekStart = std::min(items.size() - 1, static_cast<size_t>(todaysRewardIndex / 7 * 7));
    if (scrollRect) scrollRect->StopMovement();
    ScrollTo(items[weekStart]->transform());
    if (scrollRect) scrollRect->Clamp();
    today->SetActive(today->state() == DailyRewardState::None);
    const size_t next = static_cast<size_t>(todaysRewardIndex) + 1;
    // The label appears only when today's reward is no longer in the None state and the calendar
    // has a following day.
    if (today->state() != DailyRewardState::None && next < items.size() && tomorrowsRewardLabel) {
        const auto* at = items[next]->gameObject().GetComponent<engine::RectTransform>();
        const glm::vec2 p = at ? at->anchoredPosition() : glm::vec2(0.f);
        // Keeps the label at least 70 from the left: a first-column cell at x = 10 moves it to 70,
        // while a second-column cell at 242 leaves it there.
        tomorrowsRewardLabel->SetAnchoredPosition({std::max(p.x, 70.f), p.y});
        tomorrowsRewardLabel->gameObject().SetActive(true);
        // The cells are added to the content after the label, so without this they would be drawn
        // over it.
        tomorrowsRewardLabel->transform().SetAsLastSibling();
    }
}

void DailyRewardController::OnDisable() {
    ScrolledController::OnDisable();
    if (EventManager::Instance) EventManager::Instance->SendEvent(UIRefreshType::RefreshCardDeck);
}

void DailyRewardController::RefreshRewards(int rewardIndex) {
    Gamification* g = Gamification::Instance;
    if (!g) return;
    // Runs before the states are copied, so days that have just expired show as such straight
    // away.
    g->ExpireMissedDailyRewards(rewardIndex);
    // Stops at the shorter of the two lists, as the saved states and the calendar may differ in
    // length.
    for (size_t i = 0; i < items.size() && i < g->dailyRewardStats.size(); ++i)
        items[i]->SetState(static_cast<DailyRewardState>(g->dailyRewardStats[i]));
}

void DailyRewardController::BuildList() {
    const Gamification* g = Gamification::Instance;
    if (!g || !itemTemplate || !itemContainer) return;
    const std::vector<DailyReward>& calendar = g->gameSettings().metadata.rewards;
    const float top = verticalPadding.empty() ? 0.f : verticalPadding[0];
    for (size_t i = 0; i < calendar.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        // Every seventh day is built as the weekly kind.
        DailyRewardListItem& item = itemTemplate(scene(), &itemContainer->transform(), day % 7 == 0);
        char name[40];
        std::snprintf(name, sizeof name, "DailyRewardListItem-%02d", day);
        item.gameObject().name = name;
        item.transform().SetLocalScale(glm::vec3(1.f));
        item.index = static_cast<int>(i);
        // Four cells go on a week's upper line and three on the lower. Day 13 has i = 12 and c =
        // 5, so x = 232 * 1 + 10 = 242 and y = -(232 + 1 * 500) - 20 = -752.
        const int c = static_cast<int>(i % 7);
        const float x = itemHeight * static_cast<float>(c < 4 ? c : c - 4) + 10.f;
        const float y = -(itemHeight * (c > 3 ? 1.f : 0.f) + static_cast<float>(i / 7) * weekHeight) - top;
        if (auto* rt = item.gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({x, y});
        item.SetDailyReward(&calendar[i]);
        items.push_back(&item);
    }
    // Rounds up so that a part week gets its full height: 28 days make 4 weeks and 30 make 5,
    // which with both paddings of 20 is 2540.
    const size_t weeks = (calendar.size() + 6) / 7;
    SetContentHeight(static_cast<float>(weeks) * weekHeight + top +
                     (verticalPadding.size() > 1 ? verticalPadding[1] : 0.f));
}

}  // namespace Tavrin
