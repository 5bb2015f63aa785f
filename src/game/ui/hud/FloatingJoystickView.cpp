/*
 * Lays a transparent touch zone and two pictures on the canvas, then copies the stick's state onto
 * the pictures late in each frame. Game events switch the zone, the stick and the pictures
 * together, while drawn_ remembers what the pictures show so that they are toggled only on a
 * change.
 */
#include "game/ui/hud/FloatingJoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/EventManager.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/popups/AdOverlay.h"

namespace Tavrin {

namespace {

// Pointer positions are canvas pixels from the top left; the pictures hang from the canvas's top left.
engine::RectDef TopLeft(float size) {
    return {.size = {size, size}, .position = {0.f, 0.f}, .anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}};
}

// Anchored y grows upward from the canvas's top edge, so canvas pixel (200, 300) becomes the
// anchored position (200, -300).
void Place(engine::RectTransform& rect, glm::vec2 canvasPixel) {
    rect.SetAnchoredPosition({canvasPixel.x, -canvasPixel.y});
}

}  // namespace

FloatingJoystickView& FloatingJoystickView::Build(engine::Scene& scene, engine::Transform* canvas,
                                                  FloatingJoystick& stick) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // The zone has no alpha yet still receives the touches. The ring and the knob turn
    // raycastTarget off, so they never take a touch from it.
    engine::Image& zone = Widgets::CreateImage(
        scene, "ThumbZone", canvas, {.rect = engine::RectDef::Stretch(), .color = {0.f, 0.f, 0.f, 0.f}});
    stick.Attach(zone.gameObject().AddComponent<engine::PointerArea>());
    FloatingJoystickView& view = zone.gameObject().AddComponent<FloatingJoystickView>();
    view.joystick = &stick;
    view.thumbZone = &zone.gameObject();
    engine::Image& bg = Widgets::CreateImage(
        scene, "JoystickBackground", canvas,
        {.rect = TopLeft(2.f * stick.handleRange + 60.f), .sprite = "joystick_bg", .raycastTarget = false});
    engine::Image& knob =
        Widgets::CreateImage(scene, "JoystickHandle", canvas,
                             {.rect = TopLeft(150.f), .sprite = "joystick_knob", .raycastTarget = false});
    view.background = bg.rectTransform();
    view.handle = knob.rectTransform();
    // Must stay half of the ring's size above: a handleRange of 120 gives a ring 300 across and a
    // radius of 150. Changing handleRange after Build leaves both as they were.
    stick.drawnRadius = stick.handleRange + 30.f;
    bg.gameObject().SetActive(false);
    knob.gameObject().SetActive(false);
    return view;
}

void FloatingJoystickView::Start() {
    // The lambda holds this, so OnDestroy has to remove the listener under the same key.
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
}

void FloatingJoystickView::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
}

void FloatingJoystickView::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::ShallStartMatch:
            SetStickShown(true);
            break;
        case GameEventType::PlayerDidGetEliminated:
        case GameEventType::PlayerDidWin:
        case GameEventType::DeathMatchOver:
            SetStickShown(false);
            break;
        default:
            break;
    }
}

void FloatingJoystickView::SetStickShown(bool shown) {
    // Hiding the zone lets go of a held thumb, which releases the stick.
    if (thumbZone) thumbZone->SetActive(shown);
    if (joystick) joystick->gameObject().SetActive(shown);
    // The view sits on the zone and stops with it: the pictures go now.
    if (!shown && drawn_) {
        // Clearing drawn_ along with the pictures makes the next LateUpdate that finds a held
        // stick see a change and show them again.
        drawn_ = false;
        background->gameObject().SetActive(false);
        handle->gameObject().SetActive(false);
    }
}

void FloatingJoystickView::KeepClearOfBanner() {
    // Touches on the banner are the banner's, and the stick is drawn above it.
    const float cover = AdOverlay::BannerCover();
    if (engine::Canvas* canvas = engine::Canvas::main()) joystick->bottomLimit = canvas->size().y - cover;
    // zoneCover_ starts at 0, which matches the fully stretched zone, so the zone is resized only
    // when the banner's height changes. The stick's limit above is refreshed regardless, because
    // the canvas height enters into it too.
    if (cover == zoneCover_ || !thumbZone) return;
    zoneCover_ = cover;
    if (auto* zone = thumbZone->GetComponent<engine::RectTransform>()) {
        // The zone is stretched, so its size delta is relative to the canvas. With a cover of 150
        // it becomes 150 shorter and its middle rises by 75, which lifts the bottom edge and
        // leaves the top edge in place.
        zone->SetSizeDelta({0.f, -cover});
        zone->SetAnchoredPosition({0.f, cover * 0.5f});
    }
}

void FloatingJoystickView::LateUpdate() {
    if (joystick) KeepClearOfBanner();
    const bool draw = joystick && joystick->isVisible() && joystick->gameObject().activeInHierarchy();
    if (draw != drawn_) {
        drawn_ = draw;
        background->gameObject().SetActive(draw);
        handle->gameObject().SetActive(draw);
    }
    if (!draw) return;
    Place(*background, joystick->backgroundPosition());
    Place(*handle, joystick->handlePosition());
}

}  // namespace Tavrin
