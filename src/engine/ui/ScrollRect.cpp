/*
 * Slides a content rectangle under a window by drag, wheel or glide. Each of these sets the
 * content's anchored position and then calls Clamp, which measures the content's box in the
 * viewport's space and pulls it back if it left a gap. OnBeginDrag notes where the content and
 * finger started and OnDrag places the content from those two. LateUpdate measures the speed while
 * the drag lasts and spends it as a glide after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The content's box in the viewport's local space.
UiRect ContentBox(const RectTransform& content, const RectTransform& view) {
    // The box spans the lowest and highest of all four corners, so turned or mirrored content
    // still gets an upright box.
    glm::vec3 corners[4];
    content.GetWorldCorners(corners);
    glm::vec2 lo(view.transform().InverseTransformPoint(corners[0])), hi = lo;
    for (const glm::vec3& c : corners) {
        const glm::vec2 p(view.transform().InverseTransformPoint(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return UiRect::FromMinMax(lo, hi);
}

// A shift in the viewport's space, expressed in the content parent's space.
glm::vec2 ViewToParent(const RectTransform& content, const RectTransform& view, glm::vec2 shift) {
    const Transform* parent = content.transform().parent();
    if (!parent) return shift;
    // Two points are converted and subtracted, so the offset between the spaces cancels and only
    // turn and scale act on the shift.
    const glm::vec3 a = parent->InverseTransformPoint(view.transform().TransformPoint(glm::vec3(0.f)));
    const glm::vec3 b = parent->InverseTransformPoint(view.transform().TransformPoint(glm::vec3(shift, 0.f)));
    return glm::vec2(b - a);
}

}  // namespace

RectTransform& ScrollRect::view() const {
    // Without a viewport the scroll rect's own object must have a RectTransform, as the result is
    // dereferenced.
    return viewport ? *viewport : *gameObject().GetComponent<RectTransform>();
}

// The shift is in the viewport's space; Clamp converts it with ViewToParent before use.
glm::vec2 ScrollRect::Overshoot() const {
    if (!content) return glm::vec2(0.f);
    const UiRect v = view().rect();
    const UiRect b = ContentBox(*content, view());
    glm::vec2 shift(0.f);
    if (vertical) {
        // Content that fits is pinned to the top. Taller content moves only to close a gap: a
        // window from -100 to 100 and content from -220 to 80 give a shift of 20.
        if (b.size.y <= v.size.y || b.max().y < v.max().y)
            shift.y = v.max().y - b.max().y;
        else if (b.min.y > v.min.y)
            shift.y = v.min.y - b.min.y;
    }
    if (horizontal) {
        if (b.size.x <= v.size.x || b.min.x > v.min.x)
            shift.x = v.min.x - b.min.x;
        else if (b.max().x < v.max().x)
            shift.x = v.max().x - b.max().x;
    }
    return shift;
}

void ScrollRect::Clamp() {
    if (!content) return;
    const glm::vec2 shift = Overshoot();
    if (shift == glm::vec2(0.f)) return;
    content->SetAnchoredPosition(content->anchoredPosition() + ViewToParent(*content, view(), shift));
    // Only the axis that met a limit loses its speed, so a glide goes on along the other.
    if (shift.x != 0.f) velocity_.x = 0.f;
    if (shift.y != 0.f) velocity_.y = 0.f;
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 1.f;
    const UiRect v = view().rect();
    const UiRect b = ContentBox(*content, view());
    const float range = b.size.y - v.size.y;
    if (range <= 0.f) return 1.f;
    // Content 300 tall in a window of 200 has a range of 100; with its top 25 above the window's,
    // the result is 0.75.
    return std::clamp(1.f - (b.max().y - v.max().y) / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    const UiRect v = view().rect();
    const UiRect b = ContentBox(*content, view());
    const float range = b.size.y - v.size.y;
    if (range <= 0.f) return Clamp();
    const float wanted = (1.f - std::clamp(value, 0.f, 1.f)) * range;
    // The shift is the distance still to go from the present offset, and a positive one raises the
    // content.
    const float shift = wanted - (b.max().y - v.max().y);
    content->SetAnchoredPosition(content->anchoredPosition() + ViewToParent(*content, view(), {0.f, shift}));
    velocity_ = glm::vec2(0.f);
}

glm::vec2 ScrollRect::ToContentParent(glm::vec2 canvasDelta) const {
    const Canvas* canvas = Canvas::main();
    const Transform* parent = content->transform().parent();
    // Without a canvas or a parent only the direction is converted: canvas y runs down, local y
    // up.
    if (!canvas || !parent) return {canvasDelta.x, -canvasDelta.y};
    const glm::vec3 a = parent->InverseTransformPoint(canvas->CanvasToWorld(glm::vec2(0.f)));
    const glm::vec3 b = parent->InverseTransformPoint(canvas->CanvasToWorld(canvasDelta));
    return glm::vec2(b - a);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = glm::vec2(0.f);
    startContent_ = lastPosition_ = content->anchoredPosition();
    startPointer_ = e.pressPosition;  // the content follows the finger from where it came down
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!content || !dragging_) return;
    // The position is rebuilt from the start of the drag, not summed from moves, so a finger 50
    // pixels past a limit must come back those 50 before the content follows.
    glm::vec2 delta = ToContentParent(e.position - startPointer_);
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    content->SetAnchoredPosition(startContent_ + delta);
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = glm::vec2(0.f);
}

void ScrollRect::OnScroll(const PointerEventData&, float notches) {
    // During a drag the wheel is ignored, since the next OnDrag would overwrite its step.
    if (!content || dragging_) return;
    // Turning the wheel away from the user brings the top of the list back into view: the content goes down.
    glm::vec2 delta = ToContentParent({0.f, notches * wheelStep});
    if (!vertical) delta = ToContentParent({-notches * wheelStep, 0.f});
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    velocity_ = glm::vec2(0.f);
    content->SetAnchoredPosition(content->anchoredPosition() + delta);
    Clamp();
    lastPosition_ = content->anchoredPosition();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::deltaTime;
    // The speed below is divided by dt, so a frame without time is skipped.
    if (dt <= 0.f) return;
    const glm::vec2 position = content->anchoredPosition();
    if (dragging_) {
        // A smoothed drag speed, for the glide after release.
        const glm::vec2 measured = (position - lastPosition_) / dt;
        // At dt 0.02 the speed takes up a fifth of the difference; from 0.1 upwards it takes the
        // measured value outright.
        velocity_ += (measured - velocity_) * std::min(1.f, dt * 10.f);
    } else if (inertia && glm::length(velocity_) > 1.f) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two half
        // seconds keep the same share as one whole second.
        velocity_ *= std::pow(decelerationRate, dt);
        content->SetAnchoredPosition(position + velocity_ * dt);
        Clamp();
    } else {
        velocity_ = glm::vec2(0.f);
    }
    lastPosition_ = content->anchoredPosition();
}

}  // namespace engine
