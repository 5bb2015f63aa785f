/*
 * Shows the active daily reward held by Gamification in a small widget. Build creates the objects
 * and keeps references to them in the component, Start fills them in for the first time, and
 * Refresh does all the later updating. Nothing here polls the state, so a change to the reward
 * appears only at the next Refresh.
 */
#include "game/ui/board/ActiveDailyReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

ActiveDailyReward& ActiveDailyReward::Build(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // The holder stays active so that the widget can come back on a refresh.
    engine::RectTransform& holder = Widgets::CreateRect(scene, "ActiveDailyReward", parent,
                                                        {.size = {150.f, 150.f},
                                                         .position = {30.f, -250.f},
                                                         .anchorMin = {0.f, 1.f},
                                                         .anchorMax = {0.f, 1.f},
                                                         .pivot = {0.f, 1.f}});
    ActiveDailyReward& active = holder.gameObject().AddComponent<ActiveDailyReward>();
    // Backing, bar and fill are no raycast targets, so they do not catch taps meant for what lies
    // behind them.
    engine::Image& back = Widgets::CreateImage(scene, "Widget", &holder.transform(),
                                               {.rect = engine::RectDef::Stretch(),
                                                .sprite = "circle",
                                                .color = {0.08f, 0.1f, 0.2f, 0.85f},
                                                .raycastTarget = false});
    // Refresh switches this child on and off, and everything drawn hangs below it, so one call
    // hides the whole widget.
    active.widget = &back.gameObject();
    // The ring's share left is drawn as a filled bar under the picture.
    engine::Image& bar = Widgets::CreateImage(scene, "Bar", &back.transform(),
                                              {.rect = {.size = {130.f, 18.f},
                                                        .position = {0.f, 14.f},
                                                        .anchorMin = {0.5f, 0.f},
                                                        .anchorMax = {0.5f, 0.f},
                                                        .pivot = {0.5f, 0.f}},
                                               .sprite = "bar",
                                               .color = {0.f, 0.f, 0.f, 0.5f},
                                               .type = engine::ImageType::Sliced,
                                               .raycastTarget = false});
    // The Filled type is what makes fillAmount, written by Refresh, set the visible share.
    active.fill = &Widgets::CreateImage(scene, "Fill", &bar.transform(),
                                        {.rect = engine::RectDef::Stretch(),
                                         .sprite = "white",
                                         .color = {0.45f, 0.95f, 0.4f, 1.f},
                                         .type = engine::ImageType::Filled,
                                         .raycastTarget = false});
    active.icon = &ScreenKit::Icon(scene, "Icon", &back.transform(),
                                   {.size = {100.f, 100.f}, .position = {0.f, 12.f}}, "");
    // Badge hands its text back through this pointer, so count can be stored only after the call.
    engine::Text* count = nullptr;
    engine::Image& badge = ScreenKit::Badge(scene, &back.transform(), &count);
    active.countBadge = &badge.gameObject();
    active.countTxt = count;
    // Hidden until Refresh finds a reward; before that there is no picture or count to show.
    back.gameObject().SetActive(false);
    return active;
}

void ActiveDailyReward::Start() {
    Refresh();
}

// Can be called at any time and repeatedly, since it rewrites the widget from the current state.
// With 2 uses left of a claimCount of 5 the bar fills to 0.4; the casts keep the division from
// rounding down to 0, and a claimCount of 0 never reaches the division.
void ActiveDailyReward::Refresh() {
    const Gamification* g = Gamification::Instance;
    // A missing Gamification counts as no reward, so the widget hides instead of keeping old
    // values.
    const bool shown = g && g->hasActiveDailyReward();
    if (widget) widget->SetActive(shown);
    if (!shown) return;
    // The early return above guarantees an active reward here, which this dereference relies on.
    const DailyReward& reward = *g->activeDailyReward;
    // A whole-day booster has no uses to count down: its bar stays full.
    if (fill)
        fill->fillAmount = reward.claimCount > 0
                               ? static_cast<float>(reward.count) / static_cast<float>(reward.claimCount)
                               : 1.f;
    if (icon) icon->SetSprite(g->gameSettings().metadata.GetDailyRewardIcon(reward.type));
    // At zero uses the badge goes away, so the "x0" written next is not meant to be seen.
    if (countBadge) countBadge->SetActive(reward.count > 0);
    if (countTxt) countTxt->SetText("x" + std::to_string(reward.count));
}

}  // namespace Tavrin
