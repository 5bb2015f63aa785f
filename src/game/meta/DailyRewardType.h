#pragma once

namespace Tavrin {

/// What a daily reward gives.
enum class DailyRewardType : int {
    None = 0,
    CharacterCard = 1,
    GoldChest = 2,
    GemChest = 3,
    MatchGemEarnings = 4,
    MergeGemEarnings = 5,
    BonusDuration = 6,
    SpeedBoostDuration = 7,
    ShieldDuration = 8,
    SpecialEnvironment = 9,
};

/// The unit or scope of a daily reward's count and rate.
enum class DailyRewardCurrency : int {
    None = 0,
    PlayerStartLevel = 1,
    MaxCardLevel = 2,
    GemPerKill = 3,
    Match = 4,
    MaxMatchEarning = 5,
    Merge = 6,
    AllDay = 7,
};

/// A calendar day: open or still to come, missed, or claimed.
enum class DailyRewardState : int { None = 0, Expired = 1, Claimed = 2 };

}  // namespace Tavrin
