/*
 * Makes one card of the collection and switches it between its open and locked looks. Create
 * builds the widgets without content, Build then gives the card its level, name and picture, and
 * UpdateState sets the look. Build leaves the lock alone, so a new card needs UpdateState after
 * it; later changes of the lock need UpdateState alone.
 */
#include "game/ui/popups/CharacterCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

// The frame is anchored and pivoted at its top left corner, so the position a grid gives it counts
// right and down from the corner of the parent. Callers have to pass negative y values for lower
// rows.
CharacterCard& CharacterCard::Create(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // The frame stays when the coloured background is off, so a locked card still reads as a card.
    engine::Image& frame = Widgets::CreateImage(
        scene, "CharacterCard", parent,
        {.rect = {.size = kSize, .anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f}},
         .sprite = "slot",
         .color = {0.1f, 0.12f, 0.2f, 1.f},
         .type = engine::ImageType::Sliced,
         .raycastTarget = false});
    CharacterCard& card = frame.gameObject().AddComponent<CharacterCard>();
    engine::Transform* body = &frame.transform();
    card.cardBackground = &Widgets::CreateImage(scene, "CardBackground", body,
                                                {.rect = engine::RectDef::Stretch(8.f),
                                                 .sprite = "panel",
                                                 .color = {0.36f, 0.5f, 0.86f, 1.f},
                                                 .type = engine::ImageType::Sliced,
                                                 .raycastTarget = false});
    card.avatarBackground = &Widgets::CreateImage(scene, "AvatarBackground", body,
                                                  {.rect = ScreenKit::TopRow({250.f, 250.f}, -20.f),
                                                   .sprite = "circle",
                                                   .color = {1.f, 1.f, 1.f, 0.35f},
                                                   .raycastTarget = false});
    // The picture has no sprite yet; Build sets it for the level.
    card.avatarImage =
        &ScreenKit::Icon(scene, "AvatarImage", body, ScreenKit::TopRow({250.f, 250.f}, -20.f), "");
    card.nameTxt = &ScreenKit::Label(scene, "NameTxt", body,
                                     {.size = {280.f, 90.f},
                                      .position = {0.f, 14.f},
                                      .anchorMin = {0.5f, 0.f},
                                      .anchorMax = {0.5f, 0.f},
                                      .pivot = {0.5f, 0.f}},
                                     "", 40.f);
    // The whole lock object is kept, so UpdateState can switch it off together with anything under
    // it.
    card.locked =
        &ScreenKit::Icon(scene, "Locked", body, {.size = {130.f, 130.f}, .position = {0.f, 20.f}}, "lock")
             .gameObject();
    return card;
}

// The name is passed as a function that asks the game state for it, with the level captured by
// copy, so the function does not hold the card. It does hold the Gamification pointer, which has
// to outlive the text. Without a game state the name stays empty, but the picture is still set.
void CharacterCard::Build(const std::string& sprite, int cardLevel) {
    level = cardLevel;
    if (nameTxt && Gamification::Instance)
        LocalText::Show(
            *nameTxt, [g = Gamification::Instance, level = cardLevel] { return g->GetCharacterName(level); });
    if (avatarImage) avatarImage->SetSprite(sprite);
}

// Sets each part outright instead of toggling it, so repeated calls with the same value change
// nothing.
void CharacterCard::UpdateState(bool unlocked) {
    isUnlocked = unlocked;
    // White leaves the picture in its own colours, while the locked colour, black at 0.28 alpha,
    // turns it into a faint silhouette.
    if (avatarImage) avatarImage->color = unlocked ? glm::vec4(1.f) : avatarLockedColor;
    if (nameTxt) nameTxt->gameObject().SetActive(unlocked);
    // Just the image component is disabled here, whereas the name and the lock are switched as
    // whole objects.
    if (cardBackground) cardBackground->SetEnabled(unlocked);
    if (locked) locked->SetActive(!unlocked);
}

}  // namespace Tavrin
