#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"

namespace {

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

/// How many of the band's triangles hold the point (x, z).
int Cover(const std::vector<glm::vec3>& band, glm::vec2 p) {
    int n = 0;
    for (size_t i = 0; i + 2 < band.size(); i += 3) {
        const glm::vec2 a(band[i].x, band[i].z), b(band[i + 1].x, band[i + 1].z),
            c(band[i + 2].x, band[i + 2].z);
        const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        n += (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    }
    return n;
}

struct BandCase {
    std::string name;
    std::vector<glm::vec2> points;
    float width;
};

// Every point of the band lies in exactly one of its triangles, at the joints too: on the outside of a turn
// separate segments leave a notch uncovered, on the inside they cover it twice.
TEST(LineBand, CoversTheLineOnceOnBothSidesOfEveryJoint) {
    std::vector<glm::vec2> ring;
    for (int i = 0; i <= 24; ++i) {
        const float a = static_cast<float>(i % 24) / 24.f * 6.2831853f;
        ring.push_back({std::sin(a) * 10.f, std::cos(a) * 10.f});
    }
    const std::vector<BandCase> cases{
        {"closed ring", ring, 1.f},
        {"open bend", {{0, 0}, {4, 0}, {6, 3}, {6, 8}}, 0.5f},
        {"closed square", {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}, 0.8f},
    };
    engine::Scene scene;
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& line = scene.CreateObject(c.name).AddComponent<engine::LineRenderer>();
        line.width = c.width;
        const int n = static_cast<int>(c.points.size());
        line.SetPositionCount(n);
        for (int i = 0; i < n; ++i)
            line.SetPosition(i,
                             {c.points[static_cast<size_t>(i)].x, 0.f, c.points[static_cast<size_t>(i)].y});
        std::vector<glm::vec3> band;
        line.BuildBand(band, 0.05f);
        ASSERT_EQ(band.size(), static_cast<size_t>(6 * (n - 1)));
        EXPECT_FLOAT_EQ(band[0].y, 0.05f);
        const bool closed = c.points.front() == c.points.back();
        for (int i = 0; i + 1 < n; ++i) {
            const glm::vec2 a = c.points[static_cast<size_t>(i)], b = c.points[static_cast<size_t>(i + 1)];
            const glm::vec2 dir = glm::normalize(b - a), side(-dir.y, dir.x);
            // Inside the segment, near both edges and near both ends.
            for (float t : {0.02f, 0.37f, 0.98f})
                for (float s : {-0.45f, -0.2f, 0.3f, 0.45f})
                    EXPECT_EQ(Cover(band, a + (b - a) * t + side * (s * c.width)), 1) << "segment " << i;
            // Beyond the band nothing.
            EXPECT_EQ(Cover(band, a + (b - a) * 0.5f + side * (0.6f * c.width)), 0);
            // At the joint ending this segment, on both sides of the turn.
            const bool inner = i + 2 < n || closed;
            if (!inner) continue;
            const glm::vec2 next = c.points[static_cast<size_t>(i + 2 < n ? i + 2 : 1)];
            const glm::vec2 dirNext = glm::normalize(next - b), sideNext(-dirNext.y, dirNext.x);
            const glm::vec2 bisector = glm::normalize(side + sideNext);
            for (float s : {-0.45f, 0.45f})
                EXPECT_EQ(Cover(band, b + bisector * (s * c.width) + dirNext * 1e-3f), 1)
                    << "joint " << i + 1;
        }
    }
}

}  // namespace
