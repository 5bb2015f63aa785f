/*
 * Advances one controller state in normalised time and writes the resulting pose to the mesh
 * renderers under the object. Play picks the state and its start, Advance moves time on and raises
 * the events passed over, and Apply hands on the pose. Listeners run in the middle of a step and
 * may call Play or Stop, so playCount_ and state_ are checked after each event.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

bool Animator::Play(std::string_view name, float normalizedTime) {
    const AnimatorState* next = controller ? controller->Find(name) : nullptr;
    if (!next) return false;
    state_ = next;
    // A negative start becomes 0. A start of 1.5 stays 1.5 in a looping state, which counts as one
    // finished loop, and becomes 1 in a one-shot state.
    normalized_ = std::max(0.0f, normalizedTime);
    if (!state_->loop && normalized_ > 1.0) normalized_ = 1.0;
    // Lets the next Advance include an event lying exactly at the start time, which the half-open
    // range of later steps would miss.
    fresh_ = true;
    ++playCount_;
    if (renderers_.empty()) gameObject().GetComponentsInChildren<MeshRenderer>(renderers_, true);
    Apply();
    return true;
}

void Animator::Stop() {
    state_ = nullptr;
    normalized_ = 0.0;
    fresh_ = false;
    Apply();
}

void Animator::Advance(float dt) {
    if (!state_) return;
    const double from = normalized_;
    // In a state 2 seconds long, dt 0.5 at speed 1 adds 0.25. The lower bound on the length keeps
    // a zero length from dividing by zero.
    double to = from + static_cast<double>(dt * speed) / std::max(1e-4f, state_->length);
    // A one-shot state ends exactly on 1, so an event at 1 fires on the step that arrives there.
    // Later steps run from 1 to 1 and, with includeFrom false, don't fire it again.
    if (!state_->loop && to > 1.0) to = 1.0;
    normalized_ = to;
    const bool includeFrom = fresh_;
    fresh_ = false;
    // Remembered so that a Play made by a listener shows up as a changed count, even when it
    // restarts the same state.
    const unsigned playing = playCount_;
    EventTrack::Crossed(state_->events, from, to, state_->loop, includeFrom,
                        [&](const AnimationEventKey& key) {
                            Raise(key.name);
                            return playCount_ == playing &&
                                   state_ != nullptr;  // a listener that plays another state ends this step
                        });
    // After a Play from a listener the new state's pose has already been applied.
    if (playCount_ == playing) Apply();
}

void Animator::Raise(const std::string& name) {
    if (listener_) {
        listener_->AnimationEvent(name);
        return;
    }
    // Listeners on the animated object; without any, the nearest one above it (the model's character).
    bool delivered = false;
    // A disabled or inactive listener doesn't count as delivery, so the event can still go on to
    // the ancestors.
    for (const auto& c : gameObject().components())
        if (auto* l = dynamic_cast<AnimationEventListener*>(c.get()); l && c->isActiveAndEnabled()) {
            l->AnimationEvent(name);
            delivered = true;
        }
    if (delivered) return;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* l = t->gameObject().GetComponent<AnimationEventListener>()) {
            l->AnimationEvent(name);
            return;
        }
}

void Animator::Apply() {
    glm::vec4 value(0.0f);
    if (state_) {
        // Looping time keeps only its fraction, so 2.25 shows the pose at 0.25. Without a state
        // all four components stay 0, which is the rest pose.
        const double n = state_->loop ? normalized_ - std::floor(normalized_) : std::min(normalized_, 1.0);
        value = {static_cast<float>(state_->motion), static_cast<float>(n), 1.0f, 0.0f};
    }
    for (MeshRenderer* r : renderers_) r->animation = value;
}

void Animator::OnEnable() {
    // Collected afresh on each enable, because Play gathers renderers only while the list is
    // empty.
    renderers_.clear();
    gameObject().GetComponentsInChildren<MeshRenderer>(renderers_, true);
    Apply();
}

void Animator::Update() {
    Advance(Time::deltaTime);
}

}  // namespace engine
