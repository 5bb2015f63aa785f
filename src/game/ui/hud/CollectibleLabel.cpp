/*
 * Builds a "+N" text label and lifts it by kRise with an eased tween. The label neither writes its
 * number nor hides itself at the top; both are left to the caller of Rise.
 */
#include "game/ui/hud/CollectibleLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/hud/HudStyle.h"

namespace Tavrin {

CollectibleLabel& CollectibleLabel::Build(engine::Scene& scene, engine::Transform* parent) {
    engine::Scene::Batch batch(scene);
    engine::Text& text = engine::Widgets::CreateText(scene, "CollectibleLabel", parent,
                                                     // Read at a glance over a busy field.
                                                     {.rect = {.size = {280.f, 110.f}},
                                                      .fontSize = 88.f,
                                                      .color = {1.f, 0.92f, 0.1f, 1.f},
                                                      .wrap = false,
                                                      .outline = kArenaTextOutline});
    CollectibleLabel& label = text.gameObject().AddComponent<CollectibleLabel>();
    label.labelTxt = &text;
    return label;
}

void CollectibleLabel::Rise(float seconds) {
    engine::Tweener& tweener = engine::Tweener::For(scene());
    // A rise still running from earlier use would compete with the new one for y.
    tweener.Cancel(gameObject());
    // The target is relative to the present y, so the label must be placed before this call: from
    // y 100 it ends at 190.
    tweener.MoveLocalY(transform(), transform().localPosition().y + kRise, seconds).SetEase("easeOutCubic");
}

}  // namespace Tavrin
