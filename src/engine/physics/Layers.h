#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// The 32 object layers: names and which pairs of layers touch. Class-level, so it survives scene reloads.
/// Only layer 0 is named ("Default"); the game names the others at start-up.
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range one.
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);

    /// Collision matrix (default: every layer touches every layer). Affects contacts, not casts.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b) { return !Collide(a, b); }
    static bool Collide(int a, int b) {
        if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
        return (matrix_[static_cast<size_t>(a)] >> b) & 1u;
    }
    /// The layers that layer touches, as a mask (none for a layer out of range).
    static uint32_t CollisionMask(int layer) {
        return layer >= 0 && layer < kCount ? matrix_[static_cast<size_t>(layer)] : 0u;
    }
    /// Every layer touches every layer again.
    static void ResetCollisionMatrix();
    /// Only "Default" named and every layer touching every layer, as at start-up.
    static void Reset();
    /// Changes with every change of the matrix.
    static uint32_t matrixVersion() { return version_; }

  private:
    static std::array<uint32_t, kCount> matrix_;
    static inline uint32_t version_ = 0;
};

}  // namespace engine
