#pragma once

#include "engine/core/ObjectRef.h"

namespace engine {
class Transform;
}

namespace Tavrin {

/// The "Body" child of a character's root, as the parts that hang beside it (the marker, the shield bubble)
/// read it every frame: looked up by name once per root, then held.
class SiblingBody {
  public:
    /// The body under root, or nullptr when it has none.
    engine::Transform* Of(engine::Transform* root);

  private:
    engine::ObjectRef<engine::Transform> root_;
    engine::ObjectRef<engine::Transform> body_;
};

}  // namespace Tavrin
