/*
 * Compares the player's level with the one seen in the previous late frame and, when it rose
 * during a match, shows a strip that animates by elapsed time. Outside a match it only keeps the
 * remembered level in step and hides the strip.
 */
#include "game/ui/hud/LevelUpBanner.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Config.h"
#include "game/frame/Texts.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/kit/LocalText.h"

namespace Tavrin {

// The component sits on a root that stays active, and only the strip beneath it is hidden.
// LateUpdate must keep running while nothing is shown, or it would miss the next level.
LevelUpBanner& LevelUpBanner::Build(engine::Scene& scene, engine::Transform* parent) {
    using engine::Widgets;
    engine::RectTransform& root = Widgets::CreateRect(scene, "LevelUp", parent, engine::RectDef::Stretch());
    LevelUpBanner& banner = root.gameObject().AddComponent<LevelUpBanner>();
    engine::Image& strip = Widgets::CreateImage(scene, "LevelUpBanner", &root.transform(),
                                                {.rect = {.size = {900.f, 130.f},
                                                          .position = {0.f, -620.f},
                                                          .anchorMin = {0.5f, 1.f},
                                                          .anchorMax = {0.5f, 1.f}},
                                                 .color = {0.05f, 0.35f, 0.12f, 0.85f},
                                                 .raycastTarget = false});
    strip.gameObject().AddComponent<engine::CanvasGroup>();
    banner.levelTxt = &Widgets::CreateText(scene, "LevelUpTxt", &strip.transform(),
                                           {.rect = engine::RectDef::Stretch(),
                                            .fontSize = 70.f,
                                            .color = {1.f, 0.92f, 0.2f, 1.f},
                                            .wrap = false,
                                            .outline = kArenaTextOutline});
    banner.shown = &strip.gameObject();
    strip.gameObject().SetActive(false);
    return banner;
}

bool LevelUpBanner::isShown() const {
    return shown && shown->activeSelf();
}

void LevelUpBanner::Show(int level) {
    if (!shown || !levelTxt) return;
    // A further level during the banner restarts its time, so the pop and the fade play again with
    // the new text.
    elapsed_ = 0.f;
    const Gamification* g = Gamification::Instance;
    // The level is captured by value, so the function does not depend on this call's parameter.
    LocalText::Show(*levelTxt, [g, level] {
        return Texts::Format(kTextId, {{"name", g->GetCharacterName(level)}, {"n", std::to_string(level)}});
    });
    shown->SetActive(true);
}

void LevelUpBanner::LateUpdate() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    // A match starts at the start level: only the levels it reaches from there are news.
    const int level = g->playerLevel;
    if (!Config::isMatchActive()) {
        lastLevel_ = level;
        if (isShown()) shown->SetActive(false);
        return;
    }
    // A remembered level of 0 means none has been seen yet, so the first reading is not announced.
    // A jump from 3 to 5 within one frame gives a single banner, for 5.
    if (level > lastLevel_ && lastLevel_ > 0) Show(level);
    lastLevel_ = level;
    if (!isShown()) return;
    elapsed_ += engine::Time::deltaTime;
    if (elapsed_ >= kSeconds) {
        shown->SetActive(false);
        return;
    }
    // In with a pop, out with a fade over the last third.
    const float grow = std::min(1.f, elapsed_ / 0.15f);
    shown->transform().SetLocalScale(glm::vec3(0.7f + 0.3f * grow, 0.7f + 0.3f * grow, 1.f));
    // The clamp holds alpha at 1 until two thirds of kSeconds, about 1.07 of 1.6 seconds. At 1.33
    // seconds it is about 0.5.
    if (auto* group = shown->GetComponent<engine::CanvasGroup>())
        group->alpha = std::clamp(3.f * (1.f - elapsed_ / kSeconds), 0.f, 1.f);
}

}  // namespace Tavrin
