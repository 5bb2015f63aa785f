#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips everything below its object to its object's rectangle, for drawing and for hit tests.
class RectMask : public Component {
  public:
    using KindRoot = RectMask;
    static constexpr unsigned kKinds = Component::kRectMask;
};

}  // namespace engine
