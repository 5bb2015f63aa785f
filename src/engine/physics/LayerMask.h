#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// Layer masks are plain bit sets: bit n stands for layer n.
class LayerMask {
  public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kNothing = 0u;

    /// The mask of the named layers; unknown names add nothing.
    template <typename... Names>
    static uint32_t GetMask(const Names&... names) {
        return (0u | ... | Bit(std::string_view(names)));
    }
    /// The bit of one named layer, or 0 when there is no such layer.
    static uint32_t Bit(std::string_view name);
    static constexpr uint32_t ForLayer(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & ForLayer(layer)) != 0; }
};

}  // namespace engine
