#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class EarningsController;
class PopUp;

/// The End pop-up's template: the medal (or the rank badge), the match's stats, the gold and gem earnings,
/// the multiplier bar with its running marker, the claim, gem and no-thanks buttons, and the fader that leads
/// to the merge board. Its two collectors fly into the header from above every screen. Built hidden.
class EndPopUp {
  public:
    static constexpr float kFadeSeconds = 1.f;
    /// The bar's zones from its left end to its right: the marker's multiplier over each.
    static constexpr float kBarHalfWidth = 345.f;

    /// `overlay` holds the flying coins, over the pop-up and the header.
    static PopUp& Build(engine::Scene& scene, engine::Transform* canvas, engine::Transform* overlay,
                        EarningsController& header);
};

}  // namespace Tavrin
