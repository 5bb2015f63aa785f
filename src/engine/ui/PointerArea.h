#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

/// Hands the presses, drags and releases on its object's graphic to plain callbacks (a thumb stick zone).
/// It takes the drag itself, so no scroll view above it steals the finger.
class PointerArea : public Component, public PointerHandler {
  public:
    using Callback = std::function<void(const PointerEventData&)>;
    Callback onDown;
    /// Every move while pressed, from the first pixel.
    Callback onDrag;
    Callback onUp;

    void OnPointerDown(const PointerEventData& e) override {
        pressed_ = true;
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEventData& e) override {
        pressed_ = false;
        if (onUp) onUp(e);
    }
    bool wantsDrag() const override { return true; }
    bool wantsEveryMove() const override { return true; }
    void OnDrag(const PointerEventData& e) override {
        if (pressed_ && onDrag) onDrag(e);
    }
    /// A hidden area lets go of its finger.
    void OnDisable() override;

  private:
    bool pressed_ = false;
};

}  // namespace engine
