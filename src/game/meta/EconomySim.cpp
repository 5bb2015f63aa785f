/*
 * Simulates a small economy in which playing earns gold, gold buys purchases, and enough purchases
 * raise the player level. ButtonHandler is the way in: it runs one action and then rebuilds the
 * display texts, which Purchase and Play do not do themselves. Prices grow with the total number
 * of purchases, and the earning is derived from such a price, so income follows cost.
 */
#include "game/meta/EconomySim.h"

#include <algorithm>
#include <cmath>

#include "game/meta/RuleMath.h"

namespace Tavrin {

namespace {

int64_t SimPrice(int exponent) {
    const float price = static_cast<float>(EconomySim::baseCost) *
                        RuleMath::PowF(EconomySim::incFactor, static_cast<float>(exponent));
    return RuleMath::ToLong(RuleMath::RoundToEven(price));
}

}  // namespace

void EconomySim::Start() {
    gold = 0;
    playerLevel = 1;
    purchaseCount = 0;
    levelStartPurchaseCount = 1;
    Refresh();
}

void EconomySim::ButtonHandler(const std::string& buttonName) {
    if (buttonName == "PurchaseBtn") {
        Purchase();
    } else if (buttonName == "PlayBtn") {
        Play();
    } else {
        // An unknown name changes nothing, so the texts are not rebuilt.
        return;
    }
    Refresh();
}

int64_t EconomySim::purchaseCost() const {
    return SimPrice(purchaseCount);
}

int EconomySim::levelClickCount() const {
    // Levels 1 to 4 take 1, 2, 4 and 8 purchases; from level 5 on it is 16.
    return playerLevel < 5 ? 1 << (playerLevel - 1) : 16;
}

int EconomySim::referenceClickCount() const {
    // Below level 3 the power is a fraction and truncates to 0; levels 3, 4 and 5 step back 1, 2
    // and 4. Level 3 starts at purchase 4, so its reference is 4 + 4 - 1 = 7.
    const int stepBack =
        std::min(static_cast<int>(RuleMath::PowF(2.0f, static_cast<float>(playerLevel - 3))), 4);
    return levelStartPurchaseCount + levelClickCount() - stepBack;
}

int64_t EconomySim::maxLevelEarning() const {
    // Purchases are numbered from 1 but price exponents from 0, hence the - 1.
    const float half = static_cast<float>(SimPrice(referenceClickCount() - 1)) / 2.0f;
    // Below 1 the logarithm would be negative or undefined. For a price of 100, half is 50, its
    // log2 of about 5.64 rounds to 6, and the result is 5 * 64 = 320.
    if (!(half >= 1.0f)) return 0;
    const float exponent = RuleMath::RoundToEven(static_cast<float>(std::log2(static_cast<double>(half))));
    return RuleMath::SaturatingMul(5, RuleMath::PowerOfTwo(static_cast<int>(exponent)));
}

void EconomySim::Purchase() {
    const int64_t price = purchaseCost();
    if (gold < price) return;
    gold -= price;
    ++purchaseCount;
    ++levelPurchaseCount;
    // Must be tested before playerLevel rises, because levelClickCount depends on it.
    if (levelPurchaseCount < levelClickCount()) return;
    levelPurchaseCount = 0;
    levelStartPurchaseCount = purchaseCount + 1;
    ++playerLevel;
}

void EconomySim::Play() {
    gold = RuleMath::SaturatingAdd(gold, maxLevelEarning() / 2);
}

void EconomySim::Refresh() {
    // The labels differ from the member names: "maxLevelClickCount" shows the purchases a level
    // needs, "levelClickCount" those made in it so far.
    outputText = "levelStartClickCount : " + std::to_string(levelStartPurchaseCount) + "\n" +
                 "maxLevelClickCount : " + std::to_string(levelClickCount()) + "\n" +
                 "levelClickCount : " + std::to_string(levelPurchaseCount) + "\n" +
                 "clickCount : " + std::to_string(purchaseCount) + "\n" +
                 "referenceClickCount : " + std::to_string(referenceClickCount()) + "\n" +
                 "maxLevelEarning : " + std::to_string(maxLevelEarning()) + "\n";
    goldText = std::to_string(gold);
    playerLevelText = "Player Level " + std::to_string(playerLevel);
    clickCountText = "Click Count " + std::to_string(purchaseCount);
    purchaseCostText = std::to_string(purchaseCost());
}

}  // namespace Tavrin
