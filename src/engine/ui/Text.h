#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text with rich-text markup (<size=N>, <color=#RRGGBB>), line breaks and word wrap at the rectangle's
/// width by the Unicode line-breaking rules (Chinese between characters, but no line starts with "，" or
/// "。"; Latin after spaces). The layout is redone only when the text,
/// its settings or its rectangle change; glyph pixels are made only when it is drawn.
class Text : public Graphic {
  public:
    /// One placed character: pen is its baseline origin in local space.
    struct PlacedGlyph {
        uint32_t codepoint = 0;
        glm::vec2 pen{0.f};
        float size = 0.f;
        float advance = 0.f;
        glm::vec4 color{1.f};
        bool colored = false;
        int line = 0;
    };

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    void SetFont(Font* font);
    /// Above 0, a text too big for its rectangle shrinks (markup sizes with it) down to this font size;
    /// what still does not fit wraps or overflows as it would.
    float minFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size);
    /// The scale the last layout drew at: 1, or less for a text shrunk to fit.
    float fitScale();
    Font& font() const { return font_ ? *font_ : Font::Default(); }

    /// A ring of this colour around every glyph, `outlineWidth` units thick, so the text reads over any
    /// picture; a transparent colour draws none. The outline fades with the text.
    glm::vec4 outlineColor{0.f};
    float outlineWidth = 3.f;

    /// The laid-out characters and the number of lines, for the current rectangle.
    const std::vector<PlacedGlyph>& glyphs();
    int lineCount();
    /// The box the drawn glyphs cover in local space, outlines included; empty for a text with no ink.
    UiRect inkBounds();
    /// Width of the widest line without wrapping, and the height of the text wrapped at the current width.
    float preferredWidth();
    float preferredHeight();

    void Populate(QuadBuilder& builder) override;

  private:
    void Layout(const UiRect& r, bool wrap, float scale = 1.f);
    bool Overflows(const UiRect& r) const;
    void EnsureLayout();

    std::string text_;
    float fontSize_ = 40.f;
    TextAlign alignment_ = TextAlign::UpperLeft;
    float lineSpacing_ = 1.f;
    bool wrap_ = true;
    Font* font_ = nullptr;
    float minFontSize_ = 0.f;
    float scale_ = 1.f;

    bool dirty_ = true;
    UiRect laidRect_;
    float laidHeight_ = 0.f;
    std::vector<TextRun> runs_;
    std::vector<PlacedGlyph> glyphs_;
    // The laid-out characters, where the rules allow a break after each, and after each glyph.
    std::vector<uint32_t> plain_;
    std::vector<char> breaks_;
    std::vector<char> breakAfter_;
    struct Line {
        size_t first = 0, count = 0;
        float width = 0.f, ascent = 0.f, descent = 0.f;
    };
    std::vector<Line> lines_;
};

}  // namespace engine
