/*
 * Follows a canvas through UiRenderer to the renderer and checks what is uploaded and what is
 * drawn. A recording renderer counts texture calls and keeps the last quads. Three images cover
 * the kinds of texture: an atlas sprite, a plain image and a picture that the renderer already
 * owns. Drawing twice shows that the second pass reuses the first upload.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;

namespace {

// Records the calls and still passes them on, so that texture ids and sizes come from NullRenderer
// as usual.
struct CapturingRenderer : NullRenderer {
    std::vector<Quad2D> drawn;
    int created = 0, updated = 0;
    uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override {
        ++created;
        return NullRenderer::CreateTexture(w, h, rgba);
    }
    void UpdateTexture(uint32_t id, int x, int y, int w, int h, const uint8_t* rgba) override {
        ++updated;
        NullRenderer::UpdateTexture(id, x, y, w, h, rgba);
    }
    void DrawQuads2D(const Quad2D* quads, std::size_t count, glm::vec2 size) override {
        // Copies the quads, since the caller's array need not outlive the call. Each draw replaces
        // the last, so drawn holds one call's quads and not a sum.
        drawn.assign(quads, quads + count);
        NullRenderer::DrawQuads2D(quads, count, size);
    }
};

}  // namespace

using UiRendererTest = FreshStart;

TEST_F(UiRendererTest, UploadsPicturesOnceAndHandsOverQuadsWithGpuTextures) {
    CapturingRenderer renderer;
    const uint32_t rendered = renderer.CreateRenderTarget(256, 256);
    // Declared before the scene and so destroyed after it: the card's image is given the address
    // of this sprite.
    const Sprite cardPicture = Sprite::FromRendererTexture("card3", rendered, {256, 256});
    Scene scene;
    {
        Scene::Batch batch(scene);
        Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
        RectTransform& icon = Canvas::CreateObject(scene, "Gold", &canvas.transform());
        ASSERT_TRUE(icon.gameObject().AddComponent<Image>().SetSprite("gold"));
        RectTransform& faded = Canvas::CreateObject(scene, "Faded", &canvas.transform());
        faded.gameObject().AddComponent<Image>();
        faded.gameObject().AddComponent<CanvasGroup>().SetAnimatedAlpha(0.5f);
        RectTransform& card = Canvas::CreateObject(scene, "Card", &canvas.transform());
        card.gameObject().AddComponent<Image>().SetSprite(&cardPicture);
    }

    UiRenderer ui;
    ui.Draw(renderer);
    // The quads come in the order of creation: gold, faded, card. The checks below rely on these
    // indices.
    ASSERT_EQ(renderer.drawn.size(), 3u);
    EXPECT_EQ(renderer.drawn[2].texture, rendered) << "a rendered picture is drawn as it is";
    EXPECT_EQ(renderer.drawn[2].uv0, glm::vec2(0.f, 0.f)) << "its top left";
    const uint32_t gpu = renderer.drawn[0].texture;
    EXPECT_NE(gpu, 0u);
    // The id alone does not tell which picture was uploaded, so the size is matched with the
    // atlas.
    EXPECT_EQ(renderer.TextureSize(gpu), glm::ivec2(SpriteAtlas::Default().texture()->width(),
                                                    SpriteAtlas::Default().texture()->height()));
    EXPECT_EQ(renderer.drawn[1].texture, 0u) << "plain images stay on the white texture";
    EXPECT_FLOAT_EQ(renderer.drawn[1].color.a, 0.5f) << "the group's alpha";
    const int created = renderer.created;
    ui.Draw(renderer);
    EXPECT_EQ(renderer.created, created) << "unchanged pictures are not uploaded again";
    // Counts both draws, so the first upload did not go through an update either.
    EXPECT_EQ(renderer.updated, 0);
    EXPECT_EQ(renderer.drawn[0].texture, gpu);
}
