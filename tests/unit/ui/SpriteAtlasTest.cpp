/*
 * Checks the path from an atlas index to drawn quads: names resolve to sprites with texture
 * coordinates and borders, and an Image turns such a sprite into one or several quads on a Canvas.
 * The first test reads the game's shared atlas, the second builds a tiny one in memory, and the
 * third measures sliced and filled images.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

using namespace engine;

using SpriteAtlasTest = FreshStart;

TEST_F(SpriteAtlasTest, TheGameAtlasHasEveryIconThatTheScreensUse) {
    const SpriteAtlas& atlas = SpriteAtlas::Default();
    for (const char* name : {"gold", "gem", "ruby", "card", "shield", "speed", "medal_gold", "medal_silver",
                             "medal_bronze", "star", "lock", "badge", "btn_green", "panel", "white"}) {
        const Sprite* s = atlas.Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->size.x, 0.f) << name;
        EXPECT_EQ(s->texture, atlas.texture()->id()) << name;
    }
    EXPECT_EQ(atlas.Find("no_such_icon"), nullptr);
    // The gold coin is opaque in its middle and clear in its corner.
    const Sprite& gold = *atlas.Find("gold");
    const UiTexture& tex = *atlas.texture();
    // Turns a texture coordinate into a texel and reads the fourth of its four bytes, the alpha.
    // Rows count down from the top, so v grows downwards.
    auto alphaAt = [&](glm::vec2 uv) {
        const int x = static_cast<int>(uv.x * static_cast<float>(tex.width()));
        const int y = static_cast<int>(uv.y * static_cast<float>(tex.height()));
        return tex.pixels()
            [(static_cast<size_t>(y) * static_cast<size_t>(tex.width()) + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_EQ(alphaAt((gold.uv0 + gold.uv1) * 0.5f), 255);
    // uv1 is the top right corner, so the small step goes left and down to land inside the sprite.
    EXPECT_EQ(alphaAt(gold.uv1 + glm::vec2(-0.001f, 0.001f)), 0);
}

TEST_F(SpriteAtlasTest, IndexLinesThatDoNotFitThePictureAreSkipped) {
    std::vector<unsigned char> pixels(8 * 8 * 4, 255);
    SpriteAtlas atlas;
    // Only a and d fit the 8 by 8 picture. b would reach 6 + 4 = 10, c has too few numbers, and d
    // ends exactly on the edge at 4 + 4 and 0 + 8, which is allowed.
    ASSERT_TRUE(
        atlas.Build(8, 8, pixels.data(), "# comment\na 0 0 4 4\nb 6 6 4 4\nc 1 1\nd 4 0 4 8 1 2 1 2\n"));
    EXPECT_EQ(atlas.size(), 2u);
    ASSERT_NE(atlas.Find("d"), nullptr);
    EXPECT_EQ(atlas.Find("d")->border, glm::vec4(1, 2, 1, 2));
    EXPECT_EQ(atlas.Find("a")->uv0, glm::vec2(0.f, 0.5f)) << "bottom left texel of the top-left block";
}

TEST_F(SpriteAtlasTest, SlicedImagesKeepTheirCornersAndFilledOnesCutTheTexture) {
    Scene scene;
    Scene::Batch batch(scene);
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    RectTransform& rt = Canvas::CreateObject(scene, "Button", &canvas.transform());
    rt.SetSizeDelta({400.f, 120.f});
    Image& image = rt.gameObject().AddComponent<Image>();
    ASSERT_TRUE(image.SetSprite("btn_green"));
    image.type = ImageType::Sliced;
    // Slicing gives a grid of three by three. Quad 0 is a corner and quad 1 the stretched piece
    // beside it, which takes what the two borders leave of the 400.
    const std::vector<Quad2D>& quads = canvas.BuildQuads();
    ASSERT_EQ(quads.size(), 9u);
    const float border = image.sprite()->border.x;
    EXPECT_FLOAT_EQ(quads[0].corners[1].x - quads[0].corners[0].x, border) << "corner keeps its width";
    EXPECT_FLOAT_EQ(quads[1].corners[1].x - quads[1].corners[0].x, 400.f - 2.f * border)
        << "middle stretches";

    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;
    // Half of 400 is 200, and u stops at the sprite's middle too, so the picture is cut off rather
    // than squeezed.
    const Quad2D& q = canvas.BuildQuads().at(0);
    EXPECT_FLOAT_EQ(q.corners[1].x - q.corners[0].x, 200.f);
    EXPECT_NEAR(q.uv1.x, (image.sprite()->uv0.x + image.sprite()->uv1.x) * 0.5f, 1e-6f);
}
