/*
 * Does the rules' arithmetic with defined results at the edges of each type. The checks come
 * before any cast or shift that would be undefined, and overflow ends at the nearer bound.
 */
#include "game/meta/RuleMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tavrin {

float RuleMath::PowF(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

// nearbyint rounds in the current mode, which the game never changes from to-nearest-even.
float RuleMath::RoundToEven(float value) {
    return std::nearbyint(value);
}

int64_t RuleMath::ToLong(float value) {
    return ToLong(static_cast<double>(value));
}

int64_t RuleMath::ToLong(double value) {
    if (std::isnan(value)) return 0;
    // INT64_MAX has no exact double; the literal rounds to 2^63, the first value the cast cannot
    // hold.
    if (value >= 9.223372036854775807e18) return maxAmount;
    if (value <= -9.223372036854775807e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t RuleMath::SaturatingMul(int64_t a, int64_t b) {
    int64_t result = 0;
    // A product that overflows has no zero factor, so the two signs alone decide the bound.
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? INT64_MIN : maxAmount;
    return result;
}

int64_t RuleMath::SaturatingAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    // A sum can overflow only when both terms have the same sign, so testing b is enough.
    if (__builtin_add_overflow(a, b, &result)) return b < 0 ? INT64_MIN : maxAmount;
    return result;
}

int RuleMath::SaturatingAddInt(int a, int b) {
    int result = 0;
    if (__builtin_add_overflow(a, b, &result)) return b < 0 ? INT32_MIN : INT32_MAX;
    return result;
}

int64_t RuleMath::PowerOfTwo(int exponent) {
    if (exponent < 0) return 0;
    if (exponent >= 63) return maxAmount;
    return int64_t{1} << exponent;
}

std::string RuleMath::ShortestText(float value) {
    char text[32];
    // Nine significant digits bring back every finite float. For 1.5, one digit gives "2", which
    // reads back differently, and two digits give "1.5". NaN equals nothing, so its loop runs to
    // the end.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace Tavrin
