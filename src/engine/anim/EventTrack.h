#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace engine {

/// A named event at a normalised time of a state or clip (1 is its end).
struct AnimationEventKey {
    float normalizedTime = 1.0f;
    std::string name;
};

/// Which events a step of an animation passes over.
class EventTrack {
  public:
    /// Calls fire(key) for every key whose time, repeated once per loop cycle when looping, lies in (from,
    /// to]; with includeFrom also at exactly from (the first step after a play). Stops early when fire
    /// returns false.
    template <typename Fire>
    static void Crossed(const std::vector<AnimationEventKey>& keys, double from, double to, bool loop,
                        bool includeFrom, Fire&& fire) {
        if (keys.empty() || to < from) return;
        const long firstCycle = loop ? static_cast<long>(std::floor(from)) : 0;
        const long lastCycle = loop ? static_cast<long>(std::floor(to)) : 0;
        for (long cycle = firstCycle; cycle <= lastCycle; ++cycle)
            for (const AnimationEventKey& key : keys) {
                const double at = static_cast<double>(cycle) + key.normalizedTime;
                const bool after = includeFrom ? at >= from : at > from;
                if (after && at <= to && !fire(key)) return;
            }
    }
};

}  // namespace engine
