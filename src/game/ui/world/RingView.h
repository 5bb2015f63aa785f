#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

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
    engine::ObjectRef<engine::LineRenderer> outline;
    std::shared_ptr<engine::Material> overlay;

    void LateUpdate() override;

  private:
    engine::ObjectRef<BattleRoyale> ring_;
    int environment_ = -1;
};

}  // namespace Tavrin
