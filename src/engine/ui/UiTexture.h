#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A picture the interface draws from (the sprite atlas, a glyph page), kept in memory as RGBA8 rows, top row
/// first. Quads name it by `id`; whoever draws uploads it to the GPU when `version` moves on.
class UiTexture {
  public:
    UiTexture(int width, int height);
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;
    ~UiTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t id() const { return id_; }
    /// Rises with every change of the pixels.
    uint32_t version() const { return version_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& EditPixels() {
        ++version_;
        return pixels_;
    }

    /// Every texture alive, by id (index = id - 1; entries of destroyed textures are null).
    static const std::vector<UiTexture*>& All() { return registry_; }
    static UiTexture* Find(uint32_t id);

  private:
    int width_;
    int height_;
    uint32_t id_;
    uint32_t version_ = 1;
    std::vector<uint8_t> pixels_;
    static inline std::vector<UiTexture*> registry_;
};

}  // namespace engine
