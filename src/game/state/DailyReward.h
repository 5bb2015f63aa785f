#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/meta/DailyRewardType.h"

namespace Tavrin {

/// One day of the daily reward calendar, or the active booster copied from it. Stored as JSON with the
/// members below, in this order.
struct DailyReward {
    DailyRewardType type = DailyRewardType::None;
    DailyRewardCurrency currency = DailyRewardCurrency::None;
    float rate = 0.0f;
    /// Uses left for boosters, a level offset for cards.
    int count = 0;
    /// count at the moment of claiming, for the widget's fill.
    int claimCount = 0;
    /// Local seconds (network clock) after which the active reward is gone.
    int expireTime = 0;

    bool isConsumable() const;
    /// The card level a CharacterCard reward pays, never below the purchase level.
    int awardCardLevel() const;
    /// Gems of a GemChest or gold (plain units) of a GoldChest; 0 for other types.
    int64_t awardValue() const;
    /// The calendar caption ("Free Gold").
    std::string thumbAwardLabel() const;
    /// The claim pop-up's text, markup included.
    std::string detailLabel() const;

    nlohmann::ordered_json ToJson() const;
    /// The record read strictly: nullopt when a member is missing or of the wrong kind.
    static std::optional<DailyReward> FromJson(const nlohmann::json& json);
};

}  // namespace Tavrin
