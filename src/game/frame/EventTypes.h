#pragma once

namespace Tavrin {

/// What happened in the game flow; carried by the game event channel.
enum class GameEventType : int {
    None = 0,
    PrepareForMatch = 1,
    ShallStartMatch = 2,
    DidCompleteShrink = 3,
    PlayerShallUpgrade = 4,
    PlayerDidGetEliminated = 5,
    PlayerDidWin = 6,
    DeathMatchOver = 7,
    CleanUpMatch = 8,
    PrepareForRestart = 9,
    BonusWasCollected = 10,
    ShowBattleRoyale = 11,
    HideBattleRoyale = 12,
    UpdateMiniMap = 13,
    ShowCharacterCard = 14,
    ShowMergeManager = 15,
    ShowEliminationGemEarning = 16,
    DidUnlockSlot = 17,
    DidCompleteLevelEndEarnings = 18,
    ActivateTapBlocker = 19,
    DeactivateTapBlocker = 20,
    UpdateSlotsWithFormation = 21,
    UpdateEnvironment = 22,
    ShowGameMenu = 23,
    HideGameMenu = 24,
    CheckAchievementsPopUp = 25,
    HideAchievementsPopUp = 26,
    ShowDailyRewardClaim = 27,
    RefreshCardDeck = 28,
};

/// Parts of the interface to redraw; bit flags that combine. None is bit 1, not 0.
enum class UIRefreshType : int {
    None = 1,
    MatchLevel = 2,
    PlayerLevel = 4,
    Collection = 8,
    ParticipantCount = 16,
    GameInterface = 32,
    Earnings = 64,
    Environments = 128,
    Leagues = 256,
    Achievements = 512,
    ActiveDailyReward = 1024,
    RefreshCardDeck = 2048,
    All = 4095,
};

constexpr UIRefreshType operator|(UIRefreshType a, UIRefreshType b) {
    return static_cast<UIRefreshType>(static_cast<int>(a) | static_cast<int>(b));
}
/// Whether every bit of flag is set in value.
constexpr bool HasFlag(UIRefreshType value, UIRefreshType flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class SoundEventType : int {
    None = 0,
    CollectStandard = 1,
    CollectCharacterPiece = 2,
    Evolve = 3,
    EliminateEnemy = 4,
    EliminatedByEnemy = 5,
    EliminatedByBattleRoyale = 6,
    CollectSpeedBoost = 7,
    CollectShield = 8,
    ButtonTap = 9,
    GoldPurchase = 10,
    CardMerge = 11,
    GemCollect = 12,
    CardDrop = 13,
    SlotUnlock = 14,
    CompleteLeague = 15,
    DeathMatchStarted = 16,
    EdgeWarning = 17,
    Refusal = 18,
};

/// The family of a design event; its name starts the event's name.
enum class AnalyticsType : int {
    None = 0,
    MergeActions = 1,
    MatchActions = 2,
    AdAction = 3,
    UIActions = 4,
    Achievement = 5,
    DailyReward = 6,
};

enum class AdActionType : int {
    None = 0,
    ShowRewardVideo = 1,
    AwardRewardVideo = 2,
    ShowInterstitial = 3,
    ShowBanner = 4,
    HideBanner = 5,
};

/// Why a rewarded video is asked for; its name goes into placements and design events.
enum class RewardVideoType : int {
    None = 0,
    GoldMultiplier = 1,
    GemMultiplier = 2,
    CardPurchase = 3,
    AchievementClaim = 4,
    DailyRewardClaim = 5,
    /// The medal shop's x2: the rubies of one cash-in doubled.
    RubyMultiplier = 6,
};

enum class MatchAlertColor : int { None = 0, Red = 1, Green = 2, Blue = 3 };

/// Enumerator names, spelled as they appear in design events and placements; "" for a value out of range.
const char* GameEventTypeName(GameEventType type);
const char* SoundEventTypeName(SoundEventType type);
const char* AnalyticsTypeName(AnalyticsType type);
const char* AdActionTypeName(AdActionType type);
const char* RewardVideoTypeName(RewardVideoType type);
const char* MatchAlertColorName(MatchAlertColor color);

}  // namespace Tavrin
