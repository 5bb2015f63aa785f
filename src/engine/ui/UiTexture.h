#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// A picture the interface draws from (the sprite atlas, a glyph page), kept in memory as RGBA8 rows, top row
/// first. Quads name it by `id`, which has the top bit set so that it never clashes with a renderer texture
/// (a rendered card picture) that a quad may name directly; whoever draws uploads it to the GPU when
/// `version` moves on and puts the GPU texture's id in its place.
class UiTexture {
  public:
    UiTexture(int width, int height);
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;
    ~UiTexture();

    int width() const { return width_; }
    int height() const { return height_; }
    static constexpr uint32_t kIdBit = 0x80000000u;
    uint32_t id() const { return id_; }
    /// Whether a quad's texture names an interface picture (else a renderer texture, or 0 for white).
    static bool IsUiTexture(uint32_t texture) { return (texture & kIdBit) != 0; }
    /// Rises with every change of the pixels.
    uint32_t version() const { return version_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& EditPixels() {
        ++version_;
        return pixels_;
    }

    /// Every texture alive, by index (id without its top bit, minus 1; destroyed ones are null).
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
