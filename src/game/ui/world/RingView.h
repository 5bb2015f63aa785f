#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class LineRenderer;
class Material;
}  // namespace engine

namespace Tavrin {

class BattleRoyale;

/// Draws the safe ring's state: copies the ring's outline points into the line renderer, or its cutoff into
/// the ground overlay's "_BackgroundCutoff", after the ring has moved; and follows the loaded environment's
/// colours (outline and overlay).
class RingView : public engine::Component {
  public:
    engine::LineRenderer* outline = nullptr;
    std::shared_ptr<engine::Material> overlay;

    void LateUpdate() override;

  private:
    BattleRoyale* ring_ = nullptr;
    int environment_ = -1;
};

}  // namespace Tavrin
