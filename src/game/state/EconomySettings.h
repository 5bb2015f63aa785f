#pragma once

#include <array>

namespace Tavrin {

/// Prices and earning caps of the purchase economy.
struct EconomySettings {
    /// Price of the first card.
    int baseCost = 0;
    /// Price growth per purchase step.
    float incFactor = 1.0f;
    /// Start level from which prices stop rising.
    int constantPriceStartLevel = 0;
    /// [upper, lower] bound of the constant earning ratio.
    std::array<float, 2> constantEarningRatioRange{};
    float constantEarningRatioDecrement = 0.0f;
    int maxEliminateGemEarning = 0;
    int prevLeagueMaxEliminateGemEarning = 0;
    int environmentBasePrice = 0;
    /// The first cards a profile buys that cost no gold, so a new player can place a card after any first
    /// match.
    int freeCardCount = 0;
};

}  // namespace Tavrin
