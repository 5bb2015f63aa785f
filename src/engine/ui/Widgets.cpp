/*
 * Turns definition structs into scene objects, with each builder resting on a simpler one. Images
 * and texts start from CreateRect and add their component to its object; buttons and scroll views
 * start from CreateImage and add behaviour and a child. Texts named by id go through one shared,
 * replaceable function, so the widgets need no knowledge of the game's tables.
 */
#include "engine/ui/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <utility>

namespace engine {

RectTransform& Widgets::CreateRect(Scene& scene, const std::string& name, Transform* parent,
                                   const RectDef& def) {
    RectTransform& rt = Canvas::CreateObject(scene, name, parent);
    // The size is added to the span between the anchors: RectDef::Stretch(10) passes -20, which
    // leaves 10 units free on each side.
    rt.SetAnchors(def.anchorMin, def.anchorMax);
    rt.SetPivot(def.pivot);
    rt.SetSizeDelta(def.size);
    rt.SetAnchoredPosition(def.position);
    return rt;
}

Image& Widgets::CreateImage(Scene& scene, const std::string& name, Transform* parent, const ImageDef& def) {
    Image& image = CreateRect(scene, name, parent, def.rect).gameObject().AddComponent<Image>();
    if (!def.sprite.empty()) image.SetSprite(def.sprite);
    image.color = def.color;
    image.type = def.type;
    image.fillAmount = def.fillAmount;
    image.preserveAspect = def.preserveAspect;
    image.raycastTarget = def.raycastTarget;
    return image;
}

namespace {
// A static inside the function is built on first use, so a shower can be installed even while
// other files' globals are still being initialised.
Widgets::TextIdShower& Shower() {
    static Widgets::TextIdShower shower;
    return shower;
}
}  // namespace

void Widgets::ShowTextIdWith(TextIdShower shower) {
    // Passing an empty function uninstalls the shower, and ids show as themselves again.
    Shower() = std::move(shower);
}

void Widgets::ShowTextId(Text& text, const std::string& id) {
    // The shower is looked up at each call, so installing another one does not by itself redo
    // texts already shown.
    if (Shower())
        Shower()(text, id);
    else
        text.SetText(id);
}

Text& Widgets::CreateText(Scene& scene, const std::string& name, Transform* parent, const TextDef& def) {
    Text& text = CreateRect(scene, name, parent, def.rect).gameObject().AddComponent<Text>();
    text.SetText(def.text);
    text.SetFontSize(def.fontSize);
    text.color = def.color;
    text.SetAlignment(def.alignment);
    text.SetWrap(def.wrap);
    text.raycastTarget = def.raycastTarget;
    text.outlineColor = def.outline;
    // The id comes last, when the font size, colour and wrapping are already set, so a shower may
    // override them; it also takes precedence over def.text.
    if (!def.textId.empty()) ShowTextId(text, def.textId);
    return text;
}

Button& Widgets::CreateButton(Scene& scene, const std::string& name, Transform* parent,
                              const ButtonDef& def) {
    // The batch lives until the function returns and so spans the image, the button and the label.
    Scene::Batch batch(scene);
    // Fields not named here keep ImageDef's defaults, among them raycastTarget = true, which the
    // button needs to receive touches.
    Image& image = CreateImage(
        scene, name, parent, {.rect = def.rect, .sprite = def.sprite, .color = def.color, .type = def.type});
    Button& button = image.gameObject().AddComponent<Button>();
    button.SetInteractable(def.interactable);
    if (!def.label.empty() || !def.labelId.empty())
        CreateText(scene, "Label", &image.transform(),
                   {.rect = RectDef::Stretch(),
                    .text = def.label,
                    .textId = def.labelId,
                    .fontSize = def.labelSize,
                    .color = def.labelColor,
                    .wrap = false});
    return button;
}

ScrollRect& Widgets::CreateScrollView(Scene& scene, const std::string& name, Transform* parent,
                                      const ScrollViewDef& def) {
    Scene::Batch batch(scene);
    // The window takes touches everywhere (an invisible image), so drags between rows scroll too.
    Image& window = CreateImage(scene, name, parent, {.rect = def.rect, .color = {1.f, 1.f, 1.f, 0.f}});
    window.gameObject().AddComponent<RectMask>();
    ScrollRect& scroll = window.gameObject().AddComponent<ScrollRect>();
    scroll.vertical = def.vertical;
    scroll.horizontal = def.horizontal;
    // Anchored to the window's top edge with a top pivot, the content grows downwards as its
    // height rises; the width delta of 0 keeps it as wide as the window.
    scroll.content = &CreateRect(scene, "Content", &window.transform(),
                                 {.size = {0.f, def.contentHeight},
                                  .anchorMin = {0.f, 1.f},
                                  .anchorMax = {1.f, 1.f},
                                  .pivot = {0.5f, 1.f}});
    return scroll;
}

}  // namespace engine
