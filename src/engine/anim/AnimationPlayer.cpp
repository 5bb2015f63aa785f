/*
 * Runs one clip at a time over normalised time and writes the sampled scale and alpha to the
 * target. Play picks the clip and shows its first pose at once; Update then moves time on, writes
 * the new pose and raises the events passed over. playCount_ lets a step notice that a listener
 * has started a clip in the meantime.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTarget.h"
#include "engine/anim/AnimationEventListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

const AnimationClip* AnimationPlayer::FindClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool AnimationPlayer::Play(std::string_view name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) return false;
    // Points into clips, so that list must not change while a clip is current.
    clip_ = clip;
    normalized_ = 0.0;
    playing_ = true;
    fresh_ = true;
    ++playCount_;
    Apply();
    return true;
}

void AnimationPlayer::Stop() {
    normalized_ = 0.0;
    playing_ = false;
    fresh_ = false;
    if (clip_) Apply();
}

void AnimationPlayer::Advance(float dt) {
    if (!playing_ || !clip_) return;
    const double from = normalized_;
    // With a duration of 0.5 a dt of 0.1 moves time on by 0.2; the lower limit keeps a zero
    // duration from dividing by zero.
    double to = from + static_cast<double>(dt) / std::max(1e-4f, clip_->duration);
    const bool finished = !clip_->loop && to >= 1.0;
    if (finished) to = 1.0;
    normalized_ = to;
    // Cleared before the events go out, so a Play made by a listener is not undone here.
    if (finished) playing_ = false;
    Apply();
    const bool includeFrom = fresh_;
    fresh_ = false;
    const unsigned playing = playCount_;
    EventTrack::Crossed(clip_->events, from, to, clip_->loop, includeFrom, [&](const AnimationEventKey& key) {
        Raise(key.name);
        return playCount_ == playing;
    });
}

void AnimationPlayer::Apply() {
    const float t = clip_->loop ? static_cast<float>(normalized_ - std::floor(normalized_))
                                : static_cast<float>(std::min(normalized_, 1.0));
    if (!clip_->scale.empty()) {
        scale_ = AnimationClip::Sample(clip_->scale, t);
        if (target) target->SetAnimatedScale(scale_);
    }
    if (!clip_->alpha.empty()) {
        alpha_ = AnimationClip::Sample(clip_->alpha, t);
        if (target) target->SetAnimatedAlpha(alpha_);
    }
}

void AnimationPlayer::Raise(const std::string& name) {
    if (listener_) {
        listener_->AnimationEvent(name);
        return;
    }
    for (const auto& c : gameObject().components())
        if (auto* l = dynamic_cast<AnimationEventListener*>(c.get()); l && c->isActiveAndEnabled())
            l->AnimationEvent(name);
}

void AnimationPlayer::Update() {
    Advance(Time::deltaTime);
}

}  // namespace engine
