/*
 * Numbers the kinds of pop-up and turns a kind into its name for analytics.
 */
#pragma once

namespace Tavrin {

// The numbers double as indices into the table in PopUpTypeName, so both lists must keep the same
// order without gaps.
enum class PopUpType : int {
    None = 0,
    Start = 1,
    End = 2,
    Settings = 3,
    CardCollection = 4,
    CharacterCard = 5,
    EnvironmentShop = 6,
    LeagueComplete = 7,
    AchievementComplete = 8,
    DailyRewardClaim = 9,
};

/// Enumerator name, as analytics events carry it; "" out of range.
inline const char* PopUpTypeName(PopUpType type) {
    // Settings is 3, and names[3] is "Settings".
    static const char* const names[] = {"None",
                                        "Start",
                                        "End",
                                        "Settings",
                                        "CardCollection",
                                        "CharacterCard",
                                        "EnvironmentShop",
                                        "LeagueComplete",
                                        "AchievementComplete",
                                        "DailyRewardClaim"};
    const int i = static_cast<int>(type);
    // The bound 10 is the table's length and must grow with it.
    return i >= 0 && i < 10 ? names[i] : "";
}

}  // namespace Tavrin
