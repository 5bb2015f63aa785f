/*
 * Builds the common parts of the menu screens out of engine widgets, with fixed colours, sprites
 * and measures. A screen starts from Root, puts a Panel in it and fills that with labels, icons,
 * buttons or a List; BuildListScreen does these steps in one call. The functions keep no state:
 * they return references to objects that belong to the scene. Object names matter, because key
 * handling and the pop-ups recognise buttons by them.
 */
#include "game/ui/kit/ScreenKit.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tavrin {

using engine::RectDef;
using engine::Widgets;

// The root is returned inactive, with the backdrop as its first child, so that what the caller
// adds later comes after it in the tree. The caller adds its own component and shows the root when
// it is needed.
engine::RectTransform& ScreenKit::Root(engine::Scene& scene, const std::string& name,
                                       engine::Transform* canvas, bool backdropCloses) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = Widgets::CreateRect(scene, name, canvas, RectDef::Stretch());
    // The backdrop takes every touch, so nothing beneath reacts while the screen is up.
    if (backdropCloses) {
        engine::Button& backdrop = Widgets::CreateButton(scene, "CloseBackgroundBtn", &root.transform(),
                                                         {.rect = RectDef::Stretch(),
                                                          .sprite = "",
                                                          .type = engine::ImageType::Simple,
                                                          .color = {0.02f, 0.03f, 0.08f, 0.72f}});
        backdrop.pressedColor = glm::vec4(1.f);
    } else {
        // The same dimming without a button. Unlike the icons it does not turn raycastTarget off,
        // since it still has to stop touches.
        Widgets::CreateImage(scene, "Backdrop", &root.transform(),
                             {.rect = RectDef::Stretch(), .color = {0.02f, 0.03f, 0.08f, 0.72f}});
    }
    root.gameObject().SetActive(false);
    return root;
}

// The returned rectangle is the panel itself, not an inner area, so the caller must keep its
// content clear of the title bar, which ends 150 below the top edge.
engine::RectTransform& ScreenKit::Panel(engine::Scene& scene, engine::Transform* parent, glm::vec2 size,
                                        glm::vec2 position, const std::string& titleId) {
    engine::Scene::Batch batch(scene);
    engine::Image& panel = Widgets::CreateImage(scene, "Panel", parent,
                                                {.rect = {.size = size, .position = position},
                                                 .sprite = "panel",
                                                 .color = kPanelColor,
                                                 .type = engine::ImageType::Sliced});
    engine::Transform* body = &panel.transform();
    // The bar is 20 short of the panel at either side and 20 below its top: a panel 1000 wide gets
    // a bar 960 wide.
    engine::Image& bar = Widgets::CreateImage(scene, "TitleBar", body,
                                              {.rect = TopRow({size.x - 40.f, 130.f}, -20.f),
                                               .sprite = "panel_dark",
                                               .color = {0.1f, 0.13f, 0.24f, 1.f},
                                               .type = engine::ImageType::Sliced});
    Label(scene, "TitleTxt", &bar.transform(), RectDef::Stretch(), titleId, 64.f, kGold);
    // Pinned by its own top right corner and moved 30 out and 30 up, so it juts over the panel's
    // corner. ScreenKeys looks for this name when Escape is pressed, so renaming it cuts the key
    // off.
    Widgets::CreateButton(scene, "CloseBtn", body,
                          {.rect = {.size = {120.f, 120.f},
                                    .position = {30.f, 30.f},
                                    .anchorMin = {1.f, 1.f},
                                    .anchorMax = {1.f, 1.f},
                                    .pivot = {1.f, 1.f}},
                           .sprite = "close",
                           .type = engine::ImageType::Simple});
    return *panel.rectTransform();
}

// The text is given as an id and not as words, which lets LocalText remake it when the language
// changes. With an empty id the caller fills in the text itself, as for the count in Badge.
engine::Text& ScreenKit::Label(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const RectDef& rect, const std::string& textId, float size, glm::vec4 color,
                               engine::TextAlign align) {
    return Widgets::CreateText(
        scene, name, parent,
        {.rect = rect, .textId = textId, .fontSize = size, .color = color, .alignment = align});
}

// Keeps the sprite's proportions inside rect and takes no touches, so an icon laid on a button or
// row does not block the tap.
engine::Image& ScreenKit::Icon(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const RectDef& rect, const std::string& sprite) {
    return Widgets::CreateImage(
        scene, name, parent,
        {.rect = rect, .sprite = sprite, .preserveAspect = true, .raycastTarget = false});
}

// Makes the button without any click handler; the screen that asks for it has to connect one, and
// may tell its buttons apart by name.
engine::Button& ScreenKit::Button(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                  const RectDef& rect, const std::string& labelId, const std::string& sprite,
                                  float labelSize) {
    return Widgets::CreateButton(
        scene, name, parent, {.rect = rect, .sprite = sprite, .labelId = labelId, .labelSize = labelSize});
}

// Uses the backdrop that does not close, so the way out is the panel's "CloseBtn". The list stands
// 30 above the panel's bottom and is 1370 high, so its top is at 1400 of 1560. The title bar
// reaches down to 1410, which leaves a gap of 10 between them.
ScreenKit::ListScreen ScreenKit::BuildListScreen(engine::Scene& scene, const std::string& name,
                                                 engine::Transform* canvas, const std::string& titleId) {
    engine::RectTransform& root = Root(scene, name, canvas, false);
    engine::RectTransform& panel = Panel(scene, &root.transform(), {1020.f, 1560.f}, {0.f, -60.f}, titleId);
    engine::ScrollRect& list = List(scene, &panel.transform(),
                                    {.size = {960.f, 1370.f},
                                     .position = {0.f, 30.f},
                                     .anchorMin = {0.5f, 0.f},
                                     .anchorMax = {0.5f, 0.f},
                                     .pivot = {0.5f, 0.f}});
    return {root, panel, list};
}

engine::ScrollRect& ScreenKit::List(engine::Scene& scene, engine::Transform* parent, const RectDef& rect) {
    // The window's origin is its top edge, where a row scrolled to comes to rest: the same place, pivot on
    // top.
    RectDef top = rect;
    // Moves the pivot to the top edge without moving the window: y rises by the part of the height
    // above the old pivot. For the list screen, pivot 0, y 30 and height 1370 become pivot 1 and y
    // 1400. This relies on rect.size.y being the window's full height.
    top.pivot = {rect.pivot.x, 1.f};
    top.position.y += (1.f - rect.pivot.y) * rect.size.y;
    return Widgets::CreateScrollView(scene, "List", parent, {.rect = top});
}

// The negative inset makes the frame larger than its parent, so an outset of 6 puts it 6 outside
// each edge. It takes no touches, which leaves the row under it open to taps.
engine::Image& ScreenKit::Highlight(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                    float outset) {
    return Widgets::CreateImage(scene, name, parent,
                                {.rect = RectDef::Stretch(-outset),
                                 .sprite = "frame",
                                 .color = kRowHighlight,
                                 .type = engine::ImageType::Sliced,
                                 .raycastTarget = false});
}

// Hangs 10 beyond the parent's top right corner. The caller writes the number and switches the
// badge on; countTxt may be null when the text is not wanted.
engine::Image& ScreenKit::Badge(engine::Scene& scene, engine::Transform* parent, engine::Text** countTxt) {
    engine::Image& badge = Widgets::CreateImage(scene, "Badge", parent,
                                                {.rect = {.size = {64.f, 64.f},
                                                          .position = {10.f, 10.f},
                                                          .anchorMin = {1.f, 1.f},
                                                          .anchorMax = {1.f, 1.f},
                                                          .pivot = {1.f, 1.f}},
                                                 .sprite = "badge",
                                                 .raycastTarget = false});
    engine::Text& count = Label(scene, "CountTxt", &badge.transform(), RectDef::Stretch(), "", 34.f);
    if (countTxt) *countTxt = &count;
    badge.gameObject().SetActive(false);
    return badge;
}

// Meant for one call per object: a CanvasGroup already there is reused, but each call adds another
// AnimationPlayer.
engine::AnimationPlayer& ScreenKit::AddBounce(engine::GameObject& object) {
    engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) group = &object.AddComponent<engine::CanvasGroup>();
    engine::AnimationPlayer& player = object.AddComponent<engine::AnimationPlayer>();
    player.target = group;
    player.clips.push_back(engine::AnimationClip::Pulse(kBounceClip, 0.9f, 0.06f));
    return player;
}

// Acts only when the state changes, so a screen may call it at every refresh without starting the
// clip over. A null player is ignored.
void ScreenKit::SetBouncing(engine::AnimationPlayer* bounce, bool on) {
    if (!bounce) return;
    if (on && !bounce->isPlaying()) bounce->Play(kBounceClip);
    if (!on && bounce->isPlaying()) bounce->Stop();
}

// A negative y goes down from the parent's top: a height of 200 at y -170 covers the strip from
// 170 to 370 below it.
RectDef ScreenKit::TopRow(glm::vec2 size, float y) {
    return {.size = size,
            .position = {0.f, y},
            .anchorMin = {0.5f, 1.f},
            .anchorMax = {0.5f, 1.f},
            .pivot = {0.5f, 1.f}};
}

}  // namespace Tavrin
