#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FreshStart.h"
#include "engine/ui/UiBatcher.h"

using namespace engine;

namespace {

/// An axis-aligned quad x..x+w, y..y+h; its colour's red channel names it, so the result can be traced back.
Quad2D Box(float x, float y, float w, float h, uint32_t texture, int name) {
    Quad2D q;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    q.texture = texture;
    q.color = {static_cast<float>(name), 1.f, 1.f, 1.f};
    return q;
}

int NameOf(const Quad2D& q) {
    return static_cast<int>(q.color.r);
}

int Draws(const std::vector<Quad2D>& quads) {
    int draws = 0;
    for (size_t i = 0; i < quads.size(); ++i)
        if (i == 0 || quads[i].texture != quads[i - 1].texture) ++draws;
    return draws;
}

bool Overlap(const Quad2D& a, const Quad2D& b) {
    return a.corners[0].x < b.corners[2].x && b.corners[0].x < a.corners[2].x &&
           a.corners[0].y < b.corners[2].y && b.corners[0].y < a.corners[2].y;
}

}  // namespace

using UiBatcherTest = FreshStart;

// Each case: quads in tree order, one graphic each; the order they must come out in, and the draws.
TEST_F(UiBatcherTest, JoinsTexturesWhereNothingOverlapsAndKeepsTheOrderWhereSomethingDoes) {
    struct Case {
        std::string what;
        std::vector<Quad2D> quads;
        std::vector<int> order;
        int draws;
    };
    const std::vector<Case> cases = {
        {"slots side by side: panel, picture, label each",
         {Box(0, 0, 100, 100, 1, 0), Box(10, 10, 80, 60, 2, 1), Box(10, 80, 80, 15, 3, 2),
          Box(200, 0, 100, 100, 1, 3), Box(210, 10, 80, 60, 2, 4), Box(210, 80, 80, 15, 3, 5)},
         {0, 3, 1, 4, 2, 5},
         3},
        {"a stack on one spot keeps its order",
         {Box(0, 0, 50, 50, 1, 0), Box(0, 0, 50, 50, 2, 1), Box(0, 0, 50, 50, 1, 2)},
         {0, 1, 2},
         3},
        {"a later quad of the same texture joins below what covers neither",
         {Box(0, 0, 50, 50, 1, 0), Box(0, 0, 50, 50, 2, 1), Box(100, 0, 50, 50, 1, 2)},
         {0, 2, 1},
         2},
        {"quads whose edges only touch do not overlap",
         {Box(0, 0, 50, 50, 1, 0), Box(50, 0, 50, 50, 2, 1), Box(0, 50, 50, 50, 1, 2)},
         {0, 2, 1},
         2},
        {"the same texture over itself keeps its order in one draw",
         {Box(0, 0, 100, 100, 1, 0), Box(10, 10, 20, 20, 1, 1), Box(200, 0, 10, 10, 2, 2),
          Box(15, 15, 5, 5, 1, 3)},
         {0, 1, 3, 2},
         2},
        {"a layer starts with the texture the one below ended on",
         {Box(0, 0, 10, 10, 1, 0), Box(100, 0, 10, 10, 2, 1), Box(100, 0, 10, 10, 1, 2),
          Box(0, 0, 10, 10, 2, 3)},
         {0, 1, 3, 2},
         3},
    };
    UiBatcher batcher;
    for (const Case& c : cases) {
        std::vector<uint32_t> starts(c.quads.size());
        for (uint32_t i = 0; i < starts.size(); ++i) starts[i] = i;
        const std::vector<Quad2D>& out = batcher.Batch(c.quads, starts);
        std::vector<int> order;
        for (const Quad2D& q : out) order.push_back(NameOf(q));
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_EQ(Draws(out), c.draws) << c.what;
    }
}

// A graphic's quads stay together in their own order even where they do not overlap (a text's glyphs), and
// quads that overlap in a crowd of random ones never change their order; nothing is lost or added.
TEST_F(UiBatcherTest, ACrowdOfRandomQuadsKeepsEveryOverlappingPairInOrder) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.f, 1000.f), size(5.f, 200.f);
    std::uniform_int_distribution<uint32_t> texture(0, 3);
    std::vector<Quad2D> quads;
    std::vector<uint32_t> starts;
    for (int i = 0; i < 600; ++i) {
        if (i % 3 == 0) starts.push_back(static_cast<uint32_t>(i));
        quads.push_back(Box(at(random), at(random), size(random), size(random), texture(random), i));
    }
    UiBatcher batcher;
    const std::vector<Quad2D>& out = batcher.Batch(quads, starts);
    ASSERT_EQ(out.size(), quads.size());
    std::vector<int> position(quads.size(), -1);
    for (size_t k = 0; k < out.size(); ++k)
        position[static_cast<size_t>(NameOf(out[k]))] = static_cast<int>(k);
    ASSERT_EQ(std::count(position.begin(), position.end(), -1), 0);
    for (size_t j = 0; j < quads.size(); ++j)
        for (size_t i = 0; i < j; ++i) {
            if (!Overlap(quads[i], quads[j])) continue;
            ASSERT_LT(position[i], position[j]) << "quads " << i << " and " << j << " overlap";
        }
    EXPECT_LT(Draws(out), Draws(quads));
    // One graphic's quads of one texture stay next to each other: a text's run is never split.
    for (size_t i = 1; i < quads.size(); ++i) {
        const bool sameRun = std::find(starts.begin(), starts.end(), i) == starts.end() &&
                             quads[i].texture == quads[i - 1].texture;
        if (sameRun) {
            EXPECT_EQ(position[i], position[i - 1] + 1) << i;
        }
    }
}
