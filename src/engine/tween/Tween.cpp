/*
 * Holds the settings and state of one tween and moves its value in and out of the target
 * transform. The setters record what was asked and return the tween for chaining. The Tweener does
 * the timing: it calls ReadTarget when a tween without a set start begins, Apply with each new
 * value and Reset when a slot changes hands. All kinds share one vec3, of which the single-axis
 * kinds use just x.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Tween& Tween::SetName(std::string_view name) {
    name_.assign(name);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.f ? seconds : 0.f;
    return *this;
}

Tween& Tween::SetDuration(float seconds) {
    duration_ = seconds > 0.f ? seconds : 0.f;
    // A positive speed would replace this duration when the tween starts, so it is cleared: a
    // later SetDuration overrides an earlier SetSpeed.
    speed_ = 0.f;
    return *this;
}

// Has an effect only before the tween starts, because the duration is worked out from the speed
// once, at that moment.
Tween& Tween::SetSpeed(float unitsPerSecond) {
    speed_ = unitsPerSecond > 0.f ? unitsPerSecond : 0.f;
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName) {
    EaseFunction f = Easing::Find(easeName);
    if (!f) Log::Warning("unknown easing \"", easeName, "\", using linear");
    ease_ = f ? f : Easing::Linear;
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    ease_ = ease ? ease : Easing::Linear;
    return *this;
}

Tween& Tween::SetPingPong(int cycles) {
    loop_ = TweenLoop::PingPong;
    // Counts the legs after the first one: 2 cycles are 4 legs, so 3 are left.
    loopsLeft_ = cycles < 0 ? -1 : 2 * cycles - 1;
    // For 0 cycles the sum above gives -1, which means endless, so looping is turned off and the
    // tween runs a single leg.
    if (cycles == 0) loop_ = TweenLoop::None, loopsLeft_ = 0;
    return *this;
}

Tween& Tween::SetRepeat(int runs) {
    loop_ = TweenLoop::Restart;
    // 3 runs leave 2 after the first. 0 runs would come out as the endless -1 and are handled on
    // the next line.
    loopsLeft_ = runs < 0 ? -1 : runs - 1;
    if (runs == 0) loop_ = TweenLoop::None, loopsLeft_ = 0;
    return *this;
}

Tween& Tween::SetFrom(glm::vec3 from) {
    from_ = from;
    hasFrom_ = true;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}
Tween& Tween::OnStep(std::function<void()> callback) {
    onStep_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void(float)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdateVec2(std::function<void(glm::vec2)> callback) {
    onUpdateVec2_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdateVec3(std::function<void(glm::vec3)> callback) {
    onUpdateVec3_ = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

// Leaves id_ alone, because Release still reads the slot from it after the reset. Clearing the
// callbacks also lets go of whatever they captured.
void Tween::Reset() {
    active_ = started_ = hasFrom_ = backwards_ = false;
    kind_ = TweenKind::Value;
    target_ = nullptr;
    owner_ = nullptr;
    name_.clear();  // keeps its capacity
    from_ = to_ = value_ = glm::vec3(0.f);
    delay_ = duration_ = speed_ = elapsed_ = 0.f;
    ease_ = Easing::Linear;
    loop_ = TweenLoop::None;
    loopsLeft_ = 0;
    onStart_ = nullptr;
    onStep_ = nullptr;
    onUpdate_ = nullptr;
    onUpdateVec2_ = nullptr;
    onUpdateVec3_ = nullptr;
    onComplete_ = nullptr;
}

glm::vec3 Tween::ReadTarget() const {
    switch (kind_) {
        case TweenKind::Move:
            return target_->position();
        case TweenKind::MoveLocal:
            return target_->localPosition();
        case TweenKind::MoveLocalX:
            // The axis goes into x with the rest zero, so the distance that SetSpeed relies on is
            // the plain difference along that axis.
            return glm::vec3(target_->localPosition().x, 0.f, 0.f);
        case TweenKind::MoveLocalY:
            return glm::vec3(target_->localPosition().y, 0.f, 0.f);
        case TweenKind::Scale:
            return target_->localScale();
        case TweenKind::Value:
            break;
    }
    return value_;
}

void Tween::Apply(glm::vec3 v) {
    value_ = v;
    switch (kind_) {
        case TweenKind::Move:
            target_->SetPosition(v);
            break;
        case TweenKind::MoveLocal:
            target_->SetLocalPosition(v);
            break;
        case TweenKind::MoveLocalX:
            target_->SetLocalPosition(glm::vec3(v.x, target_->localPosition().y, target_->localPosition().z));
            break;
        case TweenKind::MoveLocalY:
            // The tweened y travels in v.x. The other two axes are read afresh each time, so other
            // code may change them while the tween runs.
            target_->SetLocalPosition(glm::vec3(target_->localPosition().x, v.x, target_->localPosition().z));
            break;
        case TweenKind::Scale:
            target_->SetLocalScale(v);
            break;
        case TweenKind::Value:
            break;
    }
}

}  // namespace engine
