/*
 * Builds the warning hidden and drives it each frame from the player's edgeWarning flag. All that
 * is visible hangs under a child object, so the view's own object can stay active and LateUpdate
 * can bring the warning back. While it is up, LateUpdate pulses the border strips, raises the
 * bottom ones above the ad banner and uses UIController's projection to place and turn the arrow.
 */
#include "game/ui/hud/EdgeWarningView.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Player.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/popups/AdOverlay.h"

namespace Tavrin {

namespace {

// Only red, green and blue are used; a strip's opacity comes from its band.
constexpr glm::vec4 kDanger{1.f, 0.12f, 0.08f, 1.f};

}  // namespace

EdgeWarningView& EdgeWarningView::Build(engine::Scene& scene, engine::Transform* parent,
                                        const UIController& ui) {
    using engine::Widgets;
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "EdgeWarning", parent, engine::RectDef::Stretch());
    EdgeWarningView& view = root.gameObject().AddComponent<EdgeWarningView>();
    view.ui = ui;
    engine::RectTransform& shown =
        Widgets::CreateRect(scene, "EdgeWarningShown", &root.transform(), engine::RectDef::Stretch());
    view.shown = shown.gameObject();
    // The index runs on across the bands: 0 to 3 are the first band's top, bottom, left and right,
    // 4 to 7 the second's. LateUpdate finds band and side from it, so the order here must not
    // change alone.
    size_t i = 0;
    // Both bands start at the screen's edge, so the outer 18 pixels are covered twice and the next
    // 16 only by the fainter strip, which makes the glow fall off inwards.
    for (const glm::vec2 band : kBands) {
        // Top, bottom, left, right: strips along the screen's edges that stack into a soft glow.
        const engine::RectDef sides[4] = {
            {.size = {0.f, band.x}, .anchorMin = {0.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {0.5f, 1.f}},
            {.size = {0.f, band.x}, .anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {0.5f, 0.f}},
            {.size = {band.x, 0.f}, .anchorMin = {0.f, 0.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 0.5f}},
            {.size = {band.x, 0.f}, .anchorMin = {1.f, 0.f}, .anchorMax = {1.f, 1.f}, .pivot = {1.f, 0.5f}},
        };
        for (const engine::RectDef& side : sides)
            view.borders[i++] = Widgets::CreateImage(
                scene, "EdgeGlow", &shown.transform(),
                {.rect = side, .color = {kDanger.r, kDanger.g, kDanger.b, band.y}, .raycastTarget = false});
    }
    engine::Image& banner = Widgets::CreateImage(scene, "EdgeWarningBanner", &shown.transform(),
                                                 {.rect = {.size = {820.f, 120.f},
                                                           .position = {0.f, -1250.f},
                                                           .anchorMin = {0.5f, 1.f},
                                                           .anchorMax = {0.5f, 1.f}},
                                                  .color = {0.55f, 0.03f, 0.03f, 0.85f},
                                                  .raycastTarget = false});
    Widgets::CreateText(scene, "EdgeWarningTxt", &banner.transform(),
                        {.rect = engine::RectDef::Stretch(),
                         .textId = "alert.edgeWarning",
                         .fontSize = 58.f,
                         .wrap = false,
                         .outline = kArenaTextOutline});
    view.arrow = Widgets::CreateImage(scene, "EdgeArrow", &shown.transform(),
                                      {.rect = {.size = {150.f, 150.f}},
                                       .sprite = "arrow",
                                       .color = {1.f, 0.85f, 0.2f, 1.f},
                                       .raycastTarget = false})
                     .rectTransform();
    shown.gameObject().SetActive(false);
    return view;
}

bool EdgeWarningView::isShown() const {
    return shown && shown->activeSelf();
}

void EdgeWarningView::LateUpdate() {
    // The lookup is repeated each frame until the character manager has a player to give.
    if (!player && CharacterManager::Instance) player = CharacterManager::Instance->player;
    const bool up = player && player->edgeWarning;
    if (shown && shown->activeSelf() != up) shown->SetActive(up);
    if (!up) return;
    const float t = engine::Time::time;
    // The factor 6.2831853 is a full turn in radians, so the pulse swings between 0.5 and 1 at
    // kPulseHz, 2.5 times a second.
    const float pulse = 0.75f + 0.25f * std::sin(6.2831853f * kPulseHz * t);
    // The bottom strips glow along the banner's top edge while it covers the bottom of the arena.
    const float cover = AdOverlay::BannerCover();
    for (size_t i = 0; i < borders.size(); ++i) {
        if (!borders[i]) continue;
        // At the peak the first band reaches 0.7 * 1.4 = 0.98 and at the lowest 0.49; the second
        // runs from 0.49 down to 0.245. The opacity thus stays below 1.
        borders[i]->color.a = kBands[i / 4].y * pulse * 1.4f;
        // Strips 1 and 5 are the bottom ones. They are placed every frame, so they drop back to
        // the screen's edge once the cover is 0.
        if (i % 4 == 1) borders[i]->rectTransform()->SetAnchoredPosition({0.f, cover});
    }
    if (!arrow || !ui) return;
    // The way home as the camera shows it: from the character towards a point a little nearer the centre.
    const glm::vec3 at = player->transform().position();
    // Height is dropped because the way home runs along the ground, and the arena's centre is
    // taken as the world origin.
    const glm::vec3 flat(at.x, 0.f, at.z);
    const float length = glm::length(flat);
    // From (6, 1, 8) the length is 10 and home is (-0.6, 0, -0.8). At the centre itself there is
    // no direction, so +z stands in and the division by zero is avoided.
    const glm::vec3 home = length > 1e-3f ? -flat / length : glm::vec3(0.f, 0.f, 1.f);
    const glm::vec2 from = ui->Convert3DPosition(at);
    // Projecting two points and subtracting gives the direction as seen on the canvas, whichever
    // way the camera is turned.
    const glm::vec2 step = ui->Convert3DPosition(at + home * 3.f) - from;
    // If both points fall on nearly the same spot, the last direction is kept; normalizing a zero
    // step would break the unit length that arrowDirection() promises.
    if (glm::dot(step, step) > 1e-6f) arrowDirection_ = glm::normalize(step);
    // The bob follows the same sine as the glow and moves the arrow between 175 and 225 pixels
    // from the character.
    const float bob = 25.f * std::sin(6.2831853f * kPulseHz * t);
    arrow->SetAnchoredPosition(from + arrowDirection_ * (kArrowReach + bob));
    // The angle is measured from the canvas's +x axis, so the sprite has to point right when
    // unrotated; a direction of (0, 1) turns it by 90 degrees.
    arrow->transform().SetEulerAngles(
        {0.f, 0.f, glm::degrees(std::atan2(arrowDirection_.y, arrowDirection_.x))});
}

}  // namespace Tavrin
