/*
 * Checks that drawing a settled scene makes no heap allocations, and that the in-place stable sort
 * orders items as the standard one does. The frame test fills a scene, draws some frames to let
 * buffers grow, and then compares the counter from CountingNew.h before and after further frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "CountingNew.h"
#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/StableSort.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Equal keys keep their order, whatever the input order of the rest.
using StableSortInPlace = FreshStart;

TEST_F(StableSortInPlace, OrdersByKeyAndKeepsEqualKeysInPlace) {
    const std::vector<std::vector<std::pair<int, char>>> cases = {
        {},
        {{1, 'a'}},
        {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}},
        {{3, 'a'}, {3, 'b'}, {3, 'c'}},
        {{5, 'a'}, {4, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}},
    };
    // Taken by value, because the sort rearranges its input and the table is const.
    for (std::vector<std::pair<int, char>> items : cases) {
        std::vector<std::pair<int, char>> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The comparison sees the number alone, while the check below also compares the letters,
        // so swapped equal keys are caught. The third case must become 0e, 1b, 1d, 2a, 2c.
        engine::StableSortInPlace(items.begin(), items.end(),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(items, expected);
    }
}

// Once the queue has grown to the scene, drawing a frame allocates nothing: two cameras, two render queues
// (opaque and overlay), shadows, particles and a line.
using FrameAllocation = FreshStart;

TEST_F(FrameAllocation, ASteadyFrameAllocatesNothing) {
    engine::Scene scene;
    engine::NullRenderer renderer;
    for (float depth : {0.0f, 1.0f}) {
        engine::GameObject& c = scene.CreateObject("Camera");
        c.transform().SetLocalPosition({0, 40, -40});
        c.transform().LookAt({0, 0, 0});
        c.AddComponent<engine::Camera>().depth = depth;
    }
    auto box = engine::MeshBuilder().Add({.shape = engine::PrimitiveShape::Box}).Build();
    auto lit = std::make_shared<engine::Material>("Lit");
    auto overlay = std::make_shared<engine::Material>("Overlay");
    // A different queue number keeps the two materials in separate render queues.
    overlay->renderQueue = lit->renderQueue + 1;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject& o = scene.CreateObject("Thing");
        o.transform().SetLocalPosition(
            {static_cast<float>(i % 8) * 2.0f, 0, static_cast<float>(i / 8) * 2.0f});
        // Multiples of 3 get the overlay material: 14 of the 40 objects, leaving 26 lit. They
        // share one mesh.
        o.AddComponent<engine::MeshRenderer>(box, i % 3 ? lit : overlay).shadowRadius = 1.0f;
    }
    scene.CreateObject("Fx").AddComponent<engine::ParticleSystem>().burstOnEnable = 8;
    scene.CreateObject("Ring").AddComponent<engine::LineRenderer>().SetPositionCount(12);
    // These frames may allocate. They must come after the last change to the scene and before the
    // counter is read, or growth would be counted below.
    for (int i = 0; i < 3; ++i) renderer.RenderFrame(scene);

    const long before = counting_new::allocations.load();
    for (int i = 0; i < 10; ++i) renderer.RenderFrame(scene);
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    // A frame that drew nothing would allocate nothing either, so this makes sure that real work
    // was measured.
    EXPECT_GE(renderer.lastFrameStats().drawCalls, 4);
}

}  // namespace
