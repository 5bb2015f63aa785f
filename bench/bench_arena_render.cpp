// An arena-like frame drawn in a real window: 1600 small creatures and 30 characters in view on an
// environment with its ring. Run under xvfb-run at 720x1280; reports draw calls, triangles and resident
// memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Gles3Renderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/ui/world/ModelLibrary.h"

namespace {

// Reads the status text word by word: a key other than the wanted one has the rest of its line
// thrown away, so the next word read is again a key. The kernel gives the figure in kB, so 204800
// comes back as 200. If the file cannot be opened or has no such key, the result is 0.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Points on the ground that the camera sees, away from the screen edges.
glm::vec3 PointInView(const engine::Camera& camera) {
    // Draws points until one passes, with no limit on the tries: the camera must already be placed
    // so that it sees part of this rectangle of ground, or the loop never ends.
    for (;;) {
        const glm::vec3 p(engine::Random::Range(-30.0f, 30.0f), 0.0f, engine::Random::Range(-10.0f, 45.0f));
        const glm::vec3 v = camera.WorldToViewportPoint(p);
        // The depth test comes with the others because a point behind the camera can still project
        // to x and y inside the margins.
        if (v.z > 0 && v.x > 0.03f && v.x < 0.97f && v.y > 0.03f && v.y < 0.97f) return p;
    }
}

// The fixed seed makes every run draw the same layout. The camera has to be in position before the
// creatures and enemies are made, as PointInView tests each place against it.
void BuildArena(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    const auto& lib = Tavrin::ModelLibrary::Instance();
    engine::Random::Seed(7);
    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = lib.Environment(0)->background;
    // Behind and above the user's character, looking ahead along +z.
    cameraObject.transform().SetLocalPosition({0.0f, 24.0f, -16.0f});
    cameraObject.transform().LookAt({0.0f, 0.0f, 6.0f});

    engine::GameObject& env = lib.BuildEnvironment(scene, 0, nullptr);
    env.transform().Find("GroundMainCollider")->SetLocalScale({100.0f, 1.0f, 100.0f});
    engine::GameObject& ring = scene.CreateObject("BattleRoyale");
    engine::GameObject& shape = scene.CreateObject("Shape", &ring.transform());
    shape.transform().SetLocalScale({10.0f, 1.0f, 10.0f});
    lib.DecorateRingOverlay(shape, 0)->SetFloat("_BackgroundCutoff", 0.7f);
    auto& outline = ring.AddComponent<engine::LineRenderer>();
    outline.SetPositionCount(181);
    // 181 points in steps of 2 degrees close the circle: i = 45 is 90 degrees, and i = 180 wraps
    // to angle 0, so the last point equals the first exactly, without a rounding gap.
    for (int i = 0; i <= 180; ++i) {
        const float a = glm::radians(2.0f * static_cast<float>(i % 180));
        outline.SetPosition(i, {std::sin(a) * 35.5f, 0.0f, std::cos(a) * 35.5f});
    }
    for (int i = 0; i < 1600; ++i) {
        engine::GameObject& c = scene.CreateObject("Collectible");
        c.layer = 9;
        c.transform().SetLocalPosition(PointInView(camera));
        c.transform().SetEulerAngles({0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f});
        lib.Decorate(c, "Chicken", 0);
        // Odd creatures play one idle clip and even ones the other, 800 of each.
        c.GetComponent<engine::Animator>()->Play(i % 2 ? "Idle-2" : "Idle", engine::Random::Value());
    }
    for (int i = 0; i < 30; ++i) {
        engine::GameObject& e = scene.CreateObject("Enemy");
        e.transform().SetLocalPosition(PointInView(camera));
        lib.Decorate(e, "Enemy", engine::Random::Range(1, lib.levelCount() + 1));
        e.GetComponent<engine::Animator>()->Play("Run", engine::Random::Value());
    }
}

// The scene is declared after the window and the renderer, so it is destroyed first, while both
// still exist.
void BM_ArenaFrame(benchmark::State& state) {
    engine::SdlWindow window;
    if (!window.ok()) {
        // Without a usable window the benchmark is reported as failed; the return keeps the code
        // below from running on it.
        state.SkipWithError(window.error().c_str());
        return;
    }
    engine::Gles3Renderer renderer;
    window.SetSurface(&renderer);
    engine::Time::Reset();
    engine::Scene scene;
    BuildArena(scene);
    for (int i = 0; i < 10; ++i) {  // warm up: meshes uploaded, buffers grown
        scene.Tick(1.0 / 60.0);
        window.Present(scene);
    }
    // Taken after the warm-up and before the timed loop, so it includes the uploaded meshes but no
    // growth during the measurement.
    const double rss = ResidentMegabytes();
    for (auto _ : state) {
        scene.Tick(1.0 / 60.0);
        window.Present(scene);
    }
    // These two counters describe the last frame drawn, not an average over the run.
    state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.lastFrameStats().triangles);
    state.counters["rss_mb"] = rss;
    // A rate counter is divided by the elapsed time: 120 iterations in 2 seconds show as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (const char* shot = std::getenv("GRUMBO_BENCH_SHOT")) window.SaveScreenshot(shot);
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
