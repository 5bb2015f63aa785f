/*
 * Runs the arena's ring, which shrinks from the starting radius to a minimum over the match. Game
 * events reset the ring, stamp the start of the shrink and show or hide it; LateUpdate then works
 * out the radius from the time elapsed since that stamp. Every radius it sets is also passed to
 * Gamification, so the rules and the picture use the same value.
 */
#include "game/arena/BattleRoyale.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/frame/Config.h"
#include "game/state/Gamification.h"

namespace Tavrin {

float BattleRoyale::startRadius() const {
    return Gamification::Instance->radius();
}

bool BattleRoyale::shrinking() const {
    // A start time of 0 means no shrink is under way.
    return shrinkStartTime > 0.f && Config::isMatchActive();
}

int BattleRoyale::SegmentsFor(float radius) {
    // Three segments per unit of radius, within limits: radius 30 gives 90, radius 10 gives 60
    // instead of 30, and radius 70 gives 180 instead of 210.
    const int n = static_cast<int>(std::nearbyint(3.f * radius));
    return std::clamp(n, 60, 180);
}

void BattleRoyale::Start() {
    EventManager::gameEvent->AddListener(this, [this](GameEventType e) { GameEventHandler(e); });
    ResetRing();
}

void BattleRoyale::ResetRing() {
    const float R = startRadius();
    const float width = 2.f * GroundRadius(R);
    groundWidth_ = width;
    if (ground) ground->SetLocalScale(glm::vec3(width, 1.f, width));
    if (shape) shape->SetLocalScale(glm::vec3(0.1f * width, 1.f, 0.1f * width));
    outline.clear();
    SetRadius(R);
    Gamification::Instance->SetArenaRadius(R);
    gameObject().SetActive(true);
}

void BattleRoyale::SetGround(engine::Transform* value) {
    ground = value;
    // A ground attached after ResetRing still gets its size from the remembered width.
    if (ground && groundWidth_ > 0.f) ground->SetLocalScale(glm::vec3(groundWidth_, 1.f, groundWidth_));
}

void BattleRoyale::SetRadius(float value) {
    radius_ = value;
    if (isVisible) backgroundCutoff = radius_ / GroundRadius(startRadius());
}

void BattleRoyale::SetVisible(bool value) {
    isVisible = value;
    if (lineRenderer) lineRenderer->SetActive(value);
    if (shape) shape->gameObject().SetActive(value);
}

void BattleRoyale::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::PrepareForMatch:
            ResetRing();
            break;
        case GameEventType::ShallStartMatch:
            shrinkStartTime = engine::Time::time;
            break;
        case GameEventType::ShowBattleRoyale:
            SetVisible(true);
            break;
        case GameEventType::HideBattleRoyale:
            SetVisible(false);
            break;
        default:
            break;
    }
}

void BattleRoyale::LateUpdate() {
    if (!shrinking()) return;
    Gamification& g = *Gamification::Instance;
    const float t = engine::Time::time - shrinkStartTime;
    const float D = g.matchDuration();
    const float R = startRadius();
    const float finish = g.gameSettings().areaMinRadius;
    // With R = 40, finish = 10 and D = 60, the radius at t = 20 is 40 - 20 / 60 * 30 = 30. A
    // duration of 0 or less goes straight to the final radius.
    const float r = D > 0.f ? R - t / D * (R - finish) : finish;
    // The last frame usually overshoots D, and the clamp holds it at finish. The min and max keep
    // the bounds in order, as std::clamp requires, even if finish is larger than R.
    SetRadius(std::clamp(r, std::min(finish, R), std::max(finish, R)));
    g.SetArenaRadius(radius_);
    if (t >= D) {
        EventManager::Instance->SendEvent(GameEventType::DidCompleteShrink);
        // Clearing the stamp ends the shrink, so later frames do not send the event again; the
        // ring stays at its final radius.
        shrinkStartTime = 0.f;
    }
    if (isVisible) RebuildOutline();
}

void BattleRoyale::RebuildOutline() {
    segments = SegmentsFor(radius_);
    // One extra point repeats the first and closes the loop. At 60 segments the points lie 6
    // degrees apart, half a unit outside the radius.
    outline.resize(static_cast<size_t>(segments) + 1);
    for (int i = 0; i < segments; ++i) {
        const float theta = glm::radians(static_cast<float>(i) / static_cast<float>(segments) * 360.f);
        outline[static_cast<size_t>(i)] = glm::vec3(engine::Math::Sin(theta) * (radius_ + 0.5f), 0.f,
                                                    engine::Math::Cos(theta) * (radius_ + 0.5f));
    }
    outline[static_cast<size_t>(segments)] = outline[0];
}

}  // namespace Tavrin
