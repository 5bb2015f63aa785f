/*
 * Build lays out the medal, two empty texts and the close button; each opening then fills them
 * from Gamification, so nothing shown is kept from the opening before. The league counter must
 * already have moved on when the pop-up opens, because the completed league is worked out as the
 * current one less one. Closing goes through the base class, which finds the button by its name.
 */
#include "game/ui/popups/LeagueCompletePopUp.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

LeagueCompletePopUp& LeagueCompletePopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "LeagueCompletePopUp", canvas);
    LeagueCompletePopUp& popUp = root.gameObject().AddComponent<LeagueCompletePopUp>();
    popUp.type = PopUpType::LeagueComplete;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {880.f, 1100.f}, {0.f, 40.f}, "leagueComplete.title");
    popUp.content = &panel.gameObject();
    engine::Transform* body = &panel.transform();
    // The medal in a burst of light, as on the End pop-up (a pale disc read as grey on the dark panel).
    engine::Widgets::CreateImage(scene, "Glow", body,
                                 {.rect = {.size = {540.f, 540.f}, .position = {0.f, 150.f}},
                                  .sprite = "burst",
                                  .color = {1.f, 0.92f, 0.55f, 0.85f},
                                  .raycastTarget = false});
    popUp.medalImage = &ScreenKit::Icon(scene, "MedalImage", body,
                                        {.size = {400.f, 400.f}, .position = {0.f, 150.f}}, "medal_gold");
    // OnOpening looks for the AnimationPlayer on this same object to set the medal bouncing.
    ScreenKit::AddBounce(popUp.medalImage->gameObject());
    popUp.completedLeagueTxt = &ScreenKit::Label(
        scene, "CompletedLeagueTxt", body, {.size = {800.f, 120.f}, .position = {0.f, -140.f}}, "", 72.f);
    popUp.unlockedLeagueTxt =
        &ScreenKit::Label(scene, "UnlockedLeagueTxt", body,
                          {.size = {800.f, 90.f}, .position = {0.f, -250.f}}, "", 50.f, ScreenKit::kMuted);
    // The name matters: PopUp::ButtonHandler hides the pop-up for a sender called "CloseBtn".
    ScreenKit::Button(scene, "CloseBtn", body,
                      {.size = {460.f, 150.f},
                       .position = {0.f, 70.f},
                       .anchorMin = {0.5f, 0.f},
                       .anchorMax = {0.5f, 0.f},
                       .pivot = {0.5f, 0.f}},
                      "leagueComplete.continue");
    popUp.BindButtons();
    return popUp;
}

// Without Gamification it leaves the medal and texts as they were and sends no sound.
void LeagueCompletePopUp::OnOpening() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    // The clamp keeps the sprite index within the array: ranking 1 gives index 0 (gold), while a 0
    // is read as 1 and a 7 as 3 (bronze).
    const int ranking = std::clamp(g->matchStats.ranking, 1, 3);
    if (medalImage) {
        medalImage->SetSprite(medalSprites[static_cast<size_t>(ranking - 1)]);
        ScreenKit::SetBouncing(medalImage->gameObject().GetComponent<engine::AnimationPlayer>(), true);
    }
    // A current league of 4 shows 3 as completed and 4 as unlocked.
    const int league = g->league();
    // The lambdas below copy these strings, so they need nothing from this call if the text is
    // produced again later.
    const std::string completed = std::to_string(league - 1), unlocked = std::to_string(league);
    if (completedLeagueTxt)
        LocalText::Show(*completedLeagueTxt, [completed] {
            return Texts::Format("leagueComplete.completed", {{"n", completed}});
        });
    if (unlockedLeagueTxt)
        LocalText::Show(*unlockedLeagueTxt, [unlocked] {
            return Texts::Format("leagueComplete.unlocked", {{"n", unlocked}});
        });
    EventManager::Instance->SendEvent(SoundEventType::CompleteLeague);
}

// Called from Hide before the object is switched off, so the event goes out while this pop-up is
// still active.
void LeagueCompletePopUp::OnClosing() {
    EventManager::Instance->SendEvent(GameEventType::CheckAchievementsPopUp);
}

}  // namespace Tavrin
