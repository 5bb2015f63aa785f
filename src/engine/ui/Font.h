#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

struct stbtt_fontinfo;

namespace engine {

/// A glyph rasterised into one of the font's pages. Offsets and sizes are in canvas units for a font size of
/// `rasterSize`; scale them by size / rasterSize. y is up from the baseline.
struct Glyph {
    glm::vec2 offset{0.f};  ///< bottom left of the bitmap from the pen position
    glm::vec2 size{0.f};
    glm::vec2 uv0{0.f};  ///< bottom left
    glm::vec2 uv1{0.f};  ///< top right
    uint32_t texture = 0;
    float rasterSize = 0.f;
};

/// A TrueType font read with stb_truetype. Metrics are cheap and need no pixels; glyph bitmaps are rasterised
/// on first use into 1024 x 1024 pages at one of two raster sizes, so headless runs never rasterise anything.
/// A font that failed to load has no glyphs: its texts measure as blanks and draw nothing.
class Font {
  public:
    /// The game's font: WenQuanYi Micro Hei (Chinese and Latin), face 0, loaded on first use.
    static Font& Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Load(const std::string& path, int faceIndex = 0);
    bool loaded() const { return info_ != nullptr; }

    /// Height above the baseline, depth below it (positive), for a font size (the height of a line).
    float Ascent(float size) const { return ascent_ * size; }
    float Descent(float size) const { return descent_ * size; }
    float Advance(uint32_t codepoint, float size);
    float Kerning(uint32_t left, uint32_t right, float size);
    /// The box the glyph's outline covers, from its pen position (y up), with no pixels made; empty for a
    /// blank or a missing glyph.
    UiRect InkBox(uint32_t codepoint, float size);
    /// The rasterised glyph (rasterising it now if needed), or nullptr for a blank or a missing glyph.
    const Glyph* GetGlyph(uint32_t codepoint, float size);

    const std::vector<std::unique_ptr<UiTexture>>& pages() const { return pages_; }

  private:
    struct Metrics {
        int glyphIndex = 0;
        float advance = 0.f;  // per unit of font size
    };
    const Metrics& MetricsOf(uint32_t codepoint);
    bool Pack(int w, int h, int& x, int& y);

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float unitScale_ = 0.f;  // font units to a size of 1
    float ascent_ = 0.8f;
    float descent_ = 0.2f;
    std::unordered_map<uint32_t, Metrics> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;  // key: codepoint and raster size
    std::vector<std::unique_ptr<UiTexture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
