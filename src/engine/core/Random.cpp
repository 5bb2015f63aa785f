/*
 * Draws all random values from one shared state, so the number and order of calls decide every
 * later result.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
// Advances x through the reference, so the four calls in Seed fill the state with different words.
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

void Random::Reset() {
    for (int i = 0; i < 4; ++i) state[i] = kStart[i];
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(state[1] * 5, 7) * 9;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can exceed an int. Range(-2, 3) has span 5,
    // so a draw of 7 gives -2 + 2 = 0.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % span));
}

float Random::Value() {
    // Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.f, 6.2831853f);
    // The square root spreads points evenly over the area: a quarter of them fall within radius
    // 0.5.
    const float radius = std::sqrt(Value());
    return {radius * Math::Cos(angle), radius * Math::Sin(angle)};
}

glm::vec3 Random::OnUnitSphere() {
    const float z = Range(-1.f, 1.f);
    const float angle = Range(0.f, 6.2831853f);
    const float r = std::sqrt(1.f - z * z);
    return {r * Math::Cos(angle), r * Math::Sin(angle), z};
}

}  // namespace engine
