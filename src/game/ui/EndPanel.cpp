/*
 * Waits for a match to end, pays it out and shows the result until the user moves on. An end event
 * starts a delayed routine that calls Open, and the button then leads to the merge board. Two
 * flags guard this path: ended_ marks an end already taken, and cleanedUp_ marks an arena already
 * cleared. Both are reset by ShallStartMatch, and cleanedUp_ begins as true, so an end before the
 * first match start is ignored.
 */
#include "game/ui/EndPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

EndPanel& EndPanel::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& holder =
        Widgets::CreateRect(scene, "LevelEnd", canvas, engine::RectDef::Stretch());
    EndPanel& end = holder.gameObject().AddComponent<EndPanel>();
    engine::Image& panel =
        Widgets::CreateImage(scene, "EndPanel", &holder.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.05f, 0.07f, 0.12f, 0.85f}});
    end.panel_ = &panel.gameObject();
    end.rankTxt =
        &Widgets::CreateText(scene, "RankTxt", &panel.transform(),
                             {.rect = {.size = {900.f, 400.f}, .position = {0.f, 300.f}}, .fontSize = 80.f});
    end.earningsTxt =
        &Widgets::CreateText(scene, "EarningsTxt", &panel.transform(),
                             {.rect = {.size = {900.f, 200.f}, .position = {0.f, 0.f}}, .fontSize = 56.f});
    end.nextBtn = &Widgets::CreateButton(
        scene, "NextBtn", &panel.transform(),
        {.rect = {.size = {560.f, 190.f}, .position = {0.f, -400.f}}, .label = "继续", .labelSize = 80.f});
    end.nextBtn->AddListener([&end](engine::Button& b) { end.ButtonHandler(b); });
    // Only the inner panel is hidden. The holder with this component stays active, so it can still
    // hear events and run the delay.
    panel.gameObject().SetActive(false);
    return end;
}

bool EndPanel::isShown() const {
    // Also false when the panel itself is on but a parent is switched off.
    return panel_ && panel_->activeInHierarchy();
}

void EndPanel::Start() {
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
}

void EndPanel::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
}

void EndPanel::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::ShallStartMatch:
            ended_ = false;
            cleanedUp_ = false;
            break;
        case GameEventType::CleanUpMatch:
            // From here on a late end event is ignored, and the button does not ask for a second
            // clean-up.
            cleanedUp_ = true;
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            // Only the first end of a running match opens the panel.
            if (ended_ || cleanedUp_) break;
            // Set before the delay begins, not when the panel opens. Otherwise a win followed by
            // DeathMatchOver within the delay would start two routines and pay out twice.
            ended_ = true;
            StartRoutine(OpenAfter(Gamification::LevelEndDelay(eventType)));
            break;
        default:
            break;
    }
}

engine::Routine EndPanel::OpenAfter(float delay) {
    // The routine gives up control here, and the match is scored only after the delay.
    co_await engine::Wait(delay);
    Open();
}

void EndPanel::Open() {
    Gamification& g = *Gamification::Instance;
    ranking = g.matchStats.ranking;
    // The payment happens on opening, not on the button tap. Each call of Open asks for a pay-out,
    // so it should run once per match.
    const Gamification::MatchPayOut payOut = g.PayOutMatch();
    gold = payOut.gold;
    gems = payOut.gems;
    // Sent after the pay-out, so that listeners read the new totals.
    EventManager::Instance->SendEvent(UIRefreshType::Earnings);
    rankTxt->SetText("<size=60>排名</size>\n<color=#FFF100>#" + std::to_string(ranking) + "</color>");
    earningsTxt->SetText("+" + Utilities::ShortenNumberToThousands(gold, g.coefficient()) + " 金币   +" +
                         std::to_string(gems) + " 宝石");
    panel_->SetActive(true);
}

void EndPanel::ButtonHandler(engine::Button& sender) {
    // Only this name closes the panel; the sound, haptic and analytics below run for any sender.
    if (sender.gameObject().name == "NextBtn") {
        panel_->SetActive(false);
        // The arena must be clean before the next match is laid out.
        if (!cleanedUp_) EventManager::Instance->SendEvent(GameEventType::CleanUpMatch);
        EventManager::Instance->SendEvent(GameEventType::ShowMergeManager);
    }
    EventManager::Instance->SendEvent(SoundEventType::ButtonTap);
    Utilities::Haptic(HapticImpact::Light);
    EventManager::Instance->SendAnalyticsEvent(AnalyticsType::UIActions, sender.gameObject().name, "End", 0);
}

}  // namespace Tavrin
