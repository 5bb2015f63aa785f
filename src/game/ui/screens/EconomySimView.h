#pragma once

#include <iosfwd>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace Tavrin {

class EconomySim;

/// The economy simulator's developer screen: the gold, the player level, the click count and the next
/// purchase cost as labels, the simulator's output, and its "PurchaseBtn" and "PlayBtn".
class EconomySimView : public engine::Component {
  public:
    engine::ObjectRef<EconomySim> sim;
    engine::ObjectRef<engine::Text> goldTxt;
    engine::ObjectRef<engine::Text> playerLevelTxt;
    engine::ObjectRef<engine::Text> clickCountTxt;
    engine::ObjectRef<engine::Text> purchaseCostTxt;
    engine::ObjectRef<engine::Text> outputTxt;

    /// The whole screen on its own canvas.
    static EconomySimView& Build(engine::Scene& scene);
    /// The headless form: a player who buys whenever the gold allows and plays otherwise, printed at the
    /// start and at each level reached, up to `levels`.
    static void Print(std::ostream& out, int levels = 10);

    void Start() override;
    void Refresh();
};

}  // namespace Tavrin
