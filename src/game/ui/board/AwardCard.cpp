/*
 * Carries one awarded card from its reveal to its slot on the board. Show plays the reveal clip,
 * the clip's "Locate" event arrives in AnimationEvent, Locate picks the slot and starts the
 * flight, and the end of the flight runs DidLocateCard, which stores the level and reports to the
 * chest. The chest must set itself, the level and a slot index of -1 before each Show. The
 * formation in Gamification is the shared state, where -2 marks a slot reserved by a flying card.
 */
#include "game/ui/board/AwardCard.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Texts.h"
#include "game/services/AdController.h"
#include "game/state/Gamification.h"
#include "game/ui/board/AwardChest.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/kit/AnimationEventSender.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

AwardCard& AwardCard::Create(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::Image& back = Widgets::CreateImage(scene, "AwardCard", parent,
                                               {.rect = {.size = {260.f, 340.f}},
                                                .sprite = "panel",
                                                .color = {0.36f, 0.5f, 0.86f, 1.f},
                                                .type = engine::ImageType::Sliced,
                                                .raycastTarget = false});
    AwardCard& card = back.gameObject().AddComponent<AwardCard>();
    engine::Transform* body = &back.transform();
    card.levelTxt = &ScreenKit::Label(scene, "LevelTxt", body, ScreenKit::TopRow({240.f, 56.f}, -10.f), "",
                                      38.f, ScreenKit::kGold);
    card.avatar =
        &ScreenKit::Icon(scene, "Avatar", body, {.size = {220.f, 220.f}, .position = {0.f, 0.f}}, "");
    card.nameTxt = &ScreenKit::Label(scene, "NameTxt", body,
                                     {.size = {240.f, 56.f},
                                      .position = {0.f, 10.f},
                                      .anchorMin = {0.5f, 0.f},
                                      .anchorMax = {0.5f, 0.f},
                                      .pivot = {0.5f, 0.f}},
                                     "", 34.f);
    auto& group = back.gameObject().AddComponent<engine::CanvasGroup>();
    card.anim = &back.gameObject().AddComponent<engine::AnimationPlayer>();
    card.anim->target = &group;
    engine::AnimationClip reveal = engine::AnimationClip::Bounce(kRevealClip);
    // This event is the only link from the reveal to the flight: without it the card would stay
    // where it is and the chest would wait for it.
    reveal.events.push_back({1.f, "Locate"});
    card.anim->clips.push_back(std::move(reveal));
    // Passes the clip's events on to the card, whose AnimationEvent acts on them.
    back.gameObject().AddComponent<AnimationEventSender>().handler = &card;
    back.gameObject().SetActive(false);
    return card;
}

void AwardCard::SetLevel(int value) {
    level_ = value;
    const Gamification* g = Gamification::Instance;
    if (avatar && g) avatar->SetSprite(g->GetCharacterSprite(value));
    // The text is given as a function that holds the raw Gamification pointer and the level, not
    // the card, so Gamification must outlive every call of it.
    if (nameTxt && g) LocalText::Show(*nameTxt, [g, value] { return g->GetCharacterName(value); });
    if (levelTxt)
        LocalText::Show(*levelTxt, [level = std::to_string(value)] {
            // The level was turned into a string when captured, so this wording needs no
            // Gamification.
            return Texts::Format("board.level", {{"n", level}});
        });
}

engine::Routine AwardCard::Show(float delay) {
    // Cards are reused, so a reveal left from an earlier chest is stopped before the waits begin.
    if (anim) anim->Stop();
    // A chest paid by a video opens once the video is closed: its reveals are not played behind it.
    co_await engine::WaitWhile([] { return AdController::isCoveredByVideo(); });
    // Counted from the moment the video is gone, which keeps the cards' stagger: a delay of 0.5
    // still means half a second after the first card.
    co_await engine::Wait(delay);
    gameObject().SetActive(true);
    if (anim) anim->Play(kRevealClip);
}

void AwardCard::AnimationEvent(const std::string& type) {
    if (type == "Locate") Locate();
}

void AwardCard::Locate() {
    Gamification* g = Gamification::Instance;
    if (!g || !chest) return;
    // A negative result means no free slot. DidLocateCard then leaves the formation alone but
    // still reports, so the chest can close.
    targetSlotIndex = g->GetEmptySlot();
    if (targetSlotIndex < 0) {
        // The board filled up meanwhile (a purchase during the reveal): the card cannot land.
        DidLocateCard();
        return;
    }
    // Reserved while it flies, so the next card and any purchase take another slot.
    g->UpdateFormation(targetSlotIndex, -2);
    // Move and scale last equally long, and only the move carries the completion, so landing is
    // handled once.
    engine::Tweener& tweens = engine::Tweener::For(scene());
    tweens.Move(transform(), chest->SlotPosition(targetSlotIndex), kFlightSeconds)
        .SetEase("linear")
        .OnComplete([this] { DidLocateCard(); });
    // Relative to the current scale: a card not reset to 1 between chests would shrink to 4/9 on
    // its second flight.
    tweens.Scale(transform(), transform().localScale() * (2.f / 3.f), kFlightSeconds).SetEase("linear");
}

void AwardCard::DidLocateCard() {
    gameObject().SetActive(false);
    Gamification* g = Gamification::Instance;
    // Replaces the -2 reservation with the real level. This has to come before the board is
    // redrawn from the formation, or the slot would still show as reserved.
    if (g && targetSlotIndex >= 0) g->UpdateFormation(targetSlotIndex, level_);
    if (chest && chest->mergeManager) chest->mergeManager->UpdateSlotsWithFormation();
    // Comes last because the final card's report closes the chest and updates the purchase button,
    // which should see the finished formation.
    if (chest) chest->CardDidLocate(*this);
}

}  // namespace Tavrin
