#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ManualClock.h"
#include "engine/platform/ManualNetworkTime.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/GameScene.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/ModelLibrary.h"
#include "game/ui/ModelViews.h"

namespace Tavrin {
namespace {

namespace fs = std::filesystem;

bool ShadeOf(glm::vec3 pixel, glm::vec4 color) {
    const glm::vec3 c(color);
    const float k = glm::dot(pixel, c) / glm::max(glm::dot(c, c), 1e-4f);
    return k > 0.45f && k < 1.35f && glm::length(pixel - k * c) < 0.07f;
}

/// The arena scene with the window's views on a temporary store and a set clock; the bot stays out, so the
/// user's character stands still at the centre.
class ArenaWindowRing : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("grumbo-arena-ring-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        SettingsLibrary::LoadCurrent(SettingsLibrary::DefaultFolder());
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(folder_ / "store.db"));
        engine::Clock::SetCurrent(std::make_unique<engine::ManualClock>(1'700'006'400 + 3600));
        engine::NetworkTime::SetCurrent(std::make_unique<engine::ManualNetworkTime>(0.0));
        Config::Reset();
        engine::Time::Reset();
        engine::Random::Seed(5);
        ModelViews::Install();
    }
    void TearDown() override {
        scene_.reset();
        ModelViews::Uninstall();
        Config::Reset();
        engine::NetworkTime::SetCurrent(nullptr);
        engine::Clock::SetCurrent(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void Build() {
        scene_ = std::make_unique<engine::Scene>();
        parts_ = ArenaAutoplay::Build(*scene_, false);
        GameSceneParts views;
        views.arena = parts_.arena;
        GameScene::AddWindowViews(views);
        Run(1.f / 60.f);
    }
    void Run(float seconds, engine::SdlWindow* window = nullptr) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            scene_->Tick(1.0 / 60.0);
            if (window) window->Present(*scene_);
        }
    }
    void StartMatch() {
        EventManager::Instance->SendEvent(GameEventType::PrepareForMatch);
        Run(parts_.director->countdown + 0.1f);
        ASSERT_TRUE(Config::isMatchActive());
    }
    const engine::MeshRenderer* UserModel() const {
        std::vector<engine::MeshRenderer*> renderers;
        parts_.arena.player->body->gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers,
                                                                                              false);
        return renderers.empty() ? nullptr : renderers.front();
    }

    fs::path folder_;
    std::unique_ptr<engine::Scene> scene_;
    ArenaHeadless parts_;
};

// Each level change hangs that level's model under the user's body, with its animator.
TEST_F(ArenaWindowRing, TheUsersModelIsThatOfItsLevel) {
    Build();
    const ModelLibrary& lib = ModelLibrary::Instance();
    Player& user = *parts_.arena.player;
    for (int level : {1, 2, 5, lib.levelCount(), 3}) {
        user.SetLevel(level);
        Run(1.f / 60.f);
        const engine::MeshRenderer* shown = UserModel();
        ASSERT_NE(shown, nullptr) << level;
        EXPECT_EQ(shown->mesh, lib.Level(level)->mesh) << level;
        EXPECT_NE(shown->gameObject().GetComponent<engine::Animator>(), nullptr) << level;
    }
}

// A small ring late in the match: the ground inside, the overlay's colour outside, the outline on the ring.
TEST_F(ArenaWindowRing, TheOverlayHidesTheGroundOutsideTheRingAndTheOutlineShows) {
    engine::SdlWindow window;
    if (!window.ok()) GTEST_SKIP() << "no display: " << window.error();
    engine::Gles3Renderer renderer;
    ASSERT_TRUE(renderer.ok());
    window.SetSurface(&renderer);
    Build();
    StartMatch();

    BattleRoyale& ring = *parts_.arena.battleRoyale;
    // Late in the match without playing it through: the clock jumps, the frames after it shrink the ring.
    engine::Time::Advance(0.85 * static_cast<double>(Gamification::Instance->matchDuration()));
    ring.GameEventHandler(GameEventType::ShowBattleRoyale);
    Run(0.2f, &window);
    const float r = ring.radius();
    ASSERT_LT(r, 0.5f * ring.startRadius());

    const fs::path shot = folder_ / "ring.png";
    ASSERT_TRUE(window.SaveScreenshot(shot.string()));
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);

    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Only points well inside the picture count.
    auto pixelOf = [&](glm::vec3 world, glm::ivec2& at) {
        const glm::vec3 v = camera->WorldToViewportPoint(world);
        if (v.z <= 0.f || v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.9f) return false;
        at = {static_cast<int>(v.x * static_cast<float>(w)),
              static_cast<int>((1.f - v.y) * static_cast<float>(h))};
        return true;
    };
    auto colorAt = [&](glm::ivec2 p) {
        const unsigned char* px =
            &rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.f;
    };

    const EnvironmentLook& look = *ModelLibrary::Instance().Environment(0);
    int inside = 0, insideGround = 0, outside = 0, outsideShaded = 0, onRing = 0, ringDrawn = 0;
    for (int i = 0; i < 36; ++i) {
        const float a = glm::radians(10.f * static_cast<float>(i));
        const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
        glm::ivec2 p;
        if (pixelOf(dir * (0.6f * r), p)) {
            ++inside;
            insideGround += ShadeOf(colorAt(p), look.ground);
        }
        if (pixelOf(dir * (r + 4.f), p)) {
            ++outside;
            const glm::vec3 c = colorAt(p);
            outsideShaded +=
                glm::length(c - glm::vec3(look.overlay)) < glm::length(c - glm::vec3(look.ground));
        }
        if (pixelOf(dir * (r + 0.5f), p)) {
            ++onRing;
            bool found = false;
            for (int dy = -4; dy <= 4 && !found; ++dy)
                for (int dx = -4; dx <= 4 && !found; ++dx)
                    found = ShadeOf(
                        colorAt(glm::clamp(p + glm::ivec2(dx, dy), glm::ivec2(0), glm::ivec2(w - 1, h - 1))),
                        look.ring);
            ringDrawn += found;
        }
    }
    ASSERT_GE(inside, 8);
    ASSERT_GE(outside, 8);
    ASSERT_GE(onRing, 8);
    EXPECT_GE(insideGround, inside * 2 / 3);
    EXPECT_GE(outsideShaded, outside * 3 / 4);
    EXPECT_GE(ringDrawn, onRing * 3 / 4);
}

}  // namespace
}  // namespace Tavrin
