/*
 * Assembles the match HUD in three steps: the listeners are created bare, Build moves them under a
 * common "Hud" root and fills in the controller's pointers, and BuildOverlays adds what must lie
 * over the other screens. Build dereferences the controller, the labels and the feed, so
 * CreateListeners has to come first. Siblings made later are drawn over earlier ones, which makes
 * the order of the calls in here the layering of the HUD.
 */
#include "game/ui/hud/HudBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/hud/Announce.h"
#include "game/ui/hud/AnnounceManager.h"
#include "game/ui/hud/CollectibleLabel.h"
#include "game/ui/hud/CollectibleLabelManager.h"
#include "game/ui/hud/EdgeWarningView.h"
#include "game/ui/hud/EliminationFeedback.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/hud/LevelUpBanner.h"
#include "game/ui/hud/MatchAlert.h"
#include "game/ui/hud/MatchHudFade.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/hud/PowerBar.h"
#include "game/ui/hud/UIController.h"

namespace Tavrin {

namespace {

// Hangs a rectangle from the middle of the parent's top edge; a negative y in position moves it
// down.
engine::RectDef Top(glm::vec2 size, glm::vec2 position) {
    return {.size = size, .position = position, .anchorMin = {0.5f, 1.f}, .anchorMax = {0.5f, 1.f}};
}

}  // namespace

// No canvas is needed here. The miniMap and matchAlert references stay empty until Build sets
// them.
HudParts HudBuilder::CreateListeners(engine::Scene& scene) {
    HudParts parts;
    engine::Scene::Batch batch(scene);
    parts.controller = &scene.CreateObject("UIController").AddComponent<UIController>();
    parts.labels = &scene.CreateObject("CollectibleLabelManager").AddComponent<CollectibleLabelManager>();
    parts.feed = &scene.CreateObject("AnnounceManager").AddComponent<AnnounceManager>();
    return parts;
}

// Besides placing objects, this fills both the UIController's fields and the remaining HudParts.
// The colour lists are taken by value because they are moved on into the minimap.
void HudBuilder::Build(engine::Scene& scene, engine::Transform* canvas, HudParts& parts,
                       std::vector<glm::vec4> groundColors, std::vector<glm::vec4> backgroundColors) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    UIController& ui = *parts.controller;
    ui.canvasRt = canvas->gameObject().GetComponent<engine::RectTransform>();

    engine::RectTransform& hud = Widgets::CreateRect(scene, "Hud", canvas, engine::RectDef::Stretch());
    engine::Transform* root = &hud.transform();

    // Bars and labels follow the arena, so they lie beneath the fixed HUD.
    ui.powerBarContainer = &Widgets::CreateRect(scene, "PowerBars", root, engine::RectDef::Stretch());
    // A template here is a function that builds a fresh, parentless object on each call. It
    // captures nothing, so it stays valid after Build has returned.
    ui.powerBarTemplate = [](engine::Scene& s) -> PowerBar& {
        return PowerBar::Build(s, nullptr, "PowerBar");
    };

    // The label manager was created as a plain object outside the canvas. It gets its parent and a
    // RectTransform only now, and its place in this sequence puts the labels above the power bars
    // but below everything built later.
    parts.labels->transform().SetParent(root, false);
    engine::RectTransform& labels = parts.labels->gameObject().AddComponent<engine::RectTransform>();
    labels.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    labels.SetSizeDelta({0.f, 0.f});
    parts.labels->uiController = &ui;
    parts.labels->collectibleLabelTemplate = [](engine::Scene& s) -> CollectibleLabel& {
        return CollectibleLabel::Build(s, nullptr);
    };

    parts.feed->transform().SetParent(root, false);
    engine::RectTransform& feed = parts.feed->gameObject().AddComponent<engine::RectTransform>();
    // Both anchors sit at the middle of the bottom edge, so the feed is placed 420 units up from
    // there, whatever the canvas height.
    feed.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    feed.SetSizeDelta({760.f, 300.f});
    feed.SetAnchoredPosition({0.f, 420.f});
    parts.feed->announceTemplate = [](engine::Scene& s) -> Announce& { return Announce::Build(s, nullptr); };

    // Beneath the fixed HUD: the glow tints the arena, not the minimap or the bars.
    EdgeWarningView::Build(scene, root, ui);
    LevelUpBanner::Build(scene, root);

    // The user's bar is the same widget as the others, but it hangs at a fixed place on the root,
    // 1.6 times as large, instead of going into the PowerBars container. It starts hidden.
    PowerBar& player = PowerBar::Build(scene, root, "PlayerPowerBar");
    player.transform().SetLocalScale({1.6f, 1.6f, 1.f});
    player.gameObject().GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    player.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.f, -300.f});
    ui.playerPowerBar = &player;
    player.gameObject().SetActive(false);

    // Anchor and pivot are both the top right corner, so the position is the gap between the
    // panel's corner and the parent's: the panel spans from 230 to 40 units left of the right
    // edge.
    engine::Image& count = Widgets::CreateImage(scene, "ParticipantCount", root,
                                                {.rect = {.size = {190.f, 90.f},
                                                          .position = {-40.f, -200.f},
                                                          .anchorMin = {1.f, 1.f},
                                                          .anchorMax = {1.f, 1.f},
                                                          .pivot = {1.f, 1.f}},
                                                 .color = {0.f, 0.f, 0.f, 0.45f},
                                                 .raycastTarget = false});
    Widgets::CreateImage(scene, "Icon", &count.transform(),
                         {.rect = {.size = {60.f, 60.f}, .position = {-45.f, 0.f}},
                          .sprite = "trophy",
                          .raycastTarget = false});
    // The text begins where the icon ends: the icon is 60 wide around -45 and reaches -15, and the
    // text is 100 wide around 35 and starts at -15.
    ui.participantCountTxt = &Widgets::CreateText(scene, "ParticipantCountTxt", &count.transform(),
                                                  {.rect = {.size = {100.f, 80.f}, .position = {35.f, 0.f}},
                                                   .fontSize = 56.f,
                                                   .wrap = false,
                                                   .outline = kArenaTextOutline});

    engine::Image& clock = Widgets::CreateImage(scene, "DeathMatchClock", root,
                                                {.rect = Top({300.f, 100.f}, {0.f, -430.f}),
                                                 .color = {0.5f, 0.05f, 0.08f, 0.8f},
                                                 .raycastTarget = false});
    // The controller gets the whole panel as an object, so switching it takes the background and
    // the time text together.
    ui.deathMatchClock = &clock.gameObject();
    ui.deathMatchTimeTxt = &Widgets::CreateText(
        scene, "DeathMatchTimeTxt", &clock.transform(),
        {.rect = engine::RectDef::Stretch(), .text = "00:00", .fontSize = 72.f, .wrap = false});
    clock.gameObject().SetActive(false);

    // A bare rectangle serves as the parent, so that the gem picture and its text are shown and
    // hidden as one through ui.playerGemFx.
    engine::RectTransform& gem =
        Widgets::CreateRect(scene, "PlayerGemFx", root, Top({260.f, 90.f}, {0.f, -520.f}));
    Widgets::CreateImage(
        scene, "Gem", &gem.transform(),
        {.rect = {.size = {70.f, 70.f}, .position = {-70.f, 0.f}}, .sprite = "gem", .raycastTarget = false});
    ui.playerGemFxTxt = &Widgets::CreateText(scene, "PlayerGemFxTxt", &gem.transform(),
                                             {.rect = {.size = {160.f, 80.f}, .position = {40.f, 0.f}},
                                              .fontSize = 60.f,
                                              .color = {0.55f, 0.9f, 1.f, 1.f},
                                              .wrap = false,
                                              .outline = kArenaTextOutline});
    ui.playerGemFx = &gem.gameObject();
    gem.gameObject().SetActive(false);

    // The colour lists are given away here and must not be read below this call.
    parts.miniMap = &MiniMap::Build(scene, root, std::move(groundColors), std::move(backgroundColors));
    ui.miniMap = parts.miniMap;

    parts.matchAlert = &MatchAlert::Build(scene, root);
    ui.matchAlert = parts.matchAlert;

    // Last, so it covers the whole HUD.
    engine::Image& flash = Widgets::CreateImage(
        scene, "EliminationFlash", root,
        {.rect = engine::RectDef::Stretch(), .color = glm::vec4(0.f), .raycastTarget = false});
    flash.gameObject().SetActive(false);
    // The feedback component sits on an object of its own, not on the flash: the flash is inactive
    // while idle, and a component on it would stop along with it. The camera is left unset, which
    // selects the main camera.
    scene.CreateObject("EliminationFeedback", root).AddComponent<EliminationFeedback>().flash = &flash;

    // This has to follow the creation of all four parts. They are collected even though the
    // player's bar and the clock are inactive at this point.
    for (engine::GameObject* fixed :
         {&player.gameObject(), &count.gameObject(), &clock.gameObject(), &parts.miniMap->gameObject()})
        ui.fixedHud.push_back(fixed->GetComponent<engine::RectTransform>());
    MatchHudFade& fade = scene.CreateObject("MatchHudFade", root).AddComponent<MatchHudFade>();
    fade.ui = &ui;
    // Each part gets its own CanvasGroup, so one alpha can fade a panel together with its
    // children. The player's power bar is in fixedHud but not in this list, so MatchHudFade is
    // given no group for it.
    for (engine::GameObject* part : {&count.gameObject(), &clock.gameObject(), &parts.miniMap->gameObject()})
        fade.parts.push_back(&part->AddComponent<engine::CanvasGroup>());
}

// These go directly on the canvas, not under the Hud root, so that they can lie over screens built
// in between. The blocker is made after the alert box and therefore covers it as well.
void HudBuilder::BuildOverlays(engine::Scene& scene, engine::Transform* canvas, UIController& ui) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::Image& box = Widgets::CreateImage(
        scene, "AlertBox", canvas,
        {.rect = {.size = {900.f, 360.f}}, .sprite = "panel_dark", .type = engine::ImageType::Sliced});
    ui.alertBox = &box.gameObject();
    ui.alertBoxTxt = &Widgets::CreateText(scene, "AlertBoxTxt", &box.transform(),
                                          {.rect = engine::RectDef::Stretch(30.f), .fontSize = 60.f});
    box.gameObject().SetActive(false);
    // Invisible, but it takes every touch while shown.
    engine::Image& blocker = Widgets::CreateImage(
        scene, "TapBlocker", canvas, {.rect = engine::RectDef::Stretch(), .color = {0.f, 0.f, 0.f, 0.f}});
    ui.tapBlocker = &blocker.gameObject();
    blocker.gameObject().SetActive(false);
}

}  // namespace Tavrin
