/*
 * Reads numbers from the current key-value store and holds them to the caller's range, logging
 * each number outside it. Int and Long then answer with the default, while ClampedInt and
 * ClampEach go through Clamp and take the nearer end. Nothing here writes to the store, so a bad
 * value is logged again at the next read until the caller saves a good one.
 */
#include "game/frame/StoredValue.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace Tavrin {
namespace {
engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Current();
}

template <typename T>
bool Inside(T value, T min, T max) {
    return value >= min && value <= max;
}
}  // namespace

int StoredValue::Int(const char* key, int defaultValue, int min, int max) {
    const int value = Store().GetInt(key, defaultValue);
    if (Inside(value, min, max)) return value;
    engine::Log::Warning("Stored ", key, " ", value, " is outside ", min, " to ", max, "; reading ",
                         defaultValue);
    return defaultValue;
}

// The default passes through the clamp too: a default of 0 with a range of 1 to 10 reads as 1.
int StoredValue::ClampedInt(const char* key, int defaultValue, int min, int max) {
    return Clamp(key, Store().GetInt(key, defaultValue), min, max);
}

int64_t StoredValue::Long(const char* key, int64_t defaultValue, int64_t min, int64_t max) {
    if (!Store().HasKey(key)) return defaultValue;
    const std::string text = Store().GetString(key);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: for "12x" from_chars reads 12 but stops at the x, so last
    // is not end. A number too large for 64 bits sets error.
    if (text.empty() || error != std::errc() || last != end) {
        engine::Log::Warning("Stored ", key, " is not an amount: ", engine::KeyValueStore::Excerpt(text),
                             "; reading ", defaultValue);
        return defaultValue;
    }
    if (Inside(value, min, max)) return value;
    engine::Log::Warning("Stored ", key, " ", value, " is outside ", min, " to ", max, "; reading ",
                         defaultValue);
    return defaultValue;
}

int StoredValue::Clamp(const char* key, int value, int min, int max) {
    if (Inside(value, min, max)) return value;
    // std::clamp requires that min is not above max.
    const int kept = std::clamp(value, min, max);
    engine::Log::Warning("Stored ", key, " holds ", value, ", outside ", min, " to ", max, "; reading ",
                         kept);
    return kept;
}

// With a range of 1 to 10, {0, 5, 12} becomes {1, 5, 10}, with two warnings and true as the
// result, which tells the caller that the list now differs from what was stored.
bool StoredValue::ClampEach(const char* key, std::vector<int>& values, int min, int max) {
    bool changed = false;
    for (int& value : values) {
        const int kept = Clamp(key, value, min, max);
        changed = changed || kept != value;
        value = kept;
    }
    return changed;
}

}  // namespace Tavrin
