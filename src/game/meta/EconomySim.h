#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Tavrin {

/// Developer screen that plays the first levels of the card economy with its own fixed price curve: buy
/// cards ("PurchaseBtn") and play matches ("PlayBtn") and watch prices, level-ups and earnings. Its texts
/// are kept here for the labels the screen shows.
class EconomySim : public engine::Component {
  public:
    static constexpr int64_t baseCost = 20;
    static constexpr float incFactor = 1.27f;

    int64_t gold = 0;
    int playerLevel = 1;
    int purchaseCount = 0;
    int levelPurchaseCount = 0;
    int levelStartPurchaseCount = 1;

    std::string goldText;
    std::string playerLevelText;
    std::string clickCountText;
    std::string purchaseCostText;
    std::string outputText;

    void Start() override;
    /// Dispatches a tap by the button's name; other names are ignored.
    void ButtonHandler(const std::string& buttonName);

    int64_t purchaseCost() const;
    /// Purchases that complete a level: 2^(level - 1) below level 5, then 16.
    int levelClickCount() const;
    int referenceClickCount() const;
    int64_t maxLevelEarning() const;

  private:
    void Purchase();
    void Play();
    void Refresh();
};

}  // namespace Tavrin
