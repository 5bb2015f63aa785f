#pragma once

#include <cstdint>
#include <vector>

namespace Tavrin {

struct EconomySettings;

/// Prices and earnings of the purchase economy, from the active economy settings and the user's progress.
/// Card prices climb geometrically with the cards bought; from start level 6 several purchases share a
/// price step; from the constant-price level on prices and match earnings stop growing.
class Economy {
  public:
    static const EconomySettings& settings();

    /// First purchase count of a start level's range: 2^(L-1) up to level 7, then 64 per level.
    static int PurchaseCountStartForLevel(int level);
    static int PurchaseCountEndForLevel(int level);
    /// How many purchases share one price step at a start level (1, 2 or 4).
    static int PriceRepeatCount(int level);
    static int PriceStepOffset(int level);
    /// The price step of a purchase count at a start level.
    static int PurchaseCountFactor(int purchaseCount, int level);
    /// The price of a price step's purchase, rounded to the nearest integer (ties to even).
    static int64_t PurhaseCostForClickCount(int count, int level);
    /// The price of the purchase after count purchases, at the user's start level.
    static int64_t PurhaseCostForClickCount(int count);

    static int maxPurchaseCount();
    static int64_t maxPurchasePrice();
    static float constantEarningRatio();
    /// The most gold a match pays before the medal multiplier.
    static int64_t maxMatchEarning();
    static int64_t MaxMatchEarning(int level);

    /// Card levels of a card reward, highest first, never more than the board's empty slots.
    static std::vector<int> cardRewardFormation();
    /// Gem price of an environment: free for the first, then doubling every second one.
    static int GetEnvironmentPrice(int index);
};

}  // namespace Tavrin
