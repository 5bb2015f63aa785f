#pragma once

#include <cstdint>
#include <string>

namespace Tavrin {

/// The single-precision arithmetic the game's rules are balanced with, and 64-bit amounts that saturate
/// instead of wrapping.
class RuleMath {
  public:
    static constexpr int64_t maxAmount = INT64_MAX;

    /// A power computed in double from float inputs and rounded once to float.
    static float PowF(float base, float exponent);
    /// Nearest integer, ties to the even neighbour, as a float.
    static float RoundToEven(float value);
    /// Truncation toward zero; values beyond the 64-bit range (or not a number) give the nearest bound (NaN
    /// 0).
    static int64_t ToLong(float value);
    static int64_t ToLong(double value);
    static int64_t SaturatingMul(int64_t a, int64_t b);
    static int64_t SaturatingAdd(int64_t a, int64_t b);
    /// The same for the 32-bit counters (matches, medals, achievement counts).
    static int SaturatingAddInt(int a, int b);
    /// 2^exponent for exponent >= 0, saturating.
    static int64_t PowerOfTwo(int exponent);
    /// A float in its shortest text that reads back as the same float (2 -> "2", 1.5 -> "1.5").
    static std::string ShortestText(float value);
};

}  // namespace Tavrin
