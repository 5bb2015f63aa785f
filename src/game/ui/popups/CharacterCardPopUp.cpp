#include "game/ui/popups/CharacterCardPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
    popUp.BindButtons();
    return popUp;
}

void CharacterCardPopUp::OnOpening() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    if (characterCardImage) characterCardImage->SetSprite(g->GetCharacterSprite(g->playerStartLevel()));
    if (characterCardNameTxt)
        LocalText::Show(*characterCardNameTxt,
                        [g, level = g->playerStartLevel()] { return g->GetCharacterName(level); });
}

}  // namespace Tavrin
