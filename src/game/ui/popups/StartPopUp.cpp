/*
 * Assembles the Start pop-up as a plain PopUp, filling in the fields its countdown and match start
 * work with. The behaviour lies in PopUp and is chosen by the type set here; Build returns the
 * finished pop-up hidden, to be opened with Show.
 */
#include "game/ui/popups/StartPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

PopUp& StartPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    // Held until the return, so it covers the pop-up from its root to its last button.
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "LevelStartPopUp", canvas, engine::RectDef::Stretch());
    PopUp& popUp = root.gameObject().AddComponent<PopUp>();
    popUp.type = PopUpType::Start;

    // The backdrop takes every touch, so nothing of the arena reacts while the pop-up is up.
    engine::Image& content =
        Widgets::CreateImage(scene, "Content", &root.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.05f, 0.07f, 0.12f, 0.82f}});
    engine::Transform* body = &content.transform();
    popUp.content = &content.gameObject();
    popUp.connectingTxt = &Widgets::CreateText(scene, "ConnectingTxt", body,
                                               {.rect = {.size = {900.f, 520.f}, .position = {0.f, 120.f}},
                                                .textId = "start.loading",
                                                .fontSize = 64.f});
    // Created without a text id, unlike the connecting text, so its words have to be set later.
    popUp.hintTxt = &Widgets::CreateText(scene, "HintTxt", body,
                                         {.rect = {.size = {900.f, 240.f}, .position = {0.f, -640.f}},
                                          .fontSize = 40.f,
                                          .color = {0.85f, 0.9f, 1.f, 1.f}});
    // PopUp's handler goes by the object's name, so renaming this button would cut it off from its
    // action.
    popUp.startBattleBtn =
        &Widgets::CreateButton(scene, "StartBattleBtn", body,
                               {.rect = {.size = {560.f, 190.f}, .position = {0.f, -260.f}},
                                .labelId = "board.battle",
                                .labelSize = 80.f});
    // Openings after the first match start with the countdown shown and the button hidden.
    popUp.startBattleBtn->gameObject().SetActive(false);

    popUp.BuildFader(scene, kFadeSeconds);

    // Comes after the button is made, because BindButtons works on what is already below the
    // pop-up.
    popUp.BindButtons();
    // Show activates the root again and runs the opening step.
    root.gameObject().SetActive(false);
    return popUp;
}

}  // namespace Tavrin
