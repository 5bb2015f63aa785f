#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Button;
}

namespace Tavrin {

/// The keys a desktop player reaches for between matches: Esc closes the top pop-up or goes back, Enter or
/// Space presses the screen's main button. A key presses only a button that a tap at its centre would reach,
/// so a pop-up keeps the keys from the screens it covers, as it keeps the taps.
class ScreenKeys : public engine::Component {
  public:
    /// The ways out, the first reachable one taken.
    static constexpr std::string_view kBackButtons[] = {"AdCloseBtn", "RatingLaterBtn", "CloseBtn",
                                                        "CloseBackgroundBtn", "NoThanksBtn"};
    /// The buttons that carry a screen forward, the first reachable one taken.
    static constexpr std::string_view kMainButtons[] = {"StartBattleBtn", "BattleBtn", "ClaimDRBtn",
                                                        "ClaimBtn"};

    void Start() override;
    void Update() override;

    /// The first of these names that is shown, interactable and on top where it stands; nullptr if none.
    static engine::Button* Reachable(std::span<const std::string_view> names);

  private:
    uint32_t seenBack_ = 0;
    uint32_t seenEnter_ = 0;
    uint32_t seenSpace_ = 0;
};

}  // namespace Tavrin
