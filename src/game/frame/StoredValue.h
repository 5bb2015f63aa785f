#pragma once

#include <cstdint>
#include <vector>

namespace Tavrin {

/// Stored numbers read inside their key's domain. A value outside it is logged and read as the key's default,
/// or pulled to the nearer end of the range where that keeps what the player earned (a level, a card); a text
/// that is not a number is logged and read as the default, as the store itself does.
class StoredValue {
  public:
    /// The stored int of key; defaultValue when absent, not a number or outside min..max.
    static int Int(const char* key, int defaultValue, int min, int max);
    /// The stored int of key pulled into min..max; defaultValue when absent or not a number.
    static int ClampedInt(const char* key, int defaultValue, int min, int max);
    /// The 64-bit amount key holds as decimal text; defaultValue when absent, not a number or outside
    /// min..max.
    static int64_t Long(const char* key, int64_t defaultValue, int64_t min, int64_t max);
    /// value pulled into min..max; a value outside is logged as held by key.
    static int Clamp(const char* key, int value, int min, int max);
    /// Every entry of values pulled into min..max, each one outside logged as held by key; true when one was.
    static bool ClampEach(const char* key, std::vector<int>& values, int min, int max);
};

}  // namespace Tavrin
