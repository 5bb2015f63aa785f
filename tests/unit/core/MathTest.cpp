#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include "FreshStart.h"

namespace {

using engine::Math;

// Distance in units of the last place between two floats of one sign.
int64_t Ulps(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if ((ia < 0) != (ib < 0)) return a == b ? 0 : INT64_MAX;
    return std::llabs(static_cast<int64_t>(ia) - ib);
}

std::vector<float> Angles() {
    std::vector<float> xs = {0.f,        1e-30f,     1e-7f,      0.5f,  0.7853982f,
                             1.5707964f, 3.1415927f, 6.2831855f, 100.f, 12345.678f};
    for (int i = -4000; i <= 4000; ++i) xs.push_back(static_cast<float>(i) * 0.0123457f);
    for (size_t i = 0, n = xs.size(); i < n; ++i) xs.push_back(-xs[i]);
    return xs;
}

using MathTest = FreshStart;

TEST_F(MathTest, TrigonometryIsWithinOneUlpOfTheTrueValue) {
    for (float x : Angles()) {
        const float s = static_cast<float>(std::sin(static_cast<double>(x)));
        const float c = static_cast<float>(std::cos(static_cast<double>(x)));
        EXPECT_LE(Ulps(Math::Sin(x), s), 1) << x;
        EXPECT_LE(Ulps(Math::Cos(x), c), 1) << x;
        // Near a zero of the function a relative unit is tiny: allow an absolute 1e-7 there.
        if (std::fabs(s) < 1e-3f) {
            EXPECT_NEAR(Math::Sin(x), s, 1e-7f) << x;
        }
    }
    for (float y = -3.f; y <= 3.f; y += 0.0731f)
        for (float x = -3.f; x <= 3.f; x += 0.0917f)
            EXPECT_LE(Ulps(Math::Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))), 1)
                << y << ' ' << x;
    for (float v = -1.f; v <= 1.f; v += 0.00173f) {
        EXPECT_LE(Ulps(Math::Acos(v), static_cast<float>(std::acos(double{v}))), 1) << v;
        EXPECT_LE(Ulps(Math::Asin(v), static_cast<float>(std::asin(double{v}))), 1) << v;
    }
}

TEST_F(MathTest, EdgesFollowTheCLibrary) {
    EXPECT_EQ(Math::Sin(0.f), 0.f);
    EXPECT_TRUE(std::signbit(Math::Sin(-0.f)));
    EXPECT_EQ(Math::Cos(0.f), 1.f);
    EXPECT_FLOAT_EQ(Math::Atan2(0.f, -1.f), 3.1415927f);
    EXPECT_FLOAT_EQ(Math::Atan2(-0.f, -1.f), -3.1415927f);
    EXPECT_EQ(Math::Atan2(0.f, 1.f), 0.f);
    EXPECT_FLOAT_EQ(Math::Atan2(1.f, 0.f), 1.5707964f);
    EXPECT_FLOAT_EQ(Math::Atan2(-2.f, 0.f), -1.5707964f);
    EXPECT_FLOAT_EQ(Math::Atan2(INFINITY, INFINITY), 0.7853982f);
    EXPECT_EQ(Math::Acos(1.f), 0.f);
    EXPECT_FLOAT_EQ(Math::Acos(-1.f), 3.1415927f);
    EXPECT_EQ(Math::Acos(1.0000001f), 0.f) << "rounding past 1 is clamped, not NaN";
    EXPECT_FLOAT_EQ(Math::Asin(-2.f), -1.5707964f);
    EXPECT_TRUE(std::isnan(Math::Sin(NAN)));
    EXPECT_TRUE(std::isnan(Math::Cos(INFINITY)));
    EXPECT_TRUE(std::isnan(Math::Atan2(NAN, 1.f)));
}

// The same bits on every build: these sums are what the desktop and the web builds both give. A compiler that
// fuses multiplies and adds, or a change of the series, shows here first.
TEST_F(MathTest, ResultsArePinnedBitForBit) {
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        hash = (hash ^ u) * 1099511628211ull;
    };
    for (float x : Angles()) {
        mix(Math::Sin(x));
        mix(Math::Cos(x));
        mix(Math::Atan2(x, 1.7f));
        mix(Math::Acos(x / 50.f));
    }
    EXPECT_EQ(hash, 12024447711268898055ull);
}

TEST_F(MathTest, RotationsMatchGlm) {
    const glm::vec3 up(0.f, 1.f, 0.f);
    for (float a = -7.f; a <= 7.f; a += 0.37f) {
        const glm::quat ours = Math::AngleAxis(a, up), theirs = glm::angleAxis(a, up);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << a;
    }
    const glm::quat from = glm::angleAxis(0.3f, up),
                    to = glm::angleAxis(2.9f, glm::normalize(glm::vec3(1, 2, 0)));
    for (float t : {0.f, 0.2f, 0.5f, 1.f}) {
        const glm::quat ours = Math::Slerp(from, to, t), theirs = glm::slerp(from, to, t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-6f) << t;
    }
    // Nearly equal rotations blend linearly; the opposite sign of one is the same rotation.
    const glm::quat near = Math::Slerp(from, -from, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(near[i], from[i], 1e-6f);
}

}  // namespace
