#include "engine/core/Math.h"

#include <cmath>

namespace engine {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// Pi/2 in two parts: the first has 33 significant bits, so k * kHalfPiHigh is exact for |k| below 2^20.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// Sine and cosine of |r| <= pi/4 by their series, to 1e-16.
double SinSeries(double r) {
    const double r2 = r * r;
    double s = 1.0 / 6227020800.0;  // 1/13!
    s = s * r2 - 1.0 / 39916800.0;
    s = s * r2 + 1.0 / 362880.0;
    s = s * r2 - 1.0 / 5040.0;
    s = s * r2 + 1.0 / 120.0;
    s = s * r2 - 1.0 / 6.0;
    return r + r * r2 * s;
}

double CosSeries(double r) {
    const double r2 = r * r;
    double c = 1.0 / 87178291200.0;  // 1/14!
    c = c * r2 - 1.0 / 479001600.0;
    c = c * r2 + 1.0 / 3628800.0;
    c = c * r2 - 1.0 / 40320.0;
    c = c * r2 + 1.0 / 720.0;
    c = c * r2 - 1.0 / 24.0;
    c = c * r2 + 0.5;
    return 1.0 - r2 * c;
}

// Sine (cosine when shifted by one quarter) of x, reduced to a quarter turn around 0.
double SinQuarter(double x, int shift) {
    if (!std::isfinite(x)) return NAN;
    if (x == 0.0 && shift == 0) return x;  // keeps the sign of zero
    const double k = std::floor(x / kHalfPi + 0.5);
    double r = x, quarter = k;
    if (std::fabs(k) < 1048576.0) {
        r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    } else {
        // Far beyond any angle the game turns through: a plain remainder keeps it finite and repeatable.
        r = x - k * kHalfPi;
    }
    const int q = static_cast<int>(std::fmod(quarter, 4.0) + 4.0 + shift) % 4;
    switch (q) {
        case 0:
            return SinSeries(r);
        case 1:
            return CosSeries(r);
        case 2:
            return -SinSeries(r);
        default:
            return -CosSeries(r);
    }
}

// Arc tangent of t >= 0: halving the angle twice (tan a/2 = t / (1 + sqrt(1 + t^2))) brings t below 0.2
// for t <= 1, where the series converges fast; t > 1 goes through pi/2 - atan(1/t).
double AtanPositive(double t) {
    const bool inverted = t > 1.0;
    if (inverted) t = 1.0 / t;
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double s = 0.0;
    for (int n = 12; n >= 1; --n) s = s * t2 + ((n % 2) ? -1.0 : 1.0) / (2 * n + 1);
    const double a = 4.0 * (t + t * t2 * s);
    return inverted ? kHalfPi - a : a;
}

double Atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return NAN;
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kHalfPi, y);
    if (std::isinf(x) || std::isinf(y)) return std::atan2(y, x);  // exact multiples of pi/4 everywhere
    const double a = AtanPositive(std::fabs(y / x));
    const double angle = x > 0.0 ? a : kPi - a;
    return std::copysign(angle, y);
}
}  // namespace

float Math::Sin(float x) {
    return static_cast<float>(SinQuarter(x, 0));
}

float Math::Cos(float x) {
    return static_cast<float>(SinQuarter(x, 1));
}

float Math::Atan2(float y, float x) {
    return static_cast<float>(Atan2Double(y, x));
}

float Math::Acos(float x) {
    const double c = std::fmin(1.0, std::fmax(-1.0, static_cast<double>(x)));
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - c) * (1.0 + c)), c));
}

float Math::Asin(float x) {
    const double s = std::fmin(1.0, std::fmax(-1.0, static_cast<double>(x)));
    return static_cast<float>(Atan2Double(s, std::sqrt((1.0 - s) * (1.0 + s))));
}

glm::quat Math::AngleAxis(float angle, const glm::vec3& axis) {
    const float s = Sin(angle * 0.5f);
    return glm::quat(Cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

glm::quat Math::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: the blend is linear (sin of a tiny angle divides badly).
    if (cosTheta > 1.f - 1.1920929e-07f) return a * (1.f - t) + z * t;
    const float angle = Acos(cosTheta);
    return (Sin((1.f - t) * angle) * a + Sin(t * angle) * z) / Sin(angle);
}

}  // namespace engine
