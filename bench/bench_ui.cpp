// The interface's per-frame costs: building a full screen's quads, batching them by texture, a hit test,
// stepping the tweens.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// A busy screen: a grid of 150 icons and panels, every third one with a two-run rich text label.
Canvas& BuildScreen(Scene& scene) {
    Scene::Batch batch(scene);
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    for (int i = 0; i < 150; ++i) {
        // Ten columns 100 apart and fifteen rows 110 apart: item 0 sits at (-450, -800) and item
        // 149 at (450, 740). Odd and even items alternate sprite and image type, so neighbours in
        // creation order differ.
        Image& image =
            Widgets::CreateImage(scene, "Item", &canvas.transform(),
                                 {.rect = {.size = {100, 100},
                                           .position = {static_cast<float>(i % 10) * 100.f - 450.f,
                                                        static_cast<float>(i / 10) * 110.f - 800.f}},
                                  .sprite = i % 2 ? "gold" : "panel",
                                  .type = i % 2 ? ImageType::Simple : ImageType::Sliced});
        // Gives 50 labels, on panels and gold icons in turn, since items 0, 3, 6 and so on
        // alternate between even and odd.
        if (i % 3 == 0)
            Widgets::CreateText(scene, "Label", &image.transform(),
                                {.rect = {.size = {300, 60}}, .text = "等级 12 <color=#FFF100>GO</color>"});
    }
    return canvas;
}

void BM_BuildQuads(benchmark::State& state) {
    Scene scene;
    Canvas& canvas = BuildScreen(scene);
    canvas.BuildQuads();  // first build lays out the texts and makes their glyphs
    size_t quads = 0;
    for (auto _ : state) quads = canvas.BuildQuads().size();
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_BuildQuads);

void BM_BatchQuads(benchmark::State& state) {
    Scene scene;
    Canvas& canvas = BuildScreen(scene);
    // Built once outside the loop, so building is not timed. The graphic starts are read from the
    // same canvas after this build and belong to it.
    const std::vector<Quad2D>& quads = canvas.BuildQuads();
    UiBatcher batcher;
    int draws = 0;
    for (auto _ : state) {
        const std::vector<Quad2D>& out = batcher.Batch(quads, canvas.graphicStarts());
        draws = 0;
        // A draw starts at the first quad and wherever the texture differs from the one before:
        // textures A, A, B, A count as 3. The test for 0 comes first, so no quad before the start
        // is read.
        for (size_t i = 0; i < out.size(); ++i) draws += i == 0 || out[i].texture != out[i - 1].texture;
    }
    // The same count over the order before batching, for comparison.
    int before = 0;
    for (size_t i = 0; i < quads.size(); ++i) before += i == 0 || quads[i].texture != quads[i - 1].texture;
    state.counters["draws_before"] = before;
    state.counters["draws_after"] = draws;
}
BENCHMARK(BM_BatchQuads);

void BM_RaycastAll(benchmark::State& state) {
    Scene scene;
    Canvas& canvas = BuildScreen(scene);
    std::vector<UiHit> hits;
    for (auto _ : state) {
        canvas.RaycastAll({540.f, 960.f}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAll);

void BM_TweenerStep(benchmark::State& state) {
    Scene scene;
    Tweener* tweener;
    {
        // The inner block ends the batch before the tweens are added, while the pointer declared
        // outside stays usable.
        Scene::Batch batch(scene);
        tweener = &scene.CreateObject("Tweener").AddComponent<Tweener>();
    }
    float sink = 0.f;
    // The callbacks hold sink by reference, so it has to outlive every step below. Each tween
    // lasts 2 seconds, or 120 steps one way.
    for (int64_t i = 0; i < state.range(0); ++i)
        tweener->Value(nullptr, 0.f, 1.f, 2.f).SetEase("easeInOutCubic").SetPingPong().OnUpdate([&](float v) {
            sink += v;
        });
    for (auto _ : state) {
        // The global clock moves by the same sixtieth of a second as the step, keeping the two in
        // line.
        Time::Advance(1.0 / 60.0);
        tweener->Step(1.f / 60.f);
    }
    // Marks the sum as used, so the compiler cannot discard the callbacks' work.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_TweenerStep)->Arg(50)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
