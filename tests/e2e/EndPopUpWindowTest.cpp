#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <glm/glm.hpp>

#include "../unit/script/ScriptFixture.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "game/scene/Engine.h"
#include "game/state/Gamification.h"
#include "game/ui/popups/PopUp.h"
#include "game/ui/world/CardPictures.h"
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/ModelViews.h"

namespace {

namespace fs = std::filesystem;

/// The share of pixels in a box of the picture (fractions of its size) within a small distance of a colour.
float Share(const unsigned char* rgb, int w, int h, glm::vec4 box, glm::vec3 colour) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(box.y * h); y < static_cast<int>(box.w * h); ++y)
        for (int x = static_cast<int>(box.x * w); x < static_cast<int>(box.z * w); ++x) {
            const unsigned char* p = rgb + 3 * (y * w + x);
            ++all;
            if (glm::length(glm::vec3(p[0], p[1], p[2]) / 255.f - colour) < 0.12f) ++hits;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.f;
}

// The End pop-up in the real window over the arena: the header with its coin, the gold medal with the bonus
// ribbon, the multiplier bar's zones and the green claim button.
using EndPopUpWindow = ScriptTest;

TEST_F(EndPopUpWindow, ShowsTheHeaderTheMedalAndTheMultiplierBar) {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "no display";
    const fs::path shot = folder_ / "end.png";
    {
        engine::SdlWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        std::optional<engine::Gles3Renderer> renderer;
        renderer.emplace();
        ASSERT_TRUE(renderer->ok());
        window.SetSurface(&*renderer);
        engine::UiRenderer::Install(*renderer);
        Tavrin::CardPictures::Install(*renderer, Tavrin::ModelLibrary::Instance(),
                                      engine::SpriteAtlas::Default());
        Tavrin::ModelViews::Install();
        Tavrin::GameSceneParts parts;
        engine::App app([&parts](engine::Scene& scene) {
            parts = Tavrin::GameScene::Build(scene);
            Tavrin::GameScene::AddWindowViews(parts);
        });
        window.SetApp(&app);
        app.SetBackend(&window);
        for (int i = 0; i < 120 && !parts.driver->didBuildUp(); ++i) app.RunFrame();
        ASSERT_TRUE(parts.driver->didBuildUp());
        parts.levelStart->Hide();
        Tavrin::Gamification& g = *parts.gamification;
        g.startParticipantsCount = 12;
        g.matchStats.ranking = 1;
        g.matchStats.eliminateCount = 2;
        g.matchStats.upgradeCount = 3;
        g.matchStats.collectibleCount = 57;
        parts.levelEnd->Show();
        for (int i = 0; i < 40; ++i) app.RunFrame();
        ASSERT_TRUE(window.SaveScreenshot(shot.string()));
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    const glm::vec3 coin(1.f, 0.82f, 0.25f), green(0.3f, 0.85f, 0.39f), red(0.94f, 0.27f, 0.33f);
    // The header's coin in the top left corner, the gold medal in the middle of the top.
    EXPECT_GT(Share(rgb, w, h, {0.01f, 0.01f, 0.09f, 0.07f}, coin), 0.15f);
    EXPECT_GT(Share(rgb, w, h, {0.42f, 0.15f, 0.58f, 0.25f}, coin), 0.15f);
    // The bar: green in its middle, red at its ends; the claim button below it is green.
    EXPECT_GT(Share(rgb, w, h, {0.46f, 0.55f, 0.54f, 0.57f}, green), 0.5f);
    EXPECT_GT(Share(rgb, w, h, {0.19f, 0.55f, 0.21f, 0.57f}, red), 0.5f);
    stbi_image_free(rgb);
    // GRUMBO_KEEP_SHOTS=DIR keeps the picture for a person to look at.
    if (const char* keep = std::getenv("GRUMBO_KEEP_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / "end.png", fs::copy_options::overwrite_existing);
}

}  // namespace
