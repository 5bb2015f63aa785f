/*
 * Pins what the parser makes of size and colour tags, hex colour strings and malformed markup. The
 * table cases go through RichText::Parse with size 40 and white as the base, and the resulting
 * runs are matched in order against the expected text, size and colour. A run marks its text by
 * offsets into the source, so the source has to stay alive while runs are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

struct Expected {
    std::string text;
    float size;
    std::string color;  // "" for the base colour
};

// Adding 0.5 before the cast rounds to the nearest step, so 241/255 gives F1 even if the float
// product lands just under 241. Six digits and the terminator fill seven of the eight bytes, as
// long as the channels stay within 0 to 1.
std::string Hex(glm::vec4 c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", static_cast<int>(c.r * 255.f + 0.5f),
                  static_cast<int>(c.g * 255.f + 0.5f), static_cast<int>(c.b * 255.f + 0.5f));
    return buf;
}

}  // namespace

using RichTextTest = FreshStart;

TEST_F(RichTextTest, RunsCarryTheirSizeAndColour) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<Expected> runs;
    };
    const std::vector<Case> cases = {
        {"plain", "abc", {{"abc", 40, ""}}},
        {"connection countdown, nested colour in size",
         "加载中\n<size=60><color=#FFF100>12/30</color></size>\n玩家",
         {{"加载中\n", 40, ""}, {"12/30", 60, "FFF100"}, {"\n玩家", 40, ""}}},
        {"league complete: colour, then a size after a space",
         "<color=#F9D848>联赛 2</color> <size=36>完成.</size>",
         {{"联赛 2", 40, "F9D848"}, {" ", 40, ""}, {"完成.", 36, ""}}},
        {"closing ends the innermost of its kind",
         "<size=10>a<size=20>b</size>c</size>d",
         {{"a", 10, ""}, {"b", 20, ""}, {"c", 10, ""}, {"d", 40, ""}}},
        {"crossed tags of different kinds",
         "<color=#FF0000>a<size=20>b</color>c</size>",
         {{"a", 40, "FF0000"}, {"b", 20, "FF0000"}, {"c", 20, ""}}},
        {"unclosed tags run to the end",
         "x<size=60><color=#00FF00>GO",
         {{"x", 40, ""}, {"GO", 60, "00FF00"}}},
        {"a stray closing tag stays as text", "a</size>b", {{"a</size>b", 40, ""}}},
        {"malformed tags stay as text",
         "<size=abc>1<color=#12345>2<b>3 < 4",
         {{"<size=abc>1<color=#12345>2<b>3 < 4", 40, ""}}},
        {"a tag with nothing inside gives no empty run", "<size=50></size>z", {{"z", 40, ""}}},
        {"a fractional size", "<size=40.5>a</size>", {{"a", 40.5f, ""}}},
        {"sizes that are not a plain positive number stay as text",
         "<size=-3>a<size=0>b<size=1.2.3>c<size=>d",
         {{"<size=-3>a<size=0>b<size=1.2.3>c<size=>d", 40, ""}}},
    };
    // One vector serves all the cases, so Parse has to replace what the previous case left, or the
    // count below would be off.
    std::vector<TextRun> runs;
    for (const Case& c : cases) {
        RichText::Parse(c.source, 40.f, glm::vec4(1.f), runs);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < runs.size(); ++i) {
            const TextRun& r = runs[i];
            EXPECT_EQ(c.source.substr(r.begin, r.end - r.begin), c.runs[i].text) << c.what << " run " << i;
            EXPECT_FLOAT_EQ(r.size, c.runs[i].size) << c.what << " run " << i;
            // A run without a colour of its own gives "" here, which tells base white apart from
            // an explicit FFFFFF.
            EXPECT_EQ(r.colored ? Hex(r.color) : "", c.runs[i].color) << c.what << " run " << i;
        }
    }
}

TEST_F(RichTextTest, HexColoursWithAndWithoutAlpha) {
    glm::vec4 c(0.f);
    ASSERT_TRUE(RichText::ParseHexColor("#FF800080", c));
    EXPECT_NEAR(c.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(c.a, 128.f / 255.f, 1e-6f);
    // c still holds the half alpha from the parse above, so an alpha of 1 shows that six digits
    // set it to opaque.
    ASSERT_TRUE(RichText::ParseHexColor("#00ff00", c));
    EXPECT_EQ(c, glm::vec4(0.f, 1.f, 0.f, 1.f));
    for (const char* bad : {"00FF00", "#00FF0", "#GG0000", "#00FF00F", ""})
        EXPECT_FALSE(RichText::ParseHexColor(bad, c)) << bad;
    std::string plain;
    RichText::Strip("<size=120><color=#FFF100>GO</color></size>!", plain);
    EXPECT_EQ(plain, "GO!");
}
