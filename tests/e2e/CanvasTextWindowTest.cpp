#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/arena/Player.h"
#include "game/frame/Texts.h"
#include "game/ui/hud/Announce.h"

namespace {

using engine::Widgets;

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // There is no bounds check, so callers must keep x within 0..w-1 and y within 0..h-1. Row 0 is
    // the top of the picture.
    glm::ivec3 At(int x, int y) const {
        const unsigned char* p =
            &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Draws the scene for three frames and reads the window's last frame back; false when it cannot.
bool Shoot(engine::SdlWindow& window, engine::Scene& scene, const char* name, Shot& shot) {
    for (int i = 0; i < 3; ++i) {
        scene.Tick(1.0 / 60.0);
        window.Present(scene);
    }
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    if (!window.SaveScreenshot(path)) return false;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &shot.w, &shot.h, &channels, 3);
    std::filesystem::remove(path);
    if (!data) return false;
    shot.rgb.assign(data, data + static_cast<size_t>(shot.w) * static_cast<size_t>(shot.h) * 3);
    stbi_image_free(data);
    return true;
}

// The leftmost and rightmost pixel columns of a canvas rectangle that hold a colour.
glm::ivec2 ColumnsOf(const Shot& shot, glm::ivec4 viewport, glm::vec2 min, glm::vec2 size,
                     glm::ivec3 colour) {
    // The width alone gives the scale for both axes. In a viewport 540 pixels wide it is 0.5, so
    // {90, 350} with size {900, 300} covers columns 45 to 494 and rows 175 to 324, counted from
    // the viewport's corner.
    const float scale = static_cast<float>(viewport.z) / engine::Canvas::kSize.x;
    const int x0 = viewport.x + static_cast<int>(min.x * scale),
              y0 = viewport.y + static_cast<int>(min.y * scale);
    const int x1 = x0 + static_cast<int>(size.x * scale), y1 = y0 + static_cast<int>(size.y * scale);
    // Starts inverted, so the first match sets both ends. If nothing matches, the result keeps x
    // greater than y.
    glm::ivec2 columns{x1, x0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 d = glm::abs(shot.At(x, y) - colour);
            // The channel differences are summed on the 0..255 scale. The test's closest two
            // colours, yellow and red, are 204 apart, so no pixel can count as both.
            if (d.x + d.y + d.z < 90) columns = {std::min(columns.x, x), std::max(columns.y, x)};
        }
    return columns;
}

// Pixels of a canvas rectangle (1080 x 1920 units, from the top left) that are near a colour.
int CountNear(const Shot& shot, glm::ivec4 viewport, glm::vec2 min, glm::vec2 size, glm::ivec3 colour) {
    const float scale = static_cast<float>(viewport.z) / engine::Canvas::kSize.x;
    const int x0 = viewport.x + static_cast<int>(min.x * scale),
              y0 = viewport.y + static_cast<int>(min.y * scale);
    const int x1 = x0 + static_cast<int>(size.x * scale), y1 = y0 + static_cast<int>(size.y * scale);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::ivec3 d = glm::abs(shot.At(x, y) - colour);
            if (d.x + d.y + d.z < 90) ++count;
        }
    return count;
}

// Chinese and Latin glyphs from the one font, the colour markup and plain text, each drawn inside its own
// rectangle on a dark panel, and nothing of them outside.
using CanvasTextWindow = FreshStart;

TEST_F(CanvasTextWindow, ChineseAndLatinTextDrawInsideTheirRects) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    window.SetSurface(&renderer);
    engine::UiRenderer::Install(renderer);

    engine::Time::Reset();
    engine::Scene scene;
    {
        engine::Scene::Batch batch(scene);
        engine::RectTransform& root = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
        root.gameObject().AddComponent<engine::Canvas>();
        Widgets::CreateImage(scene, "Panel", &root.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.05f, 0.05f, 0.1f, 1.f}});
        // Rectangles centred at (540, 500) and (540, 1100), 900 x 300 each.
        Widgets::CreateText(scene, "Chinese", &root.transform(),
                            {.rect = {.size = {900, 300}, .position = {0, 460}},
                             .text = "排名第一",
                             .fontSize = 150,
                             .color = {1.f, 0.9f, 0.1f, 1.f}});
        Widgets::CreateText(scene, "Latin", &root.transform(),
                            {.rect = {.size = {900, 300}, .position = {0, -140}},
                             .text = "<color=#FF3030>RANK</color> 12",
                             .fontSize = 150});
    }
    Shot shot;
    ASSERT_TRUE(Shoot(window, scene, "grumbo-canvas-text.png", shot));
    const glm::ivec4 viewport = engine::SafeViewport({shot.w, shot.h});

    const glm::ivec3 yellow{255, 230, 26}, red{255, 48, 48}, white{255, 255, 255};
    const float area = static_cast<float>(viewport.z) * static_cast<float>(viewport.z) / (1080.f * 1080.f);
    // Glyph strokes cover a good share of a line of large text.
    const int minimum = static_cast<int>(900.f * 150.f * area * 0.03f);
    EXPECT_GT(CountNear(shot, viewport, {90, 350}, {900, 300}, yellow), minimum) << "the Chinese line";
    // RANK is red, 12 white and to its right.
    EXPECT_GT(CountNear(shot, viewport, {90, 950}, {900, 300}, red), minimum / 2) << "the coloured word";
    EXPECT_GT(CountNear(shot, viewport, {90, 950}, {900, 300}, white), minimum / 4) << "the plain digits";
    const glm::ivec2 word = ColumnsOf(shot, viewport, {90, 950}, {900, 300}, red);
    const glm::ivec2 digits = ColumnsOf(shot, viewport, {90, 950}, {900, 300}, white);
    EXPECT_LT(word.y, digits.x);
    // Between and around the lines the panel shows bare.
    for (glm::ivec3 c : {yellow, red, white}) {
        EXPECT_EQ(CountNear(shot, viewport, {0, 700}, {1080, 200}, c), 0);
        EXPECT_EQ(CountNear(shot, viewport, {0, 1350}, {1080, 500}, c), 0);
    }
}

// WCAG's relative luminance of an sRGB colour, and the contrast of two.
float Luminance(glm::ivec3 c) {
    const auto linear = [](int v) {
        const float s = static_cast<float>(v) / 255.f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(glm::ivec3 a, glm::ivec3 b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The feed's line about the user, on the palest ground of any arena (snow) and on a dark one: the rival's
// name that eliminated the user reads on its strip at 4.5:1 at least, measured on the drawn pixels.
TEST_F(CanvasTextWindow, TheKillersNameReadsOnTheUsersFeedStrip) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    window.SetSurface(&renderer);
    engine::UiRenderer::Install(renderer);
    Tavrin::Texts::LoadFolder(Tavrin::Texts::DefaultFolder());
    for (const glm::vec4 ground : {glm::vec4(0.85f, 0.93f, 0.97f, 1.f), glm::vec4(0.1f, 0.12f, 0.1f, 1.f)}) {
        SCOPED_TRACE(ground.r);
        engine::Time::Reset();
        engine::Scene scene;
        Tavrin::Announce* line = nullptr;
        {
            engine::Scene::Batch batch(scene);
            engine::RectTransform& root = engine::Canvas::CreateObject(scene, "Canvas", nullptr);
            root.gameObject().AddComponent<engine::Canvas>();
            Widgets::CreateImage(scene, "Ground", &root.transform(),
                                 {.rect = engine::RectDef::Stretch(), .color = ground});
            line = &Tavrin::Announce::Build(scene, &root.transform());
            line->labelTxt->SetFontSize(90.f);
            line->background->rectTransform()->SetSize({1000.f, 160.f});
        }
        line->Show("WWWWWW", Tavrin::Player::kNickname, true, Tavrin::EliminationType::Defeat);
        Shot shot;
        ASSERT_TRUE(Shoot(window, scene, "grumbo-feed-line.png", shot));
        // The strip is the commonest colour of the line's box; the name's ink the commonest colour near its
        // authored colour.
        const glm::ivec4 viewport = engine::SafeViewport({shot.w, shot.h});
        const float scale = static_cast<float>(viewport.z) / engine::Canvas::kSize.x;
        const glm::ivec3 ink = glm::ivec3(glm::vec3(line->colors[0]) * 255.f + 0.5f);
        std::map<int, int> strip, name;
        for (int y = viewport.y + static_cast<int>(890 * scale);
             y < viewport.y + static_cast<int>(1030 * scale); ++y)
            for (int x = viewport.x + static_cast<int>(60 * scale);
                 x < viewport.x + static_cast<int>(1020 * scale); ++x) {
                const glm::ivec3 c = shot.At(x, y);
                const int key = c.r << 16 | c.g << 8 | c.b;
                ++strip[key];
                const glm::ivec3 d = glm::abs(c - ink);
                if (d.x + d.y + d.z < 60) ++name[key];
            }
        const auto commonest = [](const std::map<int, int>& votes) {
            const auto top = std::max_element(
                votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            return glm::ivec3(top->first >> 16, (top->first >> 8) & 255, top->first & 255);
        };
        ASSERT_FALSE(name.empty()) << "the name is drawn in its colour";
        const glm::ivec3 back = commonest(strip), letters = commonest(name);
        EXPECT_GE(Contrast(back, letters), 4.5f)
            << "strip " << back.r << ' ' << back.g << ' ' << back.b << ", name " << letters.r << ' '
            << letters.g << ' ' << letters.b;
    }
}

}  // namespace
