/*
 * Reads a TrueType file, answers text measurements from its outlines, and draws glyphs into shared
 * texture pages when they are first asked for. Load comes first; until it succeeds, measurements
 * fall back to fixed proportions and no glyph is returned. Measurements are cached per codepoint
 * for a font size of 1 and scaled on request, while bitmaps are cached per codepoint and raster
 * size, with Pack finding their place on a page.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kPageSize = 1024;
constexpr int kPadding = 2;
// Two raster sizes keep small and large texts sharp without a bitmap per size.
float RasterSizeFor(float size) {
    // Size 30 uses the 48 raster shrunk and size 60 the 96 raster shrunk; size 120 enlarges the 96
    // raster by 1.25.
    return size <= 48.f ? 48.f : 96.f;
}

}  // namespace

Font& Font::Default() {
    static Font font;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failed load is not repeated, nor its error logged, at every
        // call.
        tried = true;
        font.Load(kDefaultPath, 0);
    }
    return font;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, int faceIndex) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font not found: ", path, " (texts will be blank)");
        return false;
    }
    // stb_truetype reads from these bytes later instead of copying them, so they are kept in a
    // member and not in a local buffer.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), faceIndex);
    auto info = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset)) {
        Log::Error("font unreadable: ", path, " face ", faceIndex, " (texts will be blank)");
        data_.clear();
        return false;
    }
    info_ = std::move(info);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
    // The scale for a line height of 1. With an ascent of 1900 and a descent of -500 it is 1/2400,
    // so size 48 gives 38 above the baseline and 10 below; the descent's sign is flipped to make
    // it positive.
    unitScale_ = stbtt_ScaleForPixelHeight(info_.get(), 1.f);
    ascent_ = static_cast<float>(ascent) * unitScale_;
    descent_ = static_cast<float>(-descent) * unitScale_;
    // Metrics asked for before a load were cached as placeholders and would otherwise survive it.
    metrics_.clear();
    glyphs_.clear();
    return true;
}

const Font::Metrics& Font::MetricsOf(uint32_t codepoint) {
    auto it = metrics_.find(codepoint);
    if (it != metrics_.end()) return it->second;
    Metrics m;
    if (info_) {
        m.glyphIndex = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), m.glyphIndex, &advance, &bearing);
        m.advance = static_cast<float>(advance) * unitScale_;
    } else {
        // Half the font size, so a text of size 40 advances 20 per character without a font.
        m.advance = 0.5f;
    }
    return metrics_.emplace(codepoint, m).first->second;
}

float Font::Advance(uint32_t codepoint, float size) {
    return MetricsOf(codepoint).advance * size;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) {
    if (!info_) return 0.f;
    const int a = MetricsOf(left).glyphIndex, b = MetricsOf(right).glyphIndex;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), a, b)) * unitScale_ * size;
}

UiRect Font::InkBox(uint32_t codepoint, float size) {
    if (!info_) return {};
    const int index = MetricsOf(codepoint).glyphIndex;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (index == 0 || !stbtt_GetGlyphBox(info_.get(), index, &x0, &y0, &x1, &y1) || x1 <= x0 || y1 <= y0)
        return {};
    const float k = unitScale_ * size;
    const auto at = [k](int v) { return static_cast<float>(v) * k; };
    return UiRect::FromMinMax({at(x0), at(y0)}, {at(x1), at(y1)});
}

// Fills a page in rows, left to right. A 30 x 40 glyph on a new page goes to (2, 2) and moves
// shelfX_ to 32, so the next starts at x 34; a full row moves down by its tallest glyph plus
// padding. Only the last page is filled, which is why GetGlyph draws into pages_.back().
bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty() || shelfX_ + w + kPadding > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + kPadding > kPageSize) {
        pages_.push_back(std::make_unique<UiTexture>(kPageSize, kPageSize));
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

const Glyph* Font::GetGlyph(uint32_t codepoint, float size) {
    if (!info_) return nullptr;
    const float raster = RasterSizeFor(size);
    // Both raster sizes fit in the low 8 bits, so they cannot run into the codepoint.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 8) | static_cast<uint64_t>(raster);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.texture ? &it->second : nullptr;
    // Inserted before the checks below, so a blank or missing glyph stays with texture 0 and is
    // answered as nullptr from the cache next time.
    Glyph& g = glyphs_[key];
    g.rasterSize = raster;
    const int index = MetricsOf(codepoint).glyphIndex;
    const float scale = unitScale_ * raster;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    int px = 0, py = 0;
    if (index == 0 || w <= 0 || h <= 0 || !Pack(w, h, px, py)) return nullptr;  // blank, missing or too big
    UiTexture& page = *pages_.back();
    thread_local std::vector<unsigned char> coverage;
    coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(info_.get(), coverage.data(), w, h, w, scale, scale, index);
    std::vector<uint8_t>& pixels = page.EditPixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            uint8_t* p =
                &pixels[(static_cast<size_t>(py + row) * kPageSize + static_cast<size_t>(px + col)) * 4];
            // White throughout, with the coverage as alpha, so the page holds shape and no colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
        }
    // Bitmap rows run top down from y0 (below the baseline is positive y in stb's space).
    g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float inv = 1.f / static_cast<float>(kPageSize);
    // The bottom edge takes the larger v because rows run top down: a 30 x 40 glyph at (2, 2) has
    // v 42/1024 at the bottom and 2/1024 at the top.
    g.uv0 = {static_cast<float>(px) * inv, static_cast<float>(py + h) * inv};
    g.uv1 = {static_cast<float>(px + w) * inv, static_cast<float>(py) * inv};
    g.texture = page.id();
    return &g;
}

}  // namespace engine
