#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/QuadBuilder.h"

namespace engine {

class RectTransform;

/// Something the canvas draws in its object's rectangle and hit-tests against. One graphic an object.
class Graphic : public Component {
  public:
    using KindRoot = Graphic;
    static constexpr unsigned kKinds = Component::kGraphic;
    glm::vec4 color{1.f};
    /// Whether hit tests see it (an invisible image may still take touches).
    bool raycastTarget = true;

    /// The rectangle it draws in; nullptr when its object has none.
    RectTransform* rectTransform() const;
    /// A multiplier on top of `color`, owned by the button that drives this graphic.
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    glm::vec4 tint() const { return tint_; }

    /// Appends the graphic's quads in its local space (the builder knows where that lies on the canvas).
    virtual void Populate(QuadBuilder& builder) = 0;

  private:
    mutable RectTransform* rect_ = nullptr;
    glm::vec4 tint_{1.f};
};

}  // namespace engine
