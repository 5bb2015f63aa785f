#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "FreshStart.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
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
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCell.h"
#include "game/arena/Player.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/scene/ArenaAutoplay.h"
#include "game/scene/GameScene.h"
#include "game/state/GameSettings.h"
#include "game/state/Gamification.h"
#include "game/state/SettingsLibrary.h"
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/ModelViews.h"

namespace Tavrin {
namespace {

namespace fs = std::filesystem;

bool ShadeOf(glm::vec3 pixel, glm::vec4 color) {
    const glm::vec3 c(color);
    const float k = glm::dot(pixel, c) / glm::max(glm::dot(c, c), 1e-4f);
    return k > 0.45f && k < 1.35f && glm::length(pixel - k * c) < 0.07f;
}

// A saved window frame, with the pixels of world points seen through the main camera.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;

    bool Load(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!data) return false;
        rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
        return true;
    }
    // Only points well inside the picture count.
    bool PixelOf(glm::vec3 world, glm::ivec2& at) const {
        const glm::vec3 v = engine::Camera::main()->WorldToViewportPoint(world);
        if (v.z <= 0.f || v.x < 0.05f || v.x > 0.95f || v.y < 0.05f || v.y > 0.9f) return false;
        at = {static_cast<int>(v.x * static_cast<float>(w)),
              static_cast<int>((1.f - v.y) * static_cast<float>(h))};
        return true;
    }
    glm::vec3 ColorAt(glm::ivec2 p) const {
        p = glm::clamp(p, glm::ivec2(0), glm::ivec2(w - 1, h - 1));
        const unsigned char* px =
            &rgba[(static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4];
        return glm::vec3(px[0], px[1], px[2]) / 255.f;
    }
    // Whether some pixel within reach of p is a shade of the colour.
    bool Near(glm::ivec2 p, int reach, glm::vec4 color) const {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (ShadeOf(ColorAt(p + glm::ivec2(dx, dy)), color)) return true;
        return false;
    }
};

/// The arena scene with the window's views on a temporary store and a set clock; the bot stays out, so the
/// user's character stands still at the centre.
class ArenaWindowRing : public FreshStart {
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
        renderer_.reset();
        window_.reset();
        ModelViews::Uninstall();
        Config::Reset();
        engine::NetworkTime::SetCurrent(nullptr);
        engine::Clock::SetCurrent(nullptr);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // league 0 keeps the stored one; another is made the one played before the first frame.
    void Build(int league = 0) {
        scene_ = std::make_unique<engine::Scene>();
        parts_ = ArenaAutoplay::Build(*scene_, false);
        GameSceneParts views;
        views.arena = parts_.arena;
        GameScene::AddWindowViews(views);
        if (league > 0) ArenaAutoplay::SelectLeague(*parts_.gamification, league);
        Run(1.f / 60.f);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            scene_->Tick(1.0 / 60.0);
            if (window_) window_->Present(*scene_);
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

    // The window and its renderer; false when there is no display.
    bool OpenWindow() {
        window_ = std::make_unique<engine::SdlWindow>();
        if (!window_->ok()) return false;
        renderer_ = std::make_unique<engine::Gles3Renderer>();
        window_->SetSurface(renderer_.get());
        return renderer_->ok();
    }
    Shot Save(const std::string& name) {
        const fs::path file = folder_ / name;
        Shot shot;
        EXPECT_TRUE(window_->SaveScreenshot(file.string()));
        EXPECT_TRUE(shot.Load(file));
        return shot;
    }

    fs::path folder_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::Gles3Renderer> renderer_;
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

// A newly selected environment brings its palette and a ground as wide as the arena.
TEST_F(ArenaWindowRing, ASelectedEnvironmentShowsItsLookAtFullSize) {
    Build();
    const engine::Transform* before = parts_.arena.battleRoyale->ground;
    ASSERT_NE(before, nullptr);
    const glm::vec3 width = before->localScale();
    Gamification& game = *Gamification::Instance;
    game.environments = {1, 2};  // the first bought, the second selected
    EventManager::Instance->SendEvent(GameEventType::UpdateEnvironment);
    Run(0.1f);

    const ModelLibrary& lib = ModelLibrary::Instance();
    EXPECT_EQ(lib.currentEnvironment(), 1);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main()->backgroundColor, lib.Environment(1)->background);
    const engine::Transform* ground = parts_.arena.battleRoyale->ground;
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(ground, before);
    EXPECT_EQ(ground->localScale(), width);
}

// A small ring late in the match: the ground inside, the overlay's colour outside, the outline on the ring.
TEST_F(ArenaWindowRing, TheOverlayHidesTheGroundOutsideTheRingAndTheOutlineShows) {
    if (!OpenWindow()) GTEST_SKIP() << "no display";
    Build();
    StartMatch();

    BattleRoyale& ring = *parts_.arena.battleRoyale;
    // Late in the match without playing it through: the clock jumps, the frames after it shrink the ring.
    engine::Time::Advance(0.85 * static_cast<double>(Gamification::Instance->matchDuration()));
    ring.GameEventHandler(GameEventType::ShowBattleRoyale);
    Run(0.2f);
    const float r = ring.radius();
    ASSERT_LT(r, 0.5f * ring.startRadius());
    const Shot shot = Save("ring.png");

    const EnvironmentLook& look = *ModelLibrary::Instance().Environment(0);
    int inside = 0, insideGround = 0, outside = 0, outsideShaded = 0, onRing = 0, ringDrawn = 0;
    for (int i = 0; i < 36; ++i) {
        const float a = glm::radians(10.f * static_cast<float>(i));
        const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
        glm::ivec2 p;
        if (shot.PixelOf(dir * (0.6f * r), p)) {
            ++inside;
            insideGround += ShadeOf(shot.ColorAt(p), look.ground);
        }
        if (shot.PixelOf(dir * (r + 4.f), p)) {
            ++outside;
            const glm::vec3 c = shot.ColorAt(p);
            outsideShaded +=
                glm::length(c - glm::vec3(look.overlay)) < glm::length(c - glm::vec3(look.ground));
        }
        if (shot.PixelOf(dir * (r + 0.5f), p)) {
            ++onRing;
            ringDrawn += shot.Near(p, 4, look.ring);
        }
    }
    ASSERT_GE(inside, 8);
    ASSERT_GE(outside, 8);
    ASSERT_GE(onRing, 8);
    EXPECT_GE(insideGround, inside * 2 / 3);
    EXPECT_GE(outsideShaded, outside * 3 / 4);
    EXPECT_GE(ringDrawn, onRing * 3 / 4);
}

// The whole field with a model on every creature and 30 rivals around the user: each rival shows its
// level's colour, and the frame keeps to the budget of 30 draw calls and 150k triangles. Prints the figures.
TEST_F(ArenaWindowRing, AFullFieldAndThirtyRivalsKeepToTheDrawBudget) {
    if (!OpenWindow()) GTEST_SKIP() << "no display";
    // The league with the widest arena holds the most creatures.
    const std::vector<LeagueData>& leagues =
        SettingsLibrary::Current().gameSettingsLib[0].progression.leagues;
    const auto widest = std::max_element(leagues.begin(), leagues.end(), [](const auto& a, const auto& b) {
        return a.areaStartRadius < b.areaStartRadius;
    });
    Build(static_cast<int>(widest - leagues.begin()) + 1);
    StartMatch();
    const ModelLibrary& lib = ModelLibrary::Instance();
    CollectibleManager& field = *parts_.arena.collectibleManager;
    for (GridCell* cell : field.cells) cell->SetCellActive(true);

    // Rivals of every level on a grid around the user, far enough apart that none touches another, and
    // blind, so that none hunts another.
    Run(1.f / 60.f);  // the camera takes its place behind the user
    const glm::vec3 user = parts_.arena.player->transform().position();
    Shot bounds;
    bounds.w = bounds.h = 1;
    std::vector<Enemy*> rivals;
    for (int row = -3; row < 14 && rivals.size() < 30; ++row)
        for (int column = -5; column <= 5 && rivals.size() < 30; ++column) {
            const glm::vec3 p =
                user + glm::vec3(3.6f * static_cast<float>(column), 0.f, 3.6f * static_cast<float>(row));
            glm::ivec2 unused;
            if ((row == 0 && column == 0) || !bounds.PixelOf(p, unused)) continue;
            Gamification::Instance->participants.push_back("Rival");
            const int level = 1 + static_cast<int>(rivals.size()) % lib.levelCount();
            Enemy& e = CharacterManager::Instance->CreateEnemy(level, 0, p, p, EnemyBehaviour::None);
            e.SetState(CharacterState::Idle);
            e.Stop();
            if (engine::Transform* sense = e.transform().Find("Sense")) sense->gameObject().SetActive(false);
            rivals.push_back(&e);
        }
    ASSERT_EQ(rivals.size(), 30u);
    Run(0.5f);

    int bodies = 0;
    for (const Collectible* c : field.staticCollectibles) bodies += c->body && c->body->activeInHierarchy();
    using Clock = std::chrono::steady_clock;
    const int frames = 120;
    const auto start = Clock::now();
    Run(static_cast<float>(frames) / 60.f);
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
    const engine::FrameStats stats = renderer_->lastFrameStats();
    std::cout << "arena frame: " << bodies << " of " << field.count << " creatures with models, "
              << rivals.size() << " rivals, " << stats.drawCalls << " draw calls, " << stats.triangles
              << " triangles, " << frameMs << " ms a frame (simulation and drawing)\n";
    EXPECT_GE(bodies, field.count * 9 / 10);
    EXPECT_LE(stats.drawCalls, 30);
    EXPECT_LE(stats.triangles, 150000);

    const Shot shot = Save("field.png");
    int seen = 0, colored = 0;
    for (const Enemy* e : rivals) {
        if (!e->gameObject().activeInHierarchy()) continue;
        glm::ivec2 p;
        if (!shot.PixelOf(e->transform().position() + glm::vec3(0.f, 0.5f, 0.f), p)) continue;
        ++seen;
        colored += shot.Near(p, 6, lib.Level(e->level())->bodyColor);
    }
    ASSERT_GE(seen, 15);
    EXPECT_GE(colored, seen * 2 / 3);
}

}  // namespace
}  // namespace Tavrin
