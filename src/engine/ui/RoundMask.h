#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips everything below its object to the circle inside its object's rectangle, for drawing (with a smooth
/// rim) and for hit tests.
class RoundMask : public Component {
  public:
    using KindRoot = RoundMask;
    static constexpr unsigned kKinds = Component::kRoundMask;
    /// Canvas pixels the circle keeps inside the rectangle's edge.
    float inset = 0.0f;
};

}  // namespace engine
