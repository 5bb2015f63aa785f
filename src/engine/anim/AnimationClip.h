#pragma once

#include <string>
#include <vector>

#include "engine/anim/EventTrack.h"

namespace engine {

/// One value at a normalised time of a clip.
struct AnimationKey {
    float time = 0.0f;
    float value = 0.0f;
};

/// A named interface animation: a uniform scale and an alpha over time, with events. A clip without keys for
/// a value leaves that value alone.
struct AnimationClip {
    std::string name;
    float duration = 0.5f;
    bool loop = false;
    std::vector<AnimationKey> scale;
    std::vector<AnimationKey> alpha;
    std::vector<AnimationEventKey> events;

    /// The keys' value at normalised time t (eased between keys; held before the first and after the last).
    static float Sample(const std::vector<AnimationKey>& keys, float t);

    /// Grows by `amount` and back, over and over.
    static AnimationClip Pulse(std::string name, float duration = 0.8f, float amount = 0.08f);
    /// Pops in from nothing past full size and settles.
    static AnimationClip Bounce(std::string name, float duration = 0.45f);
    /// Alpha 0 to 1, then the event endEvent (its name is the caller's).
    static AnimationClip FadeIn(std::string name, float duration, std::string endEvent);
    /// Alpha 1 to 0, then the event endEvent.
    static AnimationClip FadeOut(std::string name, float duration, std::string endEvent);
};

}  // namespace engine
