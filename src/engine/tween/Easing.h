#pragma once

#include <string_view>

namespace engine {

/// Maps progress in [0, 1] to eased progress (0 at 0, 1 at 1; back and elastic overshoot in between).
using EaseFunction = float (*)(float);

/// Easing curves by name: "linear" and the usual family "easeIn", "easeOut" and "easeInOut" followed by
/// Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Bounce, Elastic or Back ("easeInOutCubic").
class Easing {
  public:
    /// The curve of that name, or nullptr when the name is unknown.
    static EaseFunction Find(std::string_view name);
    static float Linear(float t) { return t; }
};

}  // namespace engine
