#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// A "+N" that rises where a collectible was eaten.
class CollectibleLabel : public engine::Component {
  public:
    /// How far the label rises over its life, in canvas units.
    static constexpr float kRise = 90.f;

    engine::ObjectRef<engine::Text> labelTxt;

    /// The template: a label under parent.
    static CollectibleLabel& Build(engine::Scene& scene, engine::Transform* parent);

    /// Starts the rise from where the label stands.
    void Rise(float seconds);
};

}  // namespace Tavrin
