/*
 * Lays out marked-up UTF-8 text as placed glyphs and turns them into quads. The setters only mark
 * the layout stale; glyphs(), lineCount(), inkBounds() and Populate call EnsureLayout, which lays
 * out again when something changed or the rectangle is different. Layout splits the text into
 * runs, finds where lines may end, places glyphs from x = 0 on each line, and finally shifts every
 * line to its aligned place. With a minimum font size set, EnsureLayout repeats this at smaller
 * scales while the text overflows.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#ifdef GRUMBO_HAVE_UNIBREAK
#include <linebreak.h>
#else
// Named as in libunibreak, so Layout tests for a break the same way in both builds.
constexpr char LINEBREAK_ALLOWBREAK = 1;
constexpr char LINEBREAK_NOBREAK = 2;
#endif

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Decodes one UTF-8 character at s[i] and moves i past it; broken bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i, size_t end) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    // The lead byte tells how many bytes follow: 0xE4 >> 4 is 14, so two. A stray continuation
    // byte gives -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= end) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. E4 B8 AD starts as 0x4, grows to 0x138 and ends as
    // 0x4E2D.
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b >> 6) != 2) {
            // Stops on the offending byte instead of passing it, because it may begin a valid
            // character.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

#ifdef GRUMBO_HAVE_UNIBREAK
// Where each character of `plain` lets a line end after it, by the Unicode line-breaking rules: between
// Chinese characters but never before closing punctuation ("，" "。") or after opening punctuation, after the
// spaces between Latin words.
void FindBreaks(const std::vector<uint32_t>& plain, std::vector<char>& breaks) {
    // The library's tables must be set up before the first look-up, and once is enough.
    static std::once_flag tables;
    std::call_once(tables, init_linebreak);
    breaks.resize(plain.size());
    if (!plain.empty()) set_linebreaks_utf32(plain.data(), plain.size(), nullptr, breaks.data());
}
#else
// The browser build has no libunibreak: it keeps the rules the game's texts need. Chinese and full-width
// characters break between each other, Latin after spaces; no line starts with closing punctuation or ends
// with opening punctuation.
bool IsCjk(uint32_t cp) {
    // The ranges take in full-width punctuation too, so a line may end after "。".
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}
bool IsClosing(uint32_t cp) {
    static constexpr std::u32string_view kClosing = U"，。、；：！？）」』】》〉,.;:!?)]}%";
    return kClosing.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool IsOpening(uint32_t cp) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈([{";
    return kOpening.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
void FindBreaks(const std::vector<uint32_t>& plain, std::vector<char>& breaks) {
    breaks.assign(plain.size(), LINEBREAK_NOBREAK);
    for (size_t i = 0; i + 1 < plain.size(); ++i) {
        const uint32_t before = plain[i], after = plain[i + 1];
        // The prohibitions are tested first and win over the permissions below: in "中。文" no break
        // falls before "。", but one may follow it. A newline needs no mark, as Layout ends the
        // line itself.
        if (before == '\n' || IsClosing(after) || IsOpening(before)) continue;
        if (IsSpace(before) || IsCjk(before) || IsCjk(after)) breaks[i] = LINEBREAK_ALLOWBREAK;
    }
}
#endif

}  // namespace

void Text::SetText(std::string_view text) {
    // Setting the same text again, even every frame, costs no new layout.
    if (text == text_) return;
    text_.assign(text);
    dirty_ = true;
}
void Text::SetFontSize(float size) {
    // Or-ing keeps a change that an earlier setter has already marked.
    dirty_ |= size != fontSize_;
    fontSize_ = size;
}
void Text::SetAlignment(TextAlign a) {
    dirty_ |= a != alignment_;
    alignment_ = a;
}
void Text::SetLineSpacing(float spacing) {
    dirty_ |= spacing != lineSpacing_;
    lineSpacing_ = spacing;
}
void Text::SetWrap(bool wrap) {
    dirty_ |= wrap != wrap_;
    wrap_ = wrap;
}
void Text::SetFont(Font* font) {
    dirty_ |= font != font_;
    font_ = font;
}

void Text::SetMinFontSize(float size) {
    dirty_ |= size != minFontSize_;
    minFontSize_ = size;
}

float Text::fitScale() {
    EnsureLayout();
    return scale_;
}

// Judges the last Layout, with half a unit of slack so that rounding does not shrink text that
// fits.
bool Text::Overflows(const UiRect& r) const {
    float width = 0.f;
    for (const Line& l : lines_) width = std::max(width, l.width);
    return width > r.size.x + 0.5f || laidHeight_ > r.size.y + 0.5f;
}

void Text::EnsureLayout() {
    // Without a rectangle the width is 0, which also turns wrapping off in Layout.
    const UiRect r = rectTransform() ? rectTransform()->rect() : UiRect{};
    // The corner counts as well as the size, because glyph pens are stored in local space: a new
    // pivot moves them all.
    if (!dirty_ && r.min == laidRect_.min && r.size == laidRect_.size) return;
    scale_ = 1.f;
    Layout(r, wrap_);
    // Steps of a tenth keep the layouts few; the last step lands on the minimum.
    while (minFontSize_ > 0.f && fontSize_ * scale_ > minFontSize_ && Overflows(r)) {
        // Size 30 with minimum 20 tries 0.9, 0.8, 0.7 and then 20/30. Each try is a full layout,
        // since smaller glyphs wrap differently.
        scale_ = std::max(scale_ - 0.1f, minFontSize_ / fontSize_);
        Layout(r, wrap_, scale_);
    }
    laidRect_ = r;
    dirty_ = false;
}

const std::vector<Text::PlacedGlyph>& Text::glyphs() {
    EnsureLayout();
    return glyphs_;
}

int Text::lineCount() {
    EnsureLayout();
    return static_cast<int>(lines_.size());
}

UiRect Text::inkBounds() {
    EnsureLayout();
    Font& f = font();
    bool any = false;
    glm::vec2 lo(0.f), hi(0.f);
    for (const PlacedGlyph& g : glyphs_) {
        const UiRect box = f.InkBox(g.codepoint, g.size);
        // Glyphs without ink, such as spaces, must not widen the bounds.
        if (box.size.x <= 0.f) continue;
        lo = any ? glm::min(lo, g.pen + box.min) : g.pen + box.min;
        hi = any ? glm::max(hi, g.pen + box.max()) : g.pen + box.max();
        any = true;
    }
    if (!any) return {};
    const float ring = outlineColor.a > 0.f ? outlineWidth : 0.f;
    return UiRect::FromMinMax(lo - ring, hi + ring);
}

float Text::preferredWidth() {
    // Measures at full size without wrapping, which overwrites the glyphs and lines kept for
    // drawing.
    Layout(UiRect{}, false);
    // Makes the next reader lay out again for the real rectangle.
    dirty_ = true;
    float w = 0.f;
    for (const Line& l : lines_) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() {
    // The height at the rectangle's present width, after any shrinking to fit.
    EnsureLayout();
    return laidHeight_;
}

void Text::Layout(const UiRect& r, bool wrap, float scale) {
    Font& f = font();
    RichText::Parse(text_, fontSize_, color, runs_);
    // Scaling the runs shrinks text inside size tags in the same proportion as the rest.
    if (scale != 1.f)
        for (TextRun& run : runs_) run.size *= scale;
    glyphs_.clear();
    lines_.clear();
    // The characters as they will be laid out, tags gone, for the line-breaking rules.
    plain_.clear();
    for (const TextRun& run : runs_)
        for (size_t i = run.begin; i < run.end;)
            if (const uint32_t cp = NextCodepoint(text_, i, run.end); cp != '\r') plain_.push_back(cp);
    FindBreaks(plain_, breaks_);
    breakAfter_.clear();

    const float maxWidth = r.size.x;
    size_t lineStart = 0;
    size_t at = 0;  // index into plain_
    float penX = 0.f;
    uint32_t prev = 0;
    auto endLine = [&](size_t next) {
        // A line is stored as its first glyph and a count, so glyphs carried over simply fall to
        // the next line.
        lines_.push_back({lineStart, next - lineStart});
        lineStart = next;
    };
    for (const TextRun& run : runs_) {
        for (size_t i = run.begin; i < run.end;) {
            const uint32_t cp = NextCodepoint(text_, i, run.end);
            if (cp == '\r') continue;
            // `at` counts characters, newlines included, and stays in step because this loop skips
            // '\r' just as the one filling plain_ did. Glyph indexes differ, as a newline makes no
            // glyph.
            const bool breaksAfter = breaks_[at++] == LINEBREAK_ALLOWBREAK;
            if (cp == '\n') {
                endLine(glyphs_.size());
                penX = 0.f;
                prev = 0;
                continue;
            }
            const float advance = f.Advance(cp, run.size);
            float x = penX + (prev ? f.Kerning(prev, cp, run.size) : 0.f);
            // A line holds at least one glyph before it may wrap, so a character wider than the
            // rectangle is still placed. Spaces may hang over the edge.
            if (wrap && maxWidth > 0.f && x + advance > maxWidth && glyphs_.size() > lineStart &&
                !IsSpace(cp)) {
                // Break at the last place the rules let a line end.
                size_t k = glyphs_.size();
                while (k > lineStart && !breakAfter_[k - 1]) --k;
                if (k == lineStart) k = glyphs_.size();  // no place to break: cut where it overflows
                // For "hello world" with advances of 10 and a width of 80, the "r" would end at
                // 90. The break falls after the space, so k is 6 and the shift 60: "w" moves to 0,
                // "o" to 10, and "r" lands at 20.
                const float shift = k < glyphs_.size() ? glyphs_[k].pen.x : x;
                for (size_t j = k; j < glyphs_.size(); ++j) glyphs_[j].pen.x -= shift;
                endLine(k);
                penX -= shift;
                x = k < glyphs_.size() ? penX : 0.f;
                if (k == glyphs_.size()) penX = 0.f;
            }
            glyphs_.push_back({cp, {x, 0.f}, run.size, advance, run.color, run.colored, 0});
            // Kept parallel to glyphs_, so the search for a break can use glyph indexes.
            breakAfter_.push_back(breaksAfter);
            penX = x + advance;
            prev = cp;
        }
    }
    // The last line is closed even when empty, so an empty text still counts one line.
    endLine(glyphs_.size());

    float total = 0.f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        Line& line = lines_[li];
        float size = 0.f;
        for (size_t j = line.first; j < line.first + line.count; ++j) {
            PlacedGlyph& g = glyphs_[j];
            g.line = static_cast<int>(li);
            size = std::max(size, g.size);
            // Spaces at the end do not count, so they cannot push centred or right-aligned text
            // aside.
            if (!IsSpace(g.codepoint)) line.width = std::max(line.width, g.pen.x + g.advance);
        }
        // A line without glyphs takes the base size, so blank lines keep their height.
        if (size <= 0.f) size = fontSize_ * scale;
        line.ascent = f.Ascent(size);
        line.descent = f.Descent(size);
        total += (line.ascent + line.descent) * (li + 1 < lines_.size() ? lineSpacing_ : 1.f);
    }
    laidHeight_ = total;

    // Relies on the order of TextAlign: three columns from left to right within three rows from
    // the top. Value 5 is column 2, row 1: right, middle.
    const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    float cursor = row == 0 ? r.max().y : row == 1 ? r.center().y + total * 0.5f : r.min.y + total;
    for (const Line& line : lines_) {
        // Glyphs of mixed sizes share one baseline, set by the largest size on the line.
        const float baseline = cursor - line.ascent;
        const float left = column == 0   ? r.min.x
                           : column == 1 ? r.center().x - line.width * 0.5f
                                         : r.max().x - line.width;
        for (size_t j = line.first; j < line.first + line.count; ++j)
            glyphs_[j].pen += glm::vec2(left, baseline);
        cursor -= (line.ascent + line.descent) * lineSpacing_;
    }
}

void Text::Populate(QuadBuilder& builder) {
    EnsureLayout();
    Font& f = font();
    // The outline goes first, under every glyph: eight shifted copies in the outline colour.
    if (outlineColor.a > 0.f && outlineWidth > 0.f) {
        static constexpr glm::vec2 kAround[8] = {{1, 0},
                                                 {-1, 0},
                                                 {0, 1},
                                                 {0, -1},
                                                 {0.7071f, 0.7071f},
                                                 {-0.7071f, 0.7071f},
                                                 {0.7071f, -0.7071f},
                                                 {-0.7071f, -0.7071f}};
        for (const PlacedGlyph& pg : glyphs_) {
            const Glyph* g = f.GetGlyph(pg.codepoint, pg.size);
            if (!g) continue;
            // Scales the rasterised glyph to the wanted size: one made at 32 and shown at 24 gives
            // 0.75.
            const float k = pg.size / g->rasterSize;
            const glm::vec2 lo = pg.pen + g->offset * k;
            // The outline fades with the text: with outline alpha 0.8, colour alpha 0.5 and a tag
            // alpha of 0.5, the copies get 0.2.
            const float alpha = (pg.colored ? pg.color.a : 1.f) * color.a;
            const glm::vec4 c(glm::vec3(outlineColor), outlineColor.a * alpha);
            for (const glm::vec2 d : kAround) {
                const glm::vec2 shift = d * outlineWidth;
                builder.Add(lo + shift, lo + shift + g->size * k, g->uv0, g->uv1, c, g->texture);
            }
        }
    }
    for (const PlacedGlyph& pg : glyphs_) {
        const Glyph* g = f.GetGlyph(pg.codepoint, pg.size);
        if (!g) continue;
        const float k = pg.size / g->rasterSize;
        const glm::vec2 lo = pg.pen + g->offset * k;
        // Untagged glyphs read `color` here, so a colour change needs no new layout. Tagged ones
        // keep their own hue and take only its alpha.
        const glm::vec4 c = pg.colored ? glm::vec4(glm::vec3(pg.color), pg.color.a * color.a) : color;
        builder.Add(lo, lo + g->size * k, g->uv0, g->uv1, c, g->texture);
    }
}

}  // namespace engine
