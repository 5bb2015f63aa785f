/*
 * Lays an opaque full-screen panel on a canvas of its own and puts a title, a detail line, the
 * caller's reason and a single button on it. The title, detail and button label are given as text
 * ids, while the reason is shown as the plain string passed in. One call builds everything and
 * nothing is kept here: afterwards the callback lives only in the button's listener.
 */
#include "game/ui/popups/StoreFailureAlert.h"
#include "game/ui/kit/LocalText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace Tavrin {

void StoreFailureAlert::Build(engine::Scene& scene, const std::string& reason, std::function<void()> close) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    LocalText::Install();
    engine::RectTransform& canvas = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
    // The alert takes the screen and the touches from the game's interface, whose scene is still alive.
    canvas.gameObject().AddComponent<engine::Canvas>().MakeMain();
    engine::Image& panel =
        Widgets::CreateImage(scene, "StoreFailureAlert", &canvas.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.08f, 0.09f, 0.14f, 1.f}});
    engine::Transform* body = &panel.transform();
    Widgets::CreateText(scene, "TitleTxt", body,
                        {.rect = {.size = {960.f, 200.f}, .position = {0.f, 520.f}},
                         .textId = "store.failTitle",
                         .fontSize = 88.f});
    Widgets::CreateText(scene, "DetailTxt", body,
                        {.rect = {.size = {940.f, 220.f}, .position = {0.f, 300.f}},
                         .textId = "store.failDetail",
                         .fontSize = 46.f});
    Widgets::CreateText(scene, "ReasonTxt", body,
                        {.rect = {.size = {940.f, 420.f}, .position = {0.f, -60.f}},
                         .text = reason,
                         .fontSize = 34.f,
                         .color = {0.75f, 0.8f, 0.9f, 1.f}});
    engine::Button& ok = Widgets::CreateButton(scene, "CloseBtn", body,
                                               {.rect = {.size = {520.f, 170.f}, .position = {0.f, -560.f}},
                                                .labelId = "common.ok",
                                                .labelSize = 72.f});
    // Build returns long before the tap, so the callback is moved into the listener instead of
    // being held by reference. It must hold something callable, since invoking an empty
    // std::function throws.
    ok.AddListener([close = std::move(close)](engine::Button&) { close(); });
}

}  // namespace Tavrin
