/*
 * Shows one character's picture, name and level, either as an ordinary pop-up for the start level
 * or as a timed reveal of a given level. Reveal stores its level and flag before opening, because
 * OnOpening reads them to choose the level and the title. During a reveal Update grows the
 * picture, fades the whole pop-up and hides it when the time is up. OnClosing clears the flag and
 * undoes the changes a reveal made, so the next ordinary opening starts from the normal look.
 */
#include "game/ui/popups/CharacterCardPopUp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Texts.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/LocalText.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

CharacterCardPopUp& CharacterCardPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "CharacterCardPopUp", canvas);
    CharacterCardPopUp& popUp = root.gameObject().AddComponent<CharacterCardPopUp>();
    popUp.type = PopUpType::CharacterCard;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {800.f, 900.f}, {0.f, 0.f}, "cards.yourCharacter");
    popUp.content = &panel.gameObject();
    engine::Transform* body = &panel.transform();
    engine::Widgets::CreateImage(scene, "AvatarBackground", body,
                                 {.rect = {.size = {520.f, 520.f}, .position = {0.f, -20.f}},
                                  .sprite = "circle",
                                  .color = {1.f, 1.f, 1.f, 0.18f},
                                  .raycastTarget = false});
    popUp.characterCardImage = &ScreenKit::Icon(scene, "CharacterCardImage", body,
                                                {.size = {500.f, 500.f}, .position = {0.f, -20.f}}, "");
    popUp.characterCardNameTxt = &ScreenKit::Label(scene, "CharacterCardNameTxt", body,
                                                   {.size = {700.f, 110.f},
                                                    .position = {0.f, 50.f},
                                                    .anchorMin = {0.5f, 0.f},
                                                    .anchorMax = {0.5f, 0.f},
                                                    .pivot = {0.5f, 0.f}},
                                                   "", 60.f, ScreenKit::kGold);
    popUp.characterCardLevelTxt = &ScreenKit::Label(scene, "CharacterCardLevelTxt", body,
                                                    {.size = {500.f, 80.f},
                                                     .position = {0.f, 160.f},
                                                     .anchorMin = {0.5f, 0.f},
                                                     .anchorMax = {0.5f, 0.f},
                                                     .pivot = {0.5f, 0.f}},
                                                    "", 50.f);
    // The title text was made by the panel, so it is found by its object names. If either name is
    // missing, titleTxt stays unset and OnOpening leaves the title as the panel wrote it.
    if (engine::Transform* title = panel.transform().Find("TitleBar"))
        if (engine::Transform* text = title->Find("TitleTxt"))
            popUp.titleTxt = text->gameObject().GetComponent<engine::Text>();
    popUp.BindButtons();
    return popUp;
}

void CharacterCardPopUp::Reveal(int level) {
    reveal_ = true;
    revealLevel_ = level;
    // The board stays in the player's hands: the reveal lets every tap through and goes by itself.
    SetPassThrough(true);
    // A pop-up already on screen is filled again in place, which also restarts the clock, so a
    // second reveal gets its full time.
    if (isShown()) {
        OnOpening();
    } else {
        Show();
    }
}

// Fills the widgets for the level and resets the clock. Reveal also calls it directly on an open
// pop-up, so it must stay fit to run twice without a closing in between. Without a game state the
// old content remains.
void CharacterCardPopUp::OnOpening() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    elapsed_ = 0.f;
    // The level is copied into the text functions below, so they keep this opening's level even if
    // revealLevel_ or the start level changes later.
    const int level = reveal_ ? revealLevel_ : g->playerStartLevel();
    if (characterCardImage) characterCardImage->SetSprite(g->GetCharacterSprite(level));
    if (characterCardNameTxt)
        LocalText::Show(*characterCardNameTxt, [g, level] { return g->GetCharacterName(level); });
    if (characterCardLevelTxt)
        LocalText::Show(*characterCardLevelTxt, [level] {
            return Texts::Format("board.level", {{"n", std::to_string(level)}});
        });
    if (titleTxt) LocalText::Show(*titleTxt, reveal_ ? "cards.newCharacter" : "cards.yourCharacter");
}

// Switches between the reveal's look and the normal one. The canvas group is added at the first
// call and reused after that; parts not found by name are skipped.
void CharacterCardPopUp::SetPassThrough(bool through) {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = !through;
    // Full alpha in both directions: a reveal begins opaque, and the fade that ended the last one
    // must not leave the next opening invisible.
    group->alpha = 1.f;
    // Nothing to close by hand, and the board beneath stays bright.
    for (const char* name : {"CloseBackgroundBtn", "Backdrop"})
        if (engine::Transform* backdrop = transform().Find(name)) backdrop->gameObject().SetActive(!through);
    // The close button sits under the content panel, not directly under the root, so it needs its
    // own lookup.
    if (content)
        if (engine::Transform* close = content->transform().Find("CloseBtn"))
            close->gameObject().SetActive(!through);
}

// Runs for both kinds of opening; after an ordinary one it just sets the values that already hold.
void CharacterCardPopUp::OnClosing() {
    reveal_ = false;
    SetPassThrough(false);
    // A reveal closed while the picture was still growing would otherwise leave it small for the
    // next opening.
    if (characterCardImage) characterCardImage->transform().SetLocalScale(glm::vec3(1.f));
}

// An ordinary opening has no clock and stays until it is closed. A reveal runs on deltaTime:
// growth in the first 0.35 s, the fade in the last 0.5 s, and the end at 3 s.
void CharacterCardPopUp::Update() {
    if (!reveal_) return;
    elapsed_ += engine::Time::deltaTime;
    // The creature grows out of the card, past its size, and settles.
    if (characterCardImage) {
        const float t = std::min(1.f, elapsed_ / kGrowSeconds);
        // The sine adds to the middle of the growth and is about zero at both ends: the scale is
        // 0.3 at the start, 0.8 halfway and 1 at the end. As t is capped at 1, it then holds
        // there.
        const float scale = 0.3f + 0.7f * t + 0.15f * std::sin(3.14159265f * t);
        characterCardImage->transform().SetLocalScale(glm::vec3(scale, scale, 1.f));
    }
    // The clamp keeps the alpha at 1 until the last half second: at 2.5 s it is 1, at 2.75 s 0.5
    // and at 3 s 0.
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>())
        group->alpha = std::clamp((kRevealSeconds - elapsed_) / kFadeSeconds, 0.f, 1.f);
    if (elapsed_ >= kRevealSeconds) Hide();
}

}  // namespace Tavrin
