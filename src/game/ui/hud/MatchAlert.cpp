/*
 * Builds a banner whose content object starts switched off, and runs each message through a timed
 * routine. AlertHandler starts that routine, which hides the content, waits out the gap, colours
 * the strips from the matching theme, sets the text, and hides the content again once the duration
 * is over. The component sits on the root and not on the content, so hiding the banner leaves the
 * component's own object active.
 */
#include "game/ui/hud/MatchAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/kit/LocalText.h"

namespace Tavrin {

MatchAlert& MatchAlert::Build(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "MatchAlert", parent, {.size = {1080.f, 200.f}, .position = {0.f, 250.f}});
    MatchAlert& alert = root.gameObject().AddComponent<MatchAlert>();
    engine::RectTransform& content =
        Widgets::CreateRect(scene, "Content", &root.transform(), engine::RectDef::Stretch());
    alert.content = &content.gameObject();
    const auto image = [&](const char* name, engine::RectDef rect) {
        return &Widgets::CreateImage(scene, name, &content.transform(),
                                     {.rect = rect, .raycastTarget = false});
    };
    alert.glows.push_back(image("Glow", {.size = {1080.f, 200.f}}));
    alert.backgrounds.push_back(image("Background", {.size = {1080.f, 150.f}}));
    alert.lines.push_back(image("LineTop", {.size = {1080.f, 8.f}, .position = {0.f, 75.f}}));
    // The lines centre on the background's edges, 75 being half of its height of 150.
    alert.lines.push_back(image("LineBottom", {.size = {1080.f, 8.f}, .position = {0.f, -75.f}}));
    alert.labelTxt = &Widgets::CreateText(
        scene, "LabelTxt", &content.transform(),
        {.rect = {.size = {1000.f, 140.f}}, .fontSize = 80.f, .wrap = false, .outline = kArenaTextOutline});
    alert.themes = {
        {MatchAlertColor::Red, {0.55f, 0.05f, 0.08f, 1.f}, {1.f, 0.35f, 0.3f, 1.f}},
        {MatchAlertColor::Green, {0.05f, 0.4f, 0.12f, 1.f}, {0.45f, 1.f, 0.45f, 1.f}},
        {MatchAlertColor::Blue, {0.05f, 0.15f, 0.5f, 1.f}, {0.4f, 0.75f, 1.f, 1.f}},
    };
    content.gameObject().SetActive(false);
    return alert;
}

bool MatchAlert::isShown() const {
    return content && content->activeSelf();
}

void MatchAlert::AlertHandler(const std::string& message, MatchAlertColor color, float duration) {
    // An exact 0 selects the default; other values go through as given.
    StartRoutine(ShowAlert(message, color, duration == 0.f ? defaultDuration : duration));
}

// The message is taken by value because the routine goes on after AlertHandler has returned, when
// the caller's string may be gone.
engine::Routine MatchAlert::ShowAlert(std::string message, MatchAlertColor color, float duration) {
    if (content) content->SetActive(false);
    co_await engine::Wait(kGapSeconds);
    // A colour without a theme shows fully transparent.
    MatchAlertColorTheme theme;
    // The first theme with the colour wins, so a second entry for the same colour would have no
    // effect.
    for (const MatchAlertColorTheme& t : themes) {
        if (t.color == color) {
            theme = t;
            break;
        }
    }
    for (engine::Image* image : lines) image->color = theme.frontColor;
    for (engine::Image* image : glows) image->color = theme.backColor;
    // The backgrounds take the theme's colour at a fixed half opacity, whatever alpha the theme
    // holds.
    for (engine::Image* image : backgrounds)
        image->color = {theme.backColor.r, theme.backColor.g, theme.backColor.b, 0.5f};
    if (labelTxt) LocalText::Show(*labelTxt, message);
    if (content) content->SetActive(true);
    co_await engine::Wait(duration);
    if (content) content->SetActive(false);
}

}  // namespace Tavrin
