/*
 * Turns enum values into their enumerator names, with one constexpr table in each function. The
 * value itself is the index, so a table must list its names in the order of the enum's numbers,
 * from 0 and without gaps. The functions share one lookup, which answers an out-of-range value
 * with an empty string instead of reading past the table. The pointers returned are to string
 * literals, so they stay valid for the whole run and nobody frees them.
 */
#include "game/frame/EventTypes.h"

#include <array>
#include <cstddef>

namespace Tavrin {
namespace {
template <std::size_t N, typename E>
const char* NameOf(const std::array<const char*, N>& names, E value) {
    // The bounds are checked on the signed number, before the cast to size_t: with N = 7, a value
    // of -1 or 7 gives "", while 6 gives the last name.
    const int i = static_cast<int>(value);
    return i >= 0 && i < static_cast<int>(N) ? names[static_cast<size_t>(i)] : "";
}
}  // namespace

const char* GameEventTypeName(GameEventType type) {
    // The size is written out, so one name too many does not compile, but one too few leaves a
    // null pointer at the end. A new enumerator needs its name at the matching position and a
    // larger size: 29 covers 0 to 28.
    static constexpr std::array<const char*, 29> names = {
        "None",
        "PrepareForMatch",
        "ShallStartMatch",
        "DidCompleteShrink",
        "PlayerShallUpgrade",
        "PlayerDidGetEliminated",
        "PlayerDidWin",
        "DeathMatchOver",
        "CleanUpMatch",
        "PrepareForRestart",
        "BonusWasCollected",
        "ShowBattleRoyale",
        "HideBattleRoyale",
        "UpdateMiniMap",
        "ShowCharacterCard",
        "ShowMergeManager",
        "ShowEliminationGemEarning",
        "DidUnlockSlot",
        "DidCompleteLevelEndEarnings",
        "ActivateTapBlocker",
        "DeactivateTapBlocker",
        "UpdateSlotsWithFormation",
        "UpdateEnvironment",
        "ShowGameMenu",
        "HideGameMenu",
        "CheckAchievementsPopUp",
        "HideAchievementsPopUp",
        "ShowDailyRewardClaim",
        "RefreshCardDeck",
    };
    return NameOf(names, type);
}

const char* SoundEventTypeName(SoundEventType type) {
    static constexpr std::array<const char*, 19> names = {
        "None",
        "CollectStandard",
        "CollectCharacterPiece",
        "Evolve",
        "EliminateEnemy",
        "EliminatedByEnemy",
        "EliminatedByBattleRoyale",
        "CollectSpeedBoost",
        "CollectShield",
        "ButtonTap",
        "GoldPurchase",
        "CardMerge",
        "GemCollect",
        "CardDrop",
        "SlotUnlock",
        "CompleteLeague",
        "DeathMatchStarted",
        "EdgeWarning",
        "Refusal",
    };
    return NameOf(names, type);
}

const char* AnalyticsTypeName(AnalyticsType type) {
    static constexpr std::array<const char*, 7> names = {
        "None", "MergeActions", "MatchActions", "AdAction", "UIActions", "Achievement", "DailyReward",
    };
    return NameOf(names, type);
}

const char* AdActionTypeName(AdActionType type) {
    static constexpr std::array<const char*, 6> names = {
        "None", "ShowRewardVideo", "AwardRewardVideo", "ShowInterstitial", "ShowBanner", "HideBanner",
    };
    return NameOf(names, type);
}

const char* RewardVideoTypeName(RewardVideoType type) {
    static constexpr std::array<const char*, 7> names = {
        "None",           "GoldMultiplier",   "GemMultiplier",
        "CardPurchase",   "AchievementClaim", "DailyRewardClaim",
        "RubyMultiplier",
    };
    return NameOf(names, type);
}

const char* MatchAlertColorName(MatchAlertColor color) {
    static constexpr std::array<const char*, 4> names = {"None", "Red", "Green", "Blue"};
    return NameOf(names, color);
}

}  // namespace Tavrin
