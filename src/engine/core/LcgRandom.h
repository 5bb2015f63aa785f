#pragma once

#include <cstdint>

namespace engine {

/// A small generator of its own state, apart from the game's seeded Random: for looks that must not shift
/// the game's sequence (effects) or that must come out the same from an authored seed (props).
class LcgRandom {
  public:
    explicit LcgRandom(uint32_t state) : state_(state) {}
    /// In [0, 1).
    float Unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint32_t state_;
};

}  // namespace engine
