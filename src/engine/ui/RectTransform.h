#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

/// The rectangle of an interface object, laid out against its parent's rectangle. Anchors (0..1 of the
/// parent) pin the rectangle's corners, the pivot is the point of the rectangle that the object's transform
/// sits on, and the anchored position is the pivot's offset from its anchor point. The object's Transform
/// stays the truth for its position: moving the transform moves the anchored position, and a parent that is
/// resized keeps its children's anchored positions (as a stretched or corner-anchored layout expects).
class RectTransform : public Component {
  public:
    using KindRoot = RectTransform;
    static constexpr unsigned kKinds = Component::kRectTransform;
    RectTransform();
    ~RectTransform() override;
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    /// Sets the size of the rectangle, whatever its anchors (the size delta takes up the difference).
    void SetSize(glm::vec2 size);
    void SetWidth(float w) { SetSize({w, size().y}); }
    void SetHeight(float h) { SetSize({size().x, h}); }

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 p);

    /// The rectangle in the object's local space, relative to its pivot.
    UiRect rect() const;
    glm::vec2 size() const { return rect().size; }
    /// The parent's rectangle transform, or nullptr at the top of an interface tree.
    RectTransform* parentRect() const;
    /// The four corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    /// Whether a world point, projected onto the rectangle's plane, falls inside it.
    bool ContainsWorldPoint(glm::vec3 world) const;

  private:
    friend class Canvas;
    glm::vec2 AnchorReference() const;
    template <typename F>
    void ChangeLayout(F&& change);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};
    // The parent's rectangle as last looked up, for the parent transform it was found under: a layout reads
    // it on every rect() all the way up the tree.
    mutable ObjectRef<Transform> parentOf_;
    mutable RectTransform* parentRect_ = nullptr;
    // The rectangle as last worked out: it holds while no layout and no parent anywhere changed.
    mutable UiRect rect_;
    mutable uint64_t rectLayout_ = 0;
    mutable uint64_t rectHierarchy_ = 0;
    // Its bounds on a canvas as last worked out, good while neither it, the layout nor the canvas moved.
    struct CanvasBoundsSeen {
        const Canvas* canvas = nullptr;
        uint64_t layout = 0, hierarchy = 0, pose = 0, canvasPose = 0;
        UiRect bounds;
    };
    mutable CanvasBoundsSeen boundsSeen_;
    static uint64_t LayoutVersion();
};

}  // namespace engine
