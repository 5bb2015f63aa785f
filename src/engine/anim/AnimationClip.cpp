/*
 * Samples keyed curves and builds stock interface clips from literal keys. Key times are fractions
 * of the duration, so a clip keeps its shape at any length.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Sample(const std::vector<AnimationKey>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    // Keys must be in ascending time, as the first one at or after t closes the span.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            float u = span > 0.0f ? (t - a.time) / span : 1.0f;
            // A FadeIn at t 0.25 gives 0.0625 * 2.5, about 0.156 instead of 0.25.
            u = u * u * (3.0f - 2.0f * u);  // smooth in and out between keys
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

AnimationClip AnimationClip::Pulse(std::string name, float duration, float amount) {
    // The first and last keys are equal, so the loop restarts without a jump.
    return {std::move(name), duration, true, {{0.0f, 1.0f}, {0.5f, 1.0f + amount}, {1.0f, 1.0f}}, {}, {}};
}

AnimationClip AnimationClip::Bounce(std::string name, float duration) {
    return {
        std::move(name), duration, false, {{0.0f, 0.0f}, {0.6f, 1.15f}, {0.8f, 0.95f}, {1.0f, 1.0f}}, {}, {}};
}

AnimationClip AnimationClip::FadeIn(std::string name, float duration, std::string endEvent) {
    return {
        std::move(name), duration, false, {}, {{0.0f, 0.0f}, {1.0f, 1.0f}}, {{1.0f, std::move(endEvent)}}};
}

AnimationClip AnimationClip::FadeOut(std::string name, float duration, std::string endEvent) {
    return {
        std::move(name), duration, false, {}, {{0.0f, 1.0f}, {1.0f, 0.0f}}, {{1.0f, std::move(endEvent)}}};
}

}  // namespace engine
