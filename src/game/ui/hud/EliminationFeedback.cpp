/*
 * Shakes the camera and flashes the screen when the user eliminates a rival or is eliminated. The
 * announcement handler only sets the time left, strength and colour; LateUpdate then spends that
 * time, offsetting the camera and fading the flash. One more pass after the time runs out removes
 * the last offset.
 */
#include "game/ui/hud/EliminationFeedback.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/arena/Player.h"
#include "game/frame/EventManager.h"

namespace Tavrin {

void EliminationFeedback::Awake() {
    EventManager::announceEvent->AddListener(
        this, [this](const std::string& eliminator, const std::string&, bool isPlayer, EliminationType) {
            AnnounceHandler(eliminator, isPlayer);
        });
}

void EliminationFeedback::OnDestroy() {
    EventManager::announceEvent->RemoveListener(this);
}

void EliminationFeedback::AnnounceHandler(const std::string& eliminator, bool isPlayer) {
    const bool won = !isPlayer && eliminator == Player::kNickname;
    // Rivals eliminating each other cause no feedback.
    if (!won && !isPlayer) return;
    // A new event restarts the effect at full length even if one is still running.
    remaining_ = kSeconds;
    strength_ = won ? 1.0f : 1.6f;
    color_ = won ? kWinFlash : kLossFlash;
    if (flash) flash->gameObject().SetActive(true);
}

glm::vec3 EliminationFeedback::NudgeAt(float seconds, float strength) const {
    if (seconds <= 0.0f || seconds >= kSeconds) return glm::vec3(0.0f);
    // The fade is squared below, so halfway through only a quarter of the strength is left.
    const float fade = 1.0f - seconds / kSeconds;
    // Back along the view and from side to side, dying away.
    return glm::vec3(0.3f * std::sin(seconds * 70.0f), 0.45f, -0.35f) * (strength * fade * fade);
}

void EliminationFeedback::LateUpdate() {
    if (!camera)
        if (engine::Camera* main = engine::Camera::main()) camera = &main->transform();
    if (camera) {
        // The camera follower places the camera afresh each frame; when it has not, take the last nudge off.
        glm::vec3 base = camera->localPosition();
        // Unless the old nudge is taken off a camera nobody has moved, the offsets would add up
        // frame after frame.
        if (base == leftAt_) base -= applied_;
        applied_ = remaining_ > 0.0f ? NudgeAt(kSeconds - remaining_, strength_) : glm::vec3(0.0f);
        camera->SetLocalPosition(base + applied_);
        // The position is read back as the transform reports it, since the test above needs an
        // exact match.
        leftAt_ = camera->localPosition();
    }
    if (remaining_ <= 0.0f) return;
    remaining_ -= engine::Time::deltaTime;
    if (flash) {
        const float k = remaining_ > 0.0f ? remaining_ / kSeconds : 0.0f;
        flash->color = glm::vec4(glm::vec3(color_), color_.a * k);
        if (remaining_ <= 0.0f) flash->gameObject().SetActive(false);
    }
}

}  // namespace Tavrin
