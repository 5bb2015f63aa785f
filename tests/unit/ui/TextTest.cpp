/*
 * Lays out labels with the game's font and checks line breaks, glyph positions and the quads that
 * come of them. The fixture builds a canvas with one Text; a test sets the box size and the
 * source, then reads the glyphs back, which reflect both. Glyph positions are measured from the
 * centre of the box, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TextTest : public FreshStart {
  protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, so the null pointers
        // below are never followed.
        if (!Font::Default().loaded()) GTEST_SKIP() << "the game's font is not installed";
        Scene::Batch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        rt = &Canvas::CreateObject(scene, "Label", &canvas->transform());
        text = &rt->gameObject().AddComponent<Text>();
        text->SetFontSize(40.f);
    }
    // The text of one laid-out line, as UTF-8.
    std::string Line(int line) {
        std::string out;
        for (const Text::PlacedGlyph& g : text->glyphs()) {
            if (g.line != line) continue;
            const uint32_t c = g.codepoint;
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
    Scene scene;
    Canvas* canvas = nullptr;
    RectTransform* rt = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtTheWidth) {
    struct Case {
        const char* what;
        const char* source;
        float width;
        std::vector<std::string> lines;
    };
    // The extra half character keeps rounding from deciding how many fit: two W, or four Han
    // characters, fit with room to spare and one more clearly does not.
    const float twoAndAHalfW = Font::Default().Advance('W', 40.f) * 2.5f;
    const float fourHan = Font::Default().Advance(0x4E00, 40.f) * 4.5f;
    const Case cases[] = {
        {"explicit breaks", "加载中\n12/30\n玩家", 1000, {"加载中", "12/30", "玩家"}},
        {"Latin wraps at the space", "LOADING ENVIRONMENT", 300, {"LOADING ", "ENVIRONMENT"}},
        {"Chinese wraps between characters", "联赛联赛联赛", 90, {"联赛", "联赛", "联赛"}},
        {"a word too long for the width is cut", "WWWWWWWW", twoAndAHalfW, {"WW", "WW", "WW", "WW"}},
        {"tags take no room", "<size=40>联赛</size>联<color=#FFFFFF>赛</color>", 90, {"联赛", "联赛"}},
        // Four characters fit a line: closing punctuation never starts one, opening never ends one.
        {"no line starts with a comma", "一二三四，五六", fourHan, {"一二三", "四，五六"}},
        {"no line starts with a full stop", "一二三四。", fourHan, {"一二三", "四。"}},
        {"no line ends with an opening bracket", "一二三「四」", fourHan, {"一二三", "「四」"}},
    };
    // In the comma case four characters would fit, but the comma would then open the second line,
    // so the fourth character moves down with it. In the bracket case the opening bracket is the
    // fourth and moves down to join what it encloses.
    for (const Case& c : cases) {
        rt->SetSizeDelta({c.width, 200.f});
        text->SetText(c.source);
        ASSERT_EQ(text->lineCount(), static_cast<int>(c.lines.size())) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Line(static_cast<int>(i)), c.lines[i]) << c.what;
        for (const Text::PlacedGlyph& g : text->glyphs()) {
            // A space kept at the end of a wrapped line, as in "LOADING ", may hang over the edge,
            // so spaces get the left edge as a value that passes.
            const float right = g.codepoint == ' ' ? -c.width * 0.5f : g.pen.x + g.advance;
            EXPECT_LE(right, c.width * 0.5f + 0.01f) << c.what;
        }
    }
}

TEST_F(TextTest, SizesColoursAndAlignmentPlaceTheGlyphs) {
    rt->SetSizeDelta({600.f, 400.f});
    text->SetAlignment(TextAlign::MiddleCenter);
    text->SetText("<size=120><color=#FFF100>GO</color></size>\nok");
    const auto& g = text->glyphs();
    // The newline leaves no glyph, so g[2] is the "o" that starts the second line.
    ASSERT_EQ(g.size(), 4u);
    EXPECT_FLOAT_EQ(g[0].size, 120.f);
    EXPECT_TRUE(g[0].colored);
    EXPECT_FLOAT_EQ(g[2].size, 40.f);
    EXPECT_FALSE(g[2].colored);
    // Each line is centred on its own width; the block is centred vertically.
    const float goWidth = g[1].pen.x + g[1].advance - g[0].pen.x;
    EXPECT_NEAR(g[0].pen.x + goWidth * 0.5f, 0.f, 0.01f);
    const float lineGap = g[0].pen.y - g[2].pen.y;
    EXPECT_GT(lineGap, 40.f) << "the second line sits below the big one";
    // The height is the sum of ascent and descent of both lines, each at its own size, with no gap
    // added between them.
    EXPECT_NEAR(text->preferredHeight(),
                Font::Default().Ascent(120) + Font::Default().Descent(120) + Font::Default().Ascent(40) +
                    Font::Default().Descent(40),
                0.01f);
    EXPECT_GT(text->preferredWidth(), goWidth - 0.01f);

    const auto& quads = canvas->BuildQuads();
    ASSERT_EQ(quads.size(), 4u) << "one quad a visible glyph";
    // F1 in the tag is 241, so the colour reaches the quad without being rounded further.
    EXPECT_NEAR(quads[0].color.g, 241.f / 255.f, 1e-5f);
    EXPECT_NE(quads[0].texture, 0u) << "drawn from a glyph page";
    EXPECT_NE(UiTexture::Find(quads[0].texture), nullptr);
}
