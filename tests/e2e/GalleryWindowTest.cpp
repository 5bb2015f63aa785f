/*
 * Draws the model gallery in a real window and compares the pixels with the colours in the model
 * library, then checks the card atlas and the input path. The gallery tests build a scene, tick
 * and present it, save a screenshot and load it back, and use the scene's main camera to turn
 * world points into picture pixels. The card test reads the atlas texture straight from the
 * renderer. The last test pushes SDL events and checks what PollEvents hands to the pointer queue
 * and to the scene's components.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/CanvasScaler.h"
#include "engine/platform/PointerInput.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Gles3Renderer.h"
#include "game/ui/world/CardPictures.h"
#include "game/ui/world/Gallery.h"
#include "game/ui/world/ModelLibrary.h"

namespace {

// A screenshot held as four bytes per pixel, rows from the top. At drops the alpha and clamps the
// point to the picture, so a world point projected off screen reads the nearest edge pixel instead
// of memory outside the buffer. It needs a loaded picture, at least one pixel each way.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    glm::ivec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1),
                  y = std::clamp(static_cast<int>(p.y), 0, h - 1);
        const unsigned char* px =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {px[0], px[1], px[2]};
    }
};

// Sum of the channel differences, from 0 to 765: (10, 20, 30) and (20, 20, 0) are 40 apart. The
// tests treat less than 60 as the same colour under lighting and more than 30 as two different
// looks.
int Distance(glm::ivec3 a, glm::ivec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

// Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. Alpha is
// ignored.
glm::ivec3 Bytes(glm::vec4 c) {
    return glm::ivec3(glm::clamp(glm::vec3(c), 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The gallery drawn in a real window and read back from the saved screenshot.
using GalleryWindow = FreshStart;

TEST_F(GalleryWindow, ScreenshotShowsGroundAndDistinctLevels) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    // Declared after the window, so it is destroyed first, while the window still exists.
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    window.SetSurface(&renderer);

    engine::Time::Reset();
    engine::Scene scene;
    Tavrin::Gallery::Build(scene, 0);
    for (int i = 0; i < 3; ++i) {
        scene.Tick(1.0 / 60.0);
        window.Present(scene);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "grumbo-gallery-test.png").string();
    ASSERT_TRUE(window.SaveScreenshot(path));

    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &channels, 4);
    ASSERT_NE(data, nullptr);
    pic.rgba.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 4);
    stbi_image_free(data);
    // Viewport fractions are scaled by the picture's size below, so the screenshot has to cover
    // the whole drawable area.
    ASSERT_EQ(glm::ivec2(pic.w, pic.h), window.drawableSize());

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Viewport y grows upwards and picture rows grow downwards, hence the flip: in a 1000 x 2000
    // picture, viewport (0.25, 0.75) lands on pixel (250, 500).
    auto pixel = [&](glm::vec3 world) {
        const glm::vec3 v = camera->WorldToViewportPoint(world);
        return glm::vec2(v.x * static_cast<float>(pic.w), (1.0f - v.y) * static_cast<float>(pic.h));
    };

    // Bare ground between the model rows: lit from above, the ground colour or a little brighter.
    const auto& lib = Tavrin::ModelLibrary::Instance();
    const glm::ivec3 ground = Bytes(lib.Environment(0)->ground);
    int groundHits = 0;
    const glm::vec3 spots[] = {
        {-12.0f, 0, -2.0f}, {12.0f, 0, 4.0f}, {-12.5f, 0, 10.0f}, {12.5f, 0, 14.0f}, {0, 0, -9.0f}};
    for (const glm::vec3& spot : spots)
        if (Distance(pic.At(pixel(spot)), ground) < 60) ++groundHits;
    // One of the five spots may miss.
    EXPECT_GE(groundHits, 4);

    // Each level's model shows its own colours: the mean of the model's pixels over its front differs from
    // its neighbours'.
    std::vector<glm::vec3> looks;
    // Levels count from 1, so looks[0] belongs to level 1.
    for (int level = 1; level <= lib.levelCount(); ++level) {
        const float h = lib.Level(level)->height;
        const glm::vec3 base = Tavrin::Gallery::LevelPosition(level);
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                // A 7 x 7 grid on an upright plane 0.3 of the model's height in front of its base
                // point. It spans 0.35 heights to either side and rises from 0.2 to 0.7 of the
                // height, so it scales with each model.
                const glm::vec3 at =
                    base + glm::vec3((static_cast<float>(i) / 6.0f - 0.5f) * 0.7f * h,
                                     (0.2f + 0.5f * static_cast<float>(j) / 6.0f) * h, 0.3f * h);
                const glm::ivec3 c = pic.At(pixel(at));
                // Samples near the ground colour are taken as misses, so they do not pull the mean
                // towards the ground. At least 25 of the 49 samples must remain.
                if (Distance(c, ground) < 60) continue;
                sum += glm::vec3(c);
                ++count;
            }
        EXPECT_GE(count, 25) << "level " << level << " hardly shows";
        // The count check above does not stop the test, so the divisor is kept at 1 or more for a
        // model that does not show at all.
        looks.push_back(sum / static_cast<float>(std::max(1, count)));
    }
    for (size_t i = 1; i < looks.size(); ++i)
        EXPECT_GT(Distance(glm::ivec3(looks[i]), glm::ivec3(looks[i - 1])), 30)
            << "levels " << i << " and " << i + 1;
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// Card pictures: one atlas, each level's model filling the middle of its own cell with a clear margin, and
// each registered as the interface sprite its card names.
TEST_F(GalleryWindow, CardPicturesShowEachLevel) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    const auto& lib = Tavrin::ModelLibrary::Instance();
    // A local sprite atlas receives the cards, leaving the shared default one alone.
    engine::SpriteAtlas sprites;
    const Tavrin::CardPictures::Atlas atlas = Tavrin::CardPictures::Install(renderer, lib, sprites);
    ASSERT_EQ(static_cast<int>(atlas.sprites.size()), lib.levelCount());
    ASSERT_GE(atlas.columns * atlas.rows, lib.levelCount());
    // The atlas is a grid of square cells, so its width in pixels also serves as the row stride in
    // the reads below.
    const int cell = atlas.cellSize, width = atlas.columns * cell;
    ASSERT_EQ(renderer.TextureSize(atlas.texture), glm::ivec2(width, atlas.rows * cell));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadTexture(atlas.texture, rgba));

    std::vector<glm::ivec3> middles;
    for (int level = 1; level <= lib.levelCount(); ++level) {
        SCOPED_TRACE(level);
        // The card's sprite: the atlas cell of its level, bottom left to top right.
        char name[16];
        // Two digits at least, so level 3 is looked up as Card_03.
        std::snprintf(name, sizeof name, "Card_%02d", level);
        const engine::Sprite* sprite = sprites.Find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture, atlas.texture);
        // Cells fill row by row from the top left. With 4 columns and 256-pixel cells, level 6 has
        // index 5, so column 1 and row 1, and its corner is (256, 256).
        const glm::ivec2 corner((level - 1) % atlas.columns * cell, (level - 1) / atlas.columns * cell);
        // uv0 is the sprite's bottom left, and rows grow downwards, so it sits one cell below the
        // corner; uv1 is the top right. For the cell at (256, 256) they are (256, 512) and (512,
        // 256). Rounding absorbs the float error of the normalised coordinates.
        EXPECT_EQ(glm::ivec2(glm::round(sprite->uv0 * glm::vec2(width, atlas.rows * cell))),
                  corner + glm::ivec2(0, cell));
        EXPECT_EQ(glm::ivec2(glm::round(sprite->uv1 * glm::vec2(width, atlas.rows * cell))),
                  corner + glm::ivec2(cell, 0));

        // Takes x and y relative to the cell's top left and returns the pixel's four bytes; index
        // 3 is the alpha.
        auto at = [&](int x, int y) {
            return &rgba[(static_cast<size_t>(corner.y + y) * static_cast<size_t>(width) +
                          static_cast<size_t>(corner.x + x)) *
                         4];
        };
        EXPECT_EQ(at(3, 3)[3], 0) << "corner of the cell";
        EXPECT_EQ(at(cell - 3, cell - 3)[3], 0) << "corner of the cell";
        int opaque = 0;
        glm::ivec3 sum(0);
        // Covers the middle half of the cell each way: with 256 pixels, from 64 up to 192 in steps
        // of 8, so 16 x 16 samples. The cell must be at least 32 pixels wide, or the step would be
        // zero.
        for (int y = cell / 4; y < cell * 3 / 4; y += cell / 32)
            for (int x = cell / 4; x < cell * 3 / 4; x += cell / 32) {
                // Partly transparent pixels are left out, so that only solid model colour enters
                // the mean.
                if (at(x, y)[3] != 255) continue;
                ++opaque;
                sum += glm::ivec3(at(x, y)[0], at(x, y)[1], at(x, y)[2]);
            }
        EXPECT_GT(opaque, 150);  // of 256 samples
        middles.push_back(sum / std::max(1, opaque));
    }
    int distinct = 0;
    // Each comparison adds 0 or 1, and the total must equal the number of neighbouring pairs:
    // every level has to differ from the one before it.
    for (size_t i = 1; i < middles.size(); ++i) distinct += Distance(middles[i], middles[i - 1]) > 30;
    EXPECT_EQ(distinct, static_cast<int>(middles.size()) - 1);
}

}  // namespace

namespace {

// Every environment draws its own ground inside the ring and its overlay colour outside it.
TEST_F(GalleryWindow, EveryEnvironmentShowsItsGroundAndOverlay) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    window.SetSurface(&renderer);
    const auto& lib = Tavrin::ModelLibrary::Instance();
    const std::string path =
        (std::filesystem::temp_directory_path() / "grumbo-environment-test.png").string();
    for (int env = 0; env < lib.environmentCount(); ++env) {
        // A new scene for each pass, so one environment's objects and camera are gone before the
        // next is built. The screenshot file is overwritten each time.
        engine::Scene scene;
        Tavrin::Gallery::Build(scene, env);
        scene.Tick(1.0 / 60.0);
        window.Present(scene);
        ASSERT_TRUE(window.SaveScreenshot(path));
        Picture pic;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &channels, 4);
        ASSERT_NE(data, nullptr);
        pic.rgba.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 4);
        stbi_image_free(data);
        engine::Camera* camera = engine::Camera::main();
        auto pixel = [&](glm::vec3 world) {
            const glm::vec3 v = camera->WorldToViewportPoint(world);
            return glm::vec2(v.x * static_cast<float>(pic.w), (1.0f - v.y) * static_cast<float>(pic.h));
        };
        const Tavrin::EnvironmentLook* look = lib.Environment(env);
        int ground = 0, outside = 0;
        for (glm::vec3 spot :
             {glm::vec3(-12.0f, 0, -2.0f), glm::vec3(12.0f, 0, 4.0f), glm::vec3(0, 0, -9.0f)})
            ground += Distance(pic.At(pixel(spot)), Bytes(look->ground)) < 60;
        // Beyond the ring the overlay floods the ground with the water's colour, lit like the ground.
        for (glm::vec3 spot : {glm::vec3(-20.0f, 0, -22.0f), glm::vec3(20.0f, 0, -22.0f)})
            outside += Distance(pic.At(pixel(spot)), Bytes(look->overlay)) < 60;
        // One of the three ground spots may miss, but both spots beyond the ring must match.
        EXPECT_GE(ground, 2) << look->name;
        EXPECT_EQ(outside, 2) << look->name;
    }
    std::filesystem::remove(path);
}

}  // namespace

namespace {

// Keeps each focus notice in order, so the test can check both the value and how many arrived.
struct FocusRecorder : engine::Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

// Mouse presses, drags and releases reach the pointer queue in canvas units; focus changes reach the scene.
TEST_F(GalleryWindow, MouseAndFocusEventsReachTheGame) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Scene scene;
    auto& focus = scene.CreateObject("Focus").AddComponent<FocusRecorder>();
    scene.Tick(1.0 / 60.0);  // components hear focus changes once started
    engine::PointerInput::Clear();
    // Start-up events would otherwise mix with the pushed ones. Polling drains them, after which
    // both the pointer queue and the recorder are emptied.
    window.PollEvents(scene);  // whatever the window manager sent at start
    engine::PointerInput::Clear();
    focus.seen.clear();

    const glm::ivec2 size = window.windowSize();
    // Only queues the event; nothing reaches the game until PollEvents runs below. Anything other
    // than motion is filled in as a left button event.
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEMOTION, 10, 10);  // hovering is no drag
    push(SDL_MOUSEBUTTONDOWN, size.x / 2, size.y / 2);
    push(SDL_MOUSEMOTION, size.x / 4, size.y / 2);
    push(SDL_MOUSEBUTTONUP, size.x / 4, size.y / 2);
    // Losing the keyboard focus is no leaving; minimising the window is, once.
    for (const uint8_t change :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = change;
        SDL_PushEvent(&lost);
    }
    ASSERT_TRUE(window.PollEvents(scene));

    const glm::ivec4 box = engine::SafeViewport(size);
    // Distance from the left edge of the safe viewport to the window's centre, in window pixels.
    // Pointer positions are measured from that edge, not from the window's.
    const float half = static_cast<float>(size.x) / 2.0f - static_cast<float>(box.x);
    struct Expected {
        engine::PointerPhase phase;
        glm::vec2 canvas;
    };
    // The canvas is 1080 units wide, so pixels are scaled by 1080 over the box width. In a 540 x
    // 960 window filled by the box, the press at x 270 becomes 540 and the drag to 135 becomes
    // 270; the middle row is 960 of 1920.
    const Expected expected[] = {
        {engine::PointerPhase::Down, {half * 1080.0f / static_cast<float>(box.z), 960.0f}},
        {engine::PointerPhase::Move,
         {(half - static_cast<float>(size.x) / 4.0f) * 1080.0f / static_cast<float>(box.z), 960.0f}},
        {engine::PointerPhase::Up,
         {(half - static_cast<float>(size.x) / 4.0f) * 1080.0f / static_cast<float>(box.z), 960.0f}},
    };
    // Polled in the order pushed. A hover that got through would come first and fail the Down
    // check. The tolerance of 2 units allows for whole-pixel mouse positions.
    for (const Expected& e : expected) {
        engine::PointerEvent got;
        ASSERT_TRUE(engine::PointerInput::Poll(got));
        EXPECT_EQ(got.phase, e.phase);
        EXPECT_NEAR(got.canvas.x, e.canvas.x, 2.0f);
        EXPECT_NEAR(got.canvas.y, e.canvas.y, 2.0f);
    }
    engine::PointerEvent extra;
    EXPECT_FALSE(engine::PointerInput::Poll(extra));
    // Exactly one loss from three window events: the focus loss adds none, and hiding after
    // minimising does not repeat it.
    EXPECT_EQ(focus.seen, std::vector<bool>{false});
}

}  // namespace
