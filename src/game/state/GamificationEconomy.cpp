/*
 * Prices the next card from how many cards were already bought, scaled down by the current gold
 * unit, with the first purchases free.
 */
#include "game/meta/RuleMath.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"

namespace Tavrin {

int64_t Gamification::purchaseCost() const {
    // A coefficient of 1 gives a unit of 1000; the divisor is held at 1 or more.
    const int64_t unit = RuleMath::ToLong(RuleMath::PowF(10.0f, 3.0f * static_cast<float>(coefficient())));
    return Economy::PurhaseCostForClickCount(purchaseCount()) / std::max<int64_t>(unit, 1);
}

bool Gamification::isNextCardFree() const {
    return purchaseCount() < Economy::settings().freeCardCount;
}

int64_t Gamification::cardGoldPrice() const {
    return isNextCardFree() ? 0 : purchaseCost();
}

}  // namespace Tavrin
