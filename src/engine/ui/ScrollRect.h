#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

/// A window (the viewport, masked) onto a larger content rectangle that the user drags. The content is kept
/// inside the viewport: it never leaves a gap at an edge, and content smaller than the window sits at its top
/// (or left). After a drag the content glides on and slows down.
class ScrollRect : public Component, public PointerHandler {
  public:
    RectTransform* content = nullptr;
    /// The visible window; the scroll rect's own rectangle when unset.
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Share of the glide speed kept after one second.
    float decelerationRate = 0.135f;
    /// Canvas pixels one notch of the mouse wheel moves the content.
    float wheelStep = 120.f;

    /// 0 at the bottom, 1 at the top of the scroll range (1 when nothing scrolls).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// Puts the content back inside the limits at once.
    void Clamp();
    void StopMovement() { velocity_ = glm::vec2(0.f); }
    glm::vec2 velocity() const { return velocity_; }

    bool wantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    bool wantsScroll() const override { return true; }
    /// Moves the content by whole wheel steps at once, within the limits; a glide under way stops.
    void OnScroll(const PointerEventData& e, float notches) override;
    void LateUpdate() override;

  private:
    RectTransform& view() const;
    /// How far the content must move (in its parent's space) to be back inside the limits.
    glm::vec2 Overshoot() const;
    glm::vec2 ToContentParent(glm::vec2 canvasDelta) const;

    glm::vec2 startContent_{0.f};
    glm::vec2 startPointer_{0.f};
    glm::vec2 velocity_{0.f};
    glm::vec2 lastPosition_{0.f};
    bool dragging_ = false;
};

}  // namespace engine
