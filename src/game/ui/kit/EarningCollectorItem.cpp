/*
 * Flies one icon to its target and reports the landing to its collector. The collector calls
 * StartDelivery for each flight, also on a pooled item, so the piece and the hidden picture are
 * set anew every time. The tween's callbacks then show the picture and deliver the piece.
 */
#include "game/ui/kit/EarningCollectorItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/EventManager.h"
#include "game/frame/Utilities.h"
#include "game/ui/kit/EarningCollector.h"

namespace Tavrin {

EarningCollectorItem& EarningCollectorItem::Build(engine::Scene& scene, engine::Transform* parent,
                                                  const std::string& sprite) {
    engine::Image& picture = engine::Widgets::CreateImage(
        scene, "EarningItem", parent,
        {.rect = {.size = {84.f, 84.f}}, .sprite = sprite, .raycastTarget = false});
    return picture.gameObject().AddComponent<EarningCollectorItem>();
}

engine::Image& EarningCollectorItem::Picture() {
    if (!image) image = gameObject().GetComponent<engine::Image>();
    return *image;
}

void EarningCollectorItem::StartDelivery(int64_t piece, glm::vec3 targetPos, float delay) {
    earning = piece;
    // Hidden until OnStart, so that a delayed icon does not stand waiting at the start point.
    Picture().SetEnabled(false);
    engine::Tweener::For(scene())
        .Move(transform(), targetPos, kFlightSeconds)
        .SetDelay(delay)
        .SetEase("linear")
        .OnStart([this] { DidStartMove(); })
        .OnComplete([this] { ShallDeliverEarning(); });
}

void EarningCollectorItem::DidStartMove() {
    Picture().SetEnabled(true);
}

void EarningCollectorItem::ShallDeliverEarning() {
    if (!collector) return;
    // The header's share is released before DidDeliverEarning, which may send the completion
    // event: listeners then find the payment no longer held back.
    collector->ShowLanded(earning);
    EventManager::Instance->SendEvent(SoundEventType::GoldPurchase);
    collector->DidDeliverEarning(*this);
    Utilities::Haptic(HapticImpact::Light);
}

}  // namespace Tavrin
