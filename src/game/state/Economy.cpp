/*
 * Turns the player's start level and purchase count into card prices, match earnings and reward
 * cards. A purchase count is first mapped to a price step, and that step sets the exponent of the
 * price. Match earnings are derived from those prices in turn, so a change to the step helpers
 * moves both. Settings and progress are read through Gamification::Instance, which must be set
 * first.
 */
#include "game/state/Economy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "game/frame/Extensions.h"

#include "engine/core/Log.h"
#include "game/meta/RuleMath.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

const GameSettings& Settings() {
    return Gamification::Instance->gameSettings();
}
int StartLevel() {
    return Gamification::Instance->playerStartLevel();
}
int ConstantPriceStartLevel() {
    return Economy::settings().constantPriceStartLevel;
}

}  // namespace

const EconomySettings& Economy::settings() {
    return Settings().economy;
}

int Economy::PurchaseCountStartForLevel(int level) {
    if (level <= 1) return 1;
    // Both formulas give 64 at level 7; level 8 then starts at 128 and level 9 at 192.
    if (level <= 7) return 1 << (level - 1);
    // Held at the end of int for levels no table reaches, rather than wrapped.
    return static_cast<int>(std::min<int64_t>(64 * (static_cast<int64_t>(level) - 6), INT_MAX));
}

int Economy::PurchaseCountEndForLevel(int level) {
    return PurchaseCountStartForLevel(RuleMath::SaturatingAddInt(level, 1)) - 1;
}

int Economy::PriceRepeatCount(int level) {
    // Level 5 spans 16 counts and gives 1, level 6 spans 32 and gives 2, level 7 spans 64 and
    // gives 4. Shorter ranges give 0, which becomes 1 so that PurchaseCountFactor can divide by
    // it.
    const int repeat = std::min((PurchaseCountStartForLevel(RuleMath::SaturatingAddInt(level, 1)) -
                                 PurchaseCountStartForLevel(level)) /
                                    16,
                                4);
    return repeat < 2 ? 1 : repeat;
}

// Takes out the steps that shared prices skip, so the step goes on without a jump between levels:
// count 63 at level 6 gives 32 + 31 / 2 = 47, and count 64 at level 7 gives 64 - 16 = 48.
int Economy::PriceStepOffset(int level) {
    return std::clamp(48 * level - 320, 0, 1920);
}

int Economy::PurchaseCountFactor(int purchaseCount, int level) {
    // Counts past maxPurchaseCount are priced like that last one, which holds the price constant.
    const int x = std::clamp(purchaseCount, 1, maxPurchaseCount());
    const int start = PurchaseCountStartForLevel(level);
    return start + (x - start) / PriceRepeatCount(level) - PriceStepOffset(level);
}

int64_t Economy::PurhaseCostForClickCount(int count, int level) {
    const EconomySettings& economy = settings();
    const int clamped = std::clamp(level, 1, std::max(1, economy.constantPriceStartLevel));
    const int step = PurchaseCountFactor(count, clamped);
    const float price = static_cast<float>(economy.baseCost) *
                        RuleMath::PowF(economy.incFactor, static_cast<float>(step - 1));
    return RuleMath::ToLong(RuleMath::RoundToEven(price));
}

int64_t Economy::PurhaseCostForClickCount(int count) {
    const int level = std::clamp(StartLevel(), 1, std::max(1, ConstantPriceStartLevel()));
    // The two-argument overload prices the n-th purchase, counted from 1, hence the added 1.
    return PurhaseCostForClickCount(RuleMath::SaturatingAddInt(count, 1), level);
}

int Economy::maxPurchaseCount() {
    return PurchaseCountStartForLevel(ConstantPriceStartLevel());
}

int64_t Economy::maxPurchasePrice() {
    return PurhaseCostForClickCount(maxPurchaseCount());
}

float Economy::constantEarningRatio() {
    const EconomySettings& economy = settings();
    const float upper = economy.constantEarningRatioRange[0];
    const float lower = economy.constantEarningRatioRange[1];
    const float ratio = upper - economy.constantEarningRatioDecrement *
                                    static_cast<float>(StartLevel() - economy.constantPriceStartLevel);
    return std::clamp(ratio, lower, upper);
}

int64_t Economy::maxMatchEarning() {
    if (Gamification::Instance->purchaseCount() < maxPurchaseCount()) return MaxMatchEarning(StartLevel());
    const float pool = static_cast<float>(RuleMath::SaturatingMul(maxPurchasePrice(), 64));
    return RuleMath::ToLong(constantEarningRatio() * pool);
}

int64_t Economy::MaxMatchEarning(int level) {
    // Goes back one to five price steps from the end of the range: at level 7 that is 5 * 4 = 20
    // counts back from 127.
    const int stepBack = std::clamp(level - 2, 1, 5) * PriceRepeatCount(level);
    const int64_t reference = PurhaseCostForClickCount(PurchaseCountEndForLevel(level) - stepBack + 1) / 4;
    if (reference < 1) return 0;
    const float exponent =
        RuleMath::RoundToEven(static_cast<float>(std::log2(static_cast<double>(reference))));
    // The reference is rounded to a power of two: 100 has a log2 of about 6.64, so the result is
    // 10 * 128 = 1280.
    return RuleMath::SaturatingMul(10, RuleMath::PowerOfTwo(static_cast<int>(exponent)));
}

std::vector<int> Economy::cardRewardFormation() {
    Gamification& game = *Gamification::Instance;
    const int purchaseLevel = game.purchaseCardLevel();
    const float worth =
        RuleMath::PowF(2.0f, static_cast<float>(StartLevel()) - 1.0f) * Settings().cardRewardRate;
    int64_t remaining = RuleMath::ToLong(std::ceil(worth));

    std::vector<int> levels;
    // A card of level L counts as 2^(L-1), and each pick takes the largest that fits: 13 gives 8,
    // 4 and 1, so levels 4, 3 and 1. Levels below the purchase level are dropped but still use up
    // a pick.
    for (int pick = 0; pick < 3 && remaining > 0; ++pick) {
        int j = 0;
        while (j < 62 && (int64_t{1} << (j + 1)) <= remaining) ++j;
        if (j + 1 >= purchaseLevel) levels.push_back(j + 1);
        remaining -= int64_t{1} << j;
    }
    const int emptySlots = game.emptySlotCount();
    // A lone card above the purchase level comes as two of the level below while two slots are free.
    if (levels.size() == 1 && levels[0] > purchaseLevel && emptySlots > 1) {
        const int half = levels[0] - 1;
        levels = {half, half};
    }
    // The levels run from high to low, so the lowest card goes first; without a free slot the
    // result is empty.
    while (static_cast<int>(levels.size()) > emptySlots) {
        engine::Log::Info("<color=red>NOT ENOUGH SLOTS!!1 REMOVING ", levels.back(), "</color>");
        levels.pop_back();
    }
    engine::Log::Info("awardFormation : ", Extensions::Print(levels));
    return levels;
}

int Economy::GetEnvironmentPrice(int index) {
    if (index <= 0) return 0;
    // The exponent is 1 for index 1, 2 for indexes 2 and 3, and 3 for index 4.
    const int64_t price =
        RuleMath::SaturatingMul(settings().environmentBasePrice, RuleMath::PowerOfTwo((index + 2) / 2));
    return static_cast<int>(std::min<int64_t>(price, INT32_MAX));
}

}  // namespace Tavrin
