/*
 * Update polls the local notification service each frame and compares its posted count with the
 * last one seen; a difference puts the newest notification on the panel and starts the clock. The
 * panel's position is then computed purely from the time since that start, with no tween or
 * routine. A negative shownAt_ means that nothing is showing.
 */
#include "game/ui/popups/NotificationToast.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/services/LocalNotificationService.h"
#include "game/services/NotificationService.h"

namespace Tavrin {
namespace {
// Also the panel's hidden offset: anchored and pivoted at the top, it sits just above the edge
// when raised by its own height.
constexpr float kHeight = 220.f;
constexpr float kTopMargin = 40.f;
}  // namespace

NotificationToast& NotificationToast::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // The component lives on its own object and not on the panel, which is inactive between
    // toasts; on the panel, Update would stop running and no toast could appear.
    engine::GameObject& root = scene.CreateObject("NotificationToast");
    NotificationToast& toast = root.AddComponent<NotificationToast>();
    engine::Image& panel = Widgets::CreateImage(scene, "ToastPanel", canvas,
                                                {.rect = {.size = {960.f, kHeight},
                                                          .position = {0.f, kHeight},
                                                          .anchorMin = {0.5f, 1.f},
                                                          .anchorMax = {0.5f, 1.f},
                                                          .pivot = {0.5f, 1.f}},
                                                 .sprite = "panel",
                                                 .color = {1.f, 0.97f, 0.9f, 1.f},
                                                 .type = engine::ImageType::Sliced,
                                                 .raycastTarget = false});
    Widgets::CreateImage(scene, "ToastIcon", &panel.transform(),
                         {.rect = {.size = {130.f, 130.f},
                                   .position = {100.f, 0.f},
                                   .anchorMin = {0.f, 0.5f},
                                   .anchorMax = {0.f, 0.5f}},
                          .sprite = "calendar",
                          .raycastTarget = false});
    toast.titleTxt = &Widgets::CreateText(scene, "ToastTitleTxt", &panel.transform(),
                                          {.rect = {.size = {740.f, 80.f}, .position = {80.f, 40.f}},
                                           .fontSize = 46.f,
                                           .color = {0.25f, 0.18f, 0.1f, 1.f},
                                           .alignment = engine::TextAlign::MiddleLeft});
    toast.messageTxt = &Widgets::CreateText(scene, "ToastMessageTxt", &panel.transform(),
                                            {.rect = {.size = {740.f, 80.f}, .position = {80.f, -40.f}},
                                             .fontSize = 40.f,
                                             .color = {0.35f, 0.3f, 0.25f, 1.f},
                                             .alignment = engine::TextAlign::MiddleLeft});
    toast.panel = panel.rectTransform();
    panel.gameObject().SetActive(false);
    return toast;
}

void NotificationToast::Update() {
    // Null when another kind of service is in use; then no new toast starts, but the rest of
    // Update still runs.
    const auto* service = dynamic_cast<const LocalNotificationService*>(&NotificationService::Current());
    const float now = engine::Time::time;
    // Several posts between two frames give one toast, with the text of the last. A post during a
    // toast replaces its text and starts the slide again from the top.
    if (service && service->postedCount() != seenCount_) {
        seenCount_ = service->postedCount();
        shownAt_ = now;
        titleTxt->SetText(service->lastPosted().title);
        messageTxt->SetText(service->lastPosted().text);
        // The panel may still hold the place of an earlier toast, but the last line of this same
        // call moves it before the frame ends.
        panel->gameObject().SetActive(true);
    }
    if (shownAt_ < 0.f) return;
    const float age = now - shownAt_;
    // Leaving here also keeps the slide-out share below from going negative.
    if (age >= kShownSeconds) {
        shownAt_ = -1.f;
        panel->gameObject().SetActive(false);
        return;
    }
    // Slides down from above the top edge, waits, slides back up.
    const float in = std::min(1.f, age / kSlideSeconds);
    const float out = std::min(1.f, (kShownSeconds - age) / kSlideSeconds);
    // The smaller share wins: at age 0.15 in is 0.5 and out is 1, at 3.85 the reverse, so both
    // give 0.5.
    const float shown = std::min(in, out);
    // A share of 0 gives y = 220, 0.5 gives 220 - 130 = 90, and 1 gives 220 - 260 = -40, which is
    // the margin below the top edge.
    panel->SetAnchoredPosition({0.f, kHeight - shown * (kHeight + kTopMargin)});
}

}  // namespace Tavrin
