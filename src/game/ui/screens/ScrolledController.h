#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The common base of the scrolling list screens (leagues, achievements, daily rewards): the close button,
/// the content height and scrolling a row into view. Derived screens call these steps from their own.
class ScrolledController : public engine::Component {
  public:
    /// The visible window of the list.
    engine::ObjectRef<engine::ScrollRect> scrollRect;
    /// The scrolled content rectangle.
    engine::ObjectRef<engine::RectTransform> itemContainer;
    float itemHeight = 0.f;
    /// Entry 0, when present, is the gap kept above a row that is scrolled to (canvas pixels).
    std::vector<float> verticalPadding;

    /// Brings the target row, with the gap above it, to the window's origin.
    void ScrollTo(const engine::Transform& target);
    /// Hides the screen.
    void CloseHandler();
    virtual void AutoScroll() {}

    /// Start-up step: binds the tap of the child "CloseBtn" to CloseHandler.
    void Start() override;
    /// Closing step, when the screen is hidden: the game menu comes back.
    void OnDisable() override;

  protected:
    void SetContentHeight(float height);
    void AdjustContentSize(int count);
};

}  // namespace Tavrin
