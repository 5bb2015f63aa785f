#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The one seedable generator of the game (xoshiro128**): the same seed gives the same sequence on every
/// platform.
class Random {
  public:
    static void Seed(uint32_t seed);
    /// Back to the sequence a new process starts with.
    static void Reset();
    static uint32_t NextUInt();
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value();
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 OnUnitSphere();

  private:
    static constexpr uint32_t kStart[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x01234567u};
    static inline uint32_t state[4] = {kStart[0], kStart[1], kStart[2], kStart[3]};
};

}  // namespace engine
