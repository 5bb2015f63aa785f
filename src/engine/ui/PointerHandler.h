#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Canvas;
class GameObject;

/// One pointer (finger or mouse) as the interface sees it. Positions are window pixels from the top left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    glm::vec2 delta{0.f};               ///< since the previous event of this press
    GameObject* pressObject = nullptr;  ///< topmost object hit when the press began
    bool dragging = false;              ///< moved past the drag threshold
    Canvas* canvas = nullptr;
};

/// Implemented by interface components that take pointer input. The canvas hands the press to the first
/// handler found from the topmost hit object upwards, and the drag to the first such handler that wants
/// drags.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Released over the same handler that was pressed, without a drag taken elsewhere.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// The press went to a drag handler; whatever it showed as pressed should let go.
    virtual void OnPointerCancel(const PointerEventData&) {}
    virtual bool wantsDrag() const { return false; }
    /// A drag handler that also wants the moves before the drag threshold (a thumb stick).
    virtual bool wantsEveryMove() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    /// A turn of the mouse wheel over it: the first handler upwards from the object under the pointer that
    /// wants it gets the notches (positive away from the user).
    virtual bool wantsScroll() const { return false; }
    virtual void OnScroll(const PointerEventData&, float /*notches*/) {}
};

/// Hears every press, move and release on a canvas, wherever it lands (a board that drags cards about).
class PointerListener {
  public:
    virtual ~PointerListener() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    /// Every move while pressed, dragging or not.
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
};

}  // namespace engine
