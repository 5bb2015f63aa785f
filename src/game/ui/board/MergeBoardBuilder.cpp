/*
 * Creates the whole merge board in code and stores the parts it will need in a MergeManager on the
 * root. There are two separate trees: the widgets under the canvas, and a stand with its own
 * camera out in the scene, which the board's root does not contain. BuildSlot makes one slot with
 * all its looks at once, and Build uses it for the row of slots as well as for the card being
 * dragged. Creation order decides what is drawn on top, and buttons are bound once the pointers to
 * them are filled in. The board, its camera and its effects are left hidden, for other code to
 * switch on.
 */
#include "game/ui/board/MergeBoardBuilder.h"
#include "game/frame/GameLayers.h"

#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/kit/AnimationEventSender.h"

namespace Tavrin {

namespace {

using engine::ImageType;
using engine::RectDef;
using engine::Widgets;

constexpr glm::vec4 kShadow{0.02f, 0.04f, 0.12f, 0.28f};
constexpr glm::vec4 kInk{0.2f, 0.24f, 0.38f, 1.f};
constexpr glm::vec4 kGoldText{1.f, 0.95f, 0.45f, 1.f};

// For decoration: it keeps the sprite's proportions inside the rect and lets touches through to
// whatever is beneath.
engine::Image& Picture(engine::Scene& scene, const char* name, engine::Transform* parent, RectDef rect,
                       const char* sprite, glm::vec4 color = glm::vec4(1.f)) {
    return Widgets::CreateImage(
        scene, name, parent,
        {.rect = rect, .sprite = sprite, .color = color, .preserveAspect = true, .raycastTarget = false});
}

/// A rounded panel with a soft shadow beneath it.
engine::Image& Panel(engine::Scene& scene, const char* name, engine::Transform* parent, RectDef rect,
                     const char* sprite, glm::vec4 color = glm::vec4(1.f), float shadowDrop = 10.f) {
    // Growing by 8 adds 4 on each side. With a drop of 10 the shadow shows 14 below the panel,
    // while its top edge stays 6 under the panel's top and so out of sight.
    RectDef shadow = rect;
    shadow.position += glm::vec2(0.f, -shadowDrop);
    shadow.size += glm::vec2(8.f, 8.f);
    // Created before the panel so that it is drawn beneath it. It is a sibling and not a child:
    // hiding or moving the returned panel leaves the shadow where it was, so switch the common
    // parent instead.
    Widgets::CreateImage(scene, (std::string(name) + "Shadow").c_str(), parent,
                         {.rect = shadow,
                          .sprite = "panel_dark",
                          .color = kShadow,
                          .type = ImageType::Sliced,
                          .raycastTarget = false});
    return Widgets::CreateImage(
        scene, name, parent,
        {.rect = rect, .sprite = sprite, .color = color, .type = ImageType::Sliced, .raycastTarget = false});
}

// The text id is left out for labels whose words or numbers are written at run time.
engine::Text& Label(engine::Scene& scene, const char* name, engine::Transform* parent, RectDef rect,
                    float size, glm::vec4 color = glm::vec4(1.f), const char* textId = "") {
    return Widgets::CreateText(
        scene, name, parent,
        {.rect = rect, .textId = textId, .fontSize = size, .color = color, .wrap = false});
}

// The button comes without a label; callers lay their own pictures and texts on it as children,
// which then hide and show along with it.
engine::Button& IconButton(engine::Scene& scene, const char* name, engine::Transform* parent, RectDef rect,
                           const char* sprite) {
    return Widgets::CreateButton(scene, name, parent, {.rect = rect, .sprite = sprite});
}

/// A hint bubble with an arrow (at `arrowAt` from the bubble's middle) that bobs to draw the eye.
engine::GameObject& Hint(engine::Scene& scene, const char* name, engine::Transform* parent, glm::vec2 at,
                         glm::vec2 size, const char* text, glm::vec2 arrowAt, float arrowTurn,
                         float arrowSize = 90.f) {
    // Bubble, text and arrow share this root, so that one group and one animation cover them all
    // and a single SetActive shows the hint.
    engine::RectTransform& root = Widgets::CreateRect(scene, name, parent, {.size = size, .position = at});
    Panel(scene, "Bubble", &root.transform(), {.size = size}, "panel_dark",
          glm::vec4(0.1f, 0.13f, 0.25f, 0.92f), 6.f);
    // Leaves a margin of 10 on each side of the bubble.
    Label(scene, "HintTxt", &root.transform(), {.size = size - glm::vec2(20.f)}, 40.f, glm::vec4(1.f), text);
    engine::Image& arrow =
        Picture(scene, "Arrow", &root.transform(), {.size = glm::vec2(arrowSize), .position = arrowAt},
                "arrow", glm::vec4(1.f, 0.85f, 0.2f, 1.f));
    // The arrow picture points right when unturned, so 180 makes it point left and 270 down.
    arrow.transform().SetEulerAngles({0.f, 0.f, arrowTurn});
    auto& group = root.gameObject().AddComponent<engine::CanvasGroup>();
    // Keeps the hint from taking the touches meant for the button or cards it points at.
    group.blocksRaycasts = false;
    auto& pulse = root.gameObject().AddComponent<engine::AnimationPlayer>();
    pulse.target = &group;
    pulse.clips.push_back(engine::AnimationClip::Pulse(std::string(name) + "Pulse", 0.9f, 0.06f));
    // Played by the name read back from the clip, so the two cannot drift apart.
    pulse.Play(pulse.clips.front().name);
    root.gameObject().SetActive(false);
    return root.gameObject();
}

}  // namespace

// Makes a slot with its locked, empty and card looks side by side, each under a group of its own.
// No position is given, so every slot starts at the middle of its parent and has to be laid out
// afterwards.
MergeSlot& MergeBoardBuilder::BuildSlot(engine::Scene& scene, engine::Transform* parent, const char* name) {
    engine::Scene::Batch batch(scene);
    // The root's own image is the tapper: clear, it only takes the touches.
    engine::Image& tapper = Widgets::CreateImage(
        scene, name, parent, {.rect = {.size = {kSlotWidth, kSlotHeight}}, .color = glm::vec4(0.f)});
    engine::GameObject& root = tapper.gameObject();
    // The tag, the MergeSlot and the image that takes touches are all on the same object, so
    // whatever a touch hits leads straight to the slot.
    root.tag = MergeSlot::kTag;
    MergeSlot& slot = root.AddComponent<MergeSlot>();
    slot.tapper = &tapper;
    engine::Transform* t = &root.transform();
    const RectDef whole{.size = {kSlotWidth, kSlotHeight}};
    // The background is shared by the three looks and changes by sprite; it is created first to
    // lie beneath them.
    slot.background = &Panel(scene, "Background", t, whole, "slot", glm::vec4(1.f), 7.f);
    slot.backgroundSprites = {"btn_grey", "slot", "panel"};

    // Locked: the padlock and the unlock button with its gem price.
    engine::RectTransform& locked = Widgets::CreateRect(scene, "Locked", t, RectDef::Stretch());
    Picture(scene, "Lock", &locked.transform(), {.size = {90.f, 90.f}, .position = {0.f, 30.f}}, "lock");
    // A child of the locked group, so the offer to unlock disappears together with the padlock.
    slot.unlockBtn = &IconButton(scene, "UnlockBtn", &locked.transform(),
                                 {.size = {150.f, 70.f}, .position = {0.f, -62.f}}, "btn_blue");
    Picture(scene, "Gem", &slot.unlockBtn->transform(), {.size = {46.f, 46.f}, .position = {-42.f, 0.f}},
            "gem");
    // Just the price changes at run time, so this label is kept in the slot while the gem picture
    // beside it is not.
    slot.gemTxt = &Label(scene, "GemTxt", &slot.unlockBtn->transform(),
                         {.size = {90.f, 60.f}, .position = {22.f, 0.f}}, 36.f);

    // Empty: a faint well that invites a card.
    engine::RectTransform& empty = Widgets::CreateRect(scene, "Empty", t, RectDef::Stretch());
    Picture(scene, "Well", &empty.transform(), {.size = {110.f, 110.f}}, "circle",
            glm::vec4(0.55f, 0.62f, 0.8f, 0.35f));

    // A card: the level on top, the picture, the name, and the upgrade offer.
    engine::RectTransform& card = Widgets::CreateRect(scene, "Allocated", t, RectDef::Stretch());
    engine::Transform* c = &card.transform();
    // The pill takes no touches, so a drag that begins on it still reaches the tapper.
    engine::Image& pill = Widgets::CreateImage(scene, "LevelPill", c,
                                               {.rect = {.size = {130.f, 44.f}, .position = {0.f, 78.f}},
                                                .sprite = "btn_orange",
                                                .type = ImageType::Sliced,
                                                .raycastTarget = false});
    slot.levelTxt = &Label(scene, "LevelTxt", &pill.transform(), {.size = {130.f, 44.f}}, 30.f);
    slot.avatar = &Picture(scene, "Avatar", c, {.size = {150.f, 150.f}, .position = {0.f, 2.f}}, "");
    slot.nameTxt = &Label(scene, "NameTxt", c, {.size = {160.f, 36.f}, .position = {0.f, -80.f}}, 26.f, kInk);
    slot.upgradeBtn =
        &IconButton(scene, "UpgradeBtn", c, {.size = {150.f, 62.f}, .position = {0.f, -132.f}}, "btn_green");
    Picture(scene, "Gold", &slot.upgradeBtn->transform(), {.size = {40.f, 40.f}, .position = {-48.f, 0.f}},
            "gold");
    slot.upgradeCostTxt = &Label(scene, "UpgradeCostTxt", &slot.upgradeBtn->transform(),
                                 {.size = {100.f, 56.f}, .position = {18.f, 0.f}}, 32.f);
    // The offer is switched apart from the card group: showing a card does not by itself show its
    // upgrade button.
    slot.upgradeBtn->gameObject().SetActive(false);
    // Listed as locked, empty, card. Anything that belongs to just one look must hang under its
    // group, or it would stay visible in the others.
    slot.stateObjects = {&locked.gameObject(), &empty.gameObject(), &card.gameObject()};

    // 14 larger than the slot, so it stands out by 7 on each side. It is created after the three
    // looks to lie over whichever one is showing.
    slot.frame = &Widgets::CreateImage(scene, "Frame", t,
                                       {.rect = {.size = {kSlotWidth + 14.f, kSlotHeight + 14.f}},
                                        .sprite = "frame",
                                        .type = ImageType::Sliced,
                                        .raycastTarget = false});
    slot.frame->gameObject().SetActive(false);

    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& bounce = root.AddComponent<engine::AnimationPlayer>();
    bounce.target = &group;
    // The clip is only loaded here; nothing starts it until the slot's bounceAnim is played.
    bounce.clips.push_back(engine::AnimationClip::Pulse("SlotBounce", 0.7f, 0.05f));
    slot.bounceAnim = &bounce;
    // Binding and the first SetLevel come last, when every pointer of the slot is filled in. Moved
    // further up, they would run on a slot whose buttons and labels do not exist yet.
    slot.BindButtons();
    slot.SetLevel(0);
    return slot;
}

// Returns the board hidden but fully wired. A slotCount of zero gives an empty row, yet the drag
// slot is still made.
MergeManager& MergeBoardBuilder::Build(engine::Scene& scene, engine::Transform* canvas, int slotCount,
                                       CharacterTemplate characterTemplate) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = Widgets::CreateRect(scene, "MergeBoard", canvas, RectDef::Stretch());
    MergeManager& board = root.gameObject().AddComponent<MergeManager>();
    // The template was passed by value and is moved on here, so do not read the parameter below
    // this line.
    board.characterTemplate = std::move(characterTemplate);

    // The stand: a camera of its own that draws only the preview layer, far from the arena.
    engine::GameObject& stand = scene.CreateObject("CharacterContainer");
    // 200 units down keeps the stand away from the playing field, though it lives in the same
    // scene.
    stand.transform().SetLocalPosition({0.f, -200.f, 0.f});
    board.characterContainer = &stand.transform();
    engine::GameObject& eye = scene.CreateObject("CharacterCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 3.2f;
    // A mask with the single bit of that layer. A character put on the stand has to be on this
    // layer too, or the camera will not draw it.
    camera.cullingMask = 1u << GameLayers::MergeUI;
    camera.backgroundColor = {0.32f, 0.47f, 0.86f, 1.f};
    camera.depth = 5;
    // Looking a little down at the stand, aimed below it so that the character stands in the upper half of
    // the screen, between the header and the level ribbon.
    eye.transform().SetLocalPosition(stand.transform().localPosition() + glm::vec3(0.f, 0.2f, -12.f));
    // The camera sits 0.2 above the stand and aims 0.95 below it, a drop of 1.15 over a distance
    // of 12, or about 5.5 degrees.
    eye.transform().LookAt(stand.transform().localPosition() + glm::vec3(0.f, -0.95f, 0.f));
    stand.transform().SetEulerAngles({0.f, MergeManager::kPreviewFacingYaw, 0.f});
    // The camera is not under the board's root, so it has to be switched on and off separately
    // from the board.
    eye.SetActive(false);
    board.characterCamera = &camera;

    // Has the same colour as the camera's background; change both together, or the backdrop will
    // differ between the two. It is created first, so it lies behind the content.
    board.characterCameraBg =
        &Widgets::CreateImage(scene, "CharacterCameraBg", &root.transform(),
                              {.rect = RectDef::Stretch(), .color = {0.32f, 0.47f, 0.86f, 1.f}})
             .gameObject();

    engine::RectTransform& content =
        Widgets::CreateRect(scene, "Content", &root.transform(), RectDef::Stretch());
    // Holds everything of the board except the backdrop and the fader, so that the content can be
    // hidden while those two stay.
    board.content = &content.gameObject();
    engine::Transform* body = &content.transform();

    // Under the character: its level and name on a ribbon.
    engine::Image& ribbon =
        Panel(scene, "LevelRibbon", body, {.size = {420.f, 120.f}, .position = {0.f, 60.f}}, "panel_dark",
              glm::vec4(0.12f, 0.16f, 0.32f, 0.9f), 6.f);
    board.characterLevelTxt = &Label(scene, "CharacterLevelTxt", &ribbon.transform(),
                                     {.size = {400.f, 60.f}, .position = {0.f, 20.f}}, 50.f, kGoldText);
    board.characterNameTxt =
        &Label(scene, "CharacterNameTxt", &ribbon.transform(),
               {.size = {400.f, 44.f}, .position = {0.f, -30.f}}, 32.f, glm::vec4(0.85f, 0.9f, 1.f, 1.f));

    // The slot panel.
    engine::Image& panel =
        Panel(scene, "SlotPanel", body, {.size = {1040.f, 560.f}, .position = {0.f, -290.f}}, "panel",
              glm::vec4(0.86f, 0.9f, 1.f, 0.96f), 12.f);
    // Its small size does not matter: it serves as the origin at the panel's middle around which
    // the slots are placed, and they reach far beyond it.
    engine::RectTransform& slotArea = Widgets::CreateRect(scene, "Slots", &panel.transform(),
                                                          {.size = {10.f, 10.f}, .position = {0.f, 0.f}});
    board.board = &slotArea;
    for (int i = 0; i < slotCount; ++i)
        board.slots.push_back(
            &BuildSlot(scene, &slotArea.transform(), ("MergeSlot" + std::to_string(i)).c_str()));
    // The floating card lies over every slot.
    board.dragSlot = &BuildSlot(scene, &slotArea.transform(), "DragSlot");
    // -1 is no valid position in the slots list, which sets the drag slot apart from the real
    // ones.
    board.dragSlot->index = -1;
    // While dragged, this slot lies under the finger. If it took touches, it would cover the slot
    // the card is to be dropped on.
    board.dragSlot->tapper->raycastTarget = false;
    board.dragSlot->background->raycastTarget = false;
    board.dragSlot->gameObject().SetActive(false);

    // Buying: one of the three buttons shows at a time.
    const RectDef buy{.size = {520.f, 170.f}, .position = {0.f, -680.f}};
    // All three buttons use the same rect, so two active at once would overlap. This one starts
    // visible and the other two are switched off below.
    board.purchaseBtn = &IconButton(scene, "PurchaseBtn", body, buy, "btn_green");
    board.purchaseBtnAvatar = &Picture(scene, "Avatar", &board.purchaseBtn->transform(),
                                       {.size = {140.f, 140.f}, .position = {-180.f, 8.f}}, "");
    Picture(scene, "Gold", &board.purchaseBtn->transform(), {.size = {70.f, 70.f}, .position = {-40.f, 0.f}},
            "gold");
    // A run-time number, unlike the labels on the other two buttons, which have fixed text ids.
    board.purchaseCostTxt = &Label(scene, "PurchaseCostTxt", &board.purchaseBtn->transform(),
                                   {.size = {260.f, 100.f}, .position = {110.f, 0.f}}, 64.f);
    auto& pulseGroup = board.purchaseBtn->gameObject().AddComponent<engine::CanvasGroup>();
    auto& pulse = board.purchaseBtn->gameObject().AddComponent<engine::AnimationPlayer>();
    pulse.target = &pulseGroup;
    // The pulse is prepared but not started here.
    pulse.clips.push_back(engine::AnimationClip::Pulse("PurchaseBtn", 0.8f, 0.06f));

    board.purchaseRvBtn = &IconButton(scene, "PurchaseRvBtn", body, buy, "btn_blue");
    board.purchaseRVBtnAvatar = &Picture(scene, "Avatar", &board.purchaseRvBtn->transform(),
                                         {.size = {140.f, 140.f}, .position = {-180.f, 8.f}}, "");
    Picture(scene, "Video", &board.purchaseRvBtn->transform(),
            {.size = {80.f, 80.f}, .position = {-40.f, 0.f}}, "video");
    Label(scene, "Label", &board.purchaseRvBtn->transform(),
          {.size = {260.f, 100.f}, .position = {110.f, 0.f}}, 56.f, glm::vec4(1.f), "board.free");

    board.claimBtn = &IconButton(scene, "ClaimBtn", body, buy, "btn_orange");
    board.claimBtnAvatar = &Picture(scene, "Avatar", &board.claimBtn->transform(),
                                    {.size = {140.f, 140.f}, .position = {-180.f, 8.f}}, "");
    Label(scene, "Label", &board.claimBtn->transform(), {.size = {300.f, 100.f}, .position = {80.f, 0.f}},
          60.f, glm::vec4(1.f), "board.claim");
    board.claimBtn->gameObject().SetActive(false);
    board.purchaseRvBtn->gameObject().SetActive(false);

    // The returned button is not stored in the board, unlike those above, so code that wants it
    // has to find it in the tree. Its top edge at -770 leaves 5 units below the buying buttons,
    // which end at -765.
    Widgets::CreateButton(scene, "BattleBtn", body,
                          {.rect = {.size = {640.f, 180.f}, .position = {0.f, -860.f}},
                           .sprite = "btn_orange",
                           .labelId = "board.battle",
                           .labelSize = 84.f});

    // The buying hint sits beside the button, clear of a second row of slots, its arrow pointing left at it.
    board.tutorialItems[0] = &Hint(scene, "TutorialPurchase", body, {398.f, buy.position.y}, {250.f, 130.f},
                                   "board.tutorialPurchase", {-150.f, 0.f}, 180.f);
    // The merging hint lies in the slot panel's top band, clear of the level plate above and the row of
    // cards below, which its arrow points down at.
    board.tutorialItems[1] = &Hint(scene, "TutorialMerge", &panel.transform(), {0.f, 216.f}, {560.f, 92.f},
                                   "board.tutorialMerge", {0.f, -62.f}, 270.f, 56.f);

    // A burst of stars around the character when the start level rises.
    engine::RectTransform& burst =
        Widgets::CreateRect(scene, "UpgradeFX", body, {.size = {700.f, 700.f}, .position = {0.f, 420.f}});
    // Eight stars 45 degrees apart, turned by 20 so that none lies exactly on an axis. Even ones
    // are large and near, odd ones small and further out: star 0 is at about (226, 82), star 1 at
    // about (127, 272). The outermost reach 300 + 35 = 335, inside the 350 half width of the root.
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.f * static_cast<float>(i) + 20.f);
        const float r = i % 2 ? 300.f : 240.f;
        Picture(scene, "Star", &burst.transform(),
                {.size = glm::vec2(i % 2 ? 70.f : 100.f), .position = {std::cos(a) * r, std::sin(a) * r}},
                "star");
    }
    auto& burstGroup = burst.gameObject().AddComponent<engine::CanvasGroup>();
    // The burst covers a wide area, so it must let touches through while it plays.
    burstGroup.blocksRaycasts = false;
    auto& burstAnim = burst.gameObject().AddComponent<engine::AnimationPlayer>();
    burstAnim.target = &burstGroup;
    // Takes its length from the board's own constant, so the clip and any timing based on that
    // constant stay equal.
    burstAnim.clips.push_back(engine::AnimationClip::Bounce("UpgradeBurst", MergeManager::kEffectSeconds));
    burst.gameObject().SetActive(false);
    board.upgradeFX = &burst.gameObject();

    // The fade into the match, over everything of the board.
    engine::Image& fader = Widgets::CreateImage(scene, "Fader", &root.transform(),
                                                {.rect = RectDef::Stretch(), .color = {0.f, 0.f, 0.f, 1.f}});
    auto& fadeGroup = fader.gameObject().AddComponent<engine::CanvasGroup>();
    // The image itself is opaque black; the group's alpha carries the fade and starts out fully
    // clear.
    fadeGroup.alpha = 0.f;
    auto& fade = fader.gameObject().AddComponent<engine::AnimationPlayer>();
    fade.target = &fadeGroup;
    // The clip carries the event name "DidFadeIn", and the sender added to the same object has the
    // board as its handler. The name must stay the one the board answers to, or the step after the
    // fade will not follow.
    fade.clips.push_back(engine::AnimationClip::FadeIn("MergeBoardFade", 0.3f, "DidFadeIn"));
    fader.gameObject().AddComponent<AnimationEventSender>().handler = &board;
    // Unlike the decorations, the fader is left able to take touches. It therefore has to stay
    // inactive when unused, since even at zero alpha it covers the whole board.
    fader.gameObject().SetActive(false);
    board.fader = &fader.gameObject();
    board.faderAnimation = &fade;

    // Comes after every button has been created and stored, because binding needs those pointers.
    board.BindButtons();
    root.gameObject().SetActive(false);
    return board;
}

}  // namespace Tavrin
