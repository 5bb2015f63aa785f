#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BonusType.h"
#include "game/frame/EventTypes.h"
#include "game/meta/AchievementType.h"
#include "game/meta/Award.h"
#include "game/state/CollectibleType.h"
#include "game/state/DailyReward.h"
#include "game/state/GameSettings.h"
#include "game/state/MatchStat.h"
#include "game/state/Medal.h"
#include "game/state/RunningMatch.h"

namespace Tavrin {

class AchievementManager;
class LeagueManager;
class NotificationController;

/// The central game state: the user's profile (every setter stores its key at once), the running match (its
/// own part, RunningMatch) and the game's rules. One per scene, reached through Instance.
class Gamification : public engine::Component, public RunningMatch {
  public:
    static Gamification* Instance;

    Gamification();
    ~Gamification() override;

    void Awake() override;
    /// Takes in a network time answer that came in the background, and what waited for it.
    void Update() override;
    void OnDestroy() override;

    // References
    /// The three rule sets; the active one is chosen by the first installed version.
    std::array<GameSettings, 3> gameSettingsLib;
    engine::ObjectRef<NotificationController> notificationController;
    /// DifficultMatch cohort only.
    std::unique_ptr<LeagueManager> leagueManager;
    /// DifficultMatch cohort with achievements enabled only.
    std::unique_ptr<AchievementManager> achievementManager;
    /// Live enemies in the arena; the character manager installs it (none counts as 0).
    std::function<int()> liveEnemyCount;

    // Authored
    /// Bounds of the arena start radius.
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    /// Nicknames separated by ",".
    std::string nicknames;
    /// Hints shown on the Start pop-up; shuffled at load, then rotated.
    std::vector<std::string> hints;

    /// The arenas the game ships, in shop order; "Environments" holds one state for each.
    static constexpr int kEnvironmentCount = 5;

    // Fixed at construction
    const std::vector<int> startFormation{1, 0, 0};
    const float speedCurveComparison = 0.25f;
    const std::array<float, 2> speedCurveRange{0.7f, 0.3f};
    const int speedCurveFactor = 5;

    // Derived at load from the active settings
    /// Squared enemy removal distance.
    float enemyRemoveRange = 0.0f;
    float enemyStopChaseRangeSqr = 0.0f;
    float deathMatchSqrRadius = 0.0f;
    /// Square root of (speedBoost - 1).
    float speedBoostSqr = 0.0f;
    /// Shuffled nickname pool; rotates from match to match.
    std::vector<std::string> nickNameList;

    // Profile collections (stored by their owners' operations)
    /// Counts by Medal value.
    std::array<int, 3> medals{};
    std::vector<int> formation;
    std::vector<int> dailyRewardStats;
    /// Sorted descending.
    std::vector<int> cardDeck;
    std::vector<int> environments;

    bool shallShowLeagueComplete = false;
    std::optional<DailyReward> activeDailyReward;

    // Active settings
    /// Index of the settings record for a first installed version number: below 1005 -> 0, 1005 -> 1, else 2.
    static int SettingsIndexForVersion(int initialVersionNum);
    const GameSettings& gameSettings() const;
    bool isDifficultGame() const;

    // Profile
    int matchCount() const { return matchCount_; }
    /// Writes only when the value changes.
    void SetMatchCount(int value);
    int playerStartLevel() const { return playerStartLevel_; }
    /// Raising the start level from 11 to 12 switches gold to thousands (once).
    void SetPlayerStartLevel(int value);
    /// In units of 1000^coefficient.
    int64_t gold() const { return gold_; }
    void SetGold(int64_t value);
    int64_t gem() const { return gem_; }
    void SetGem(int64_t value);
    int64_t card() const { return card_; }
    void SetCard(int64_t value);
    int ruby() const { return ruby_; }
    void SetRuby(int value);
    int coefficient() const { return coefficient_; }
    void SetCoefficient(int value);
    int purchaseCount() const { return purchaseCount_; }
    void SetPurchaseCount(int value);
    int levelPurchaseCount() const { return levelPurchaseCount_; }
    void SetLevelPurchaseCount(int value);
    int totalCollection() const { return totalCollection_; }
    /// Writes only when the value changes; never read back.
    void SetTotalCollection(int value);
    int currentCollection() const { return currentCollection_; }
    /// Raises the Collection refresh when the value changes; not stored.
    void SetCurrentCollection(int value);

    /// Adds an amount given in plain units, converted to the gold unit first; returns what was stored, in
    /// that unit.
    int64_t AddGold(int64_t value);
    /// value in the unit of gold.
    bool CanAfford(int64_t value) const { return gold_ >= value; }

    // Medals
    int GetMedalCount(Medal medal) const;
    void SetMedalCount(Medal medal, int count);
    void SaveMedals();
    int MedalRubyEarning(Medal medal) const;

    // Leagues: the league manager's active league in the DifficultMatch cohort, stored counters otherwise
    int league() const;
    void SetLeague(int value);
    int leagueStartLevel() const;
    void SetLeagueStartLevel(int value);
    int leagueMatchCount() const;
    /// DifficultMatch: adds one match to the active league whatever the value, and stores the league record.
    void SetLeagueMatchCount(int value);
    /// The enemies' base level of the active league (the league start level in the Default cohort).
    int leagueDifficultyLevel() const;

    // Match setup and in-match rules
    const LeagueData& leagueData() const;
    static int GetParticipantCount(float startRadius, int minParticipantCount, int maxParticipantCount);
    int GetParticipantCount(float startRadius) const;
    int GetParticipantCount(const LeagueData& data) const {
        return GetParticipantCount(data.areaStartRadius);
    }
    int participantCount() const { return GetParticipantCount(leagueData().areaStartRadius); }
    static int FakeEnemyCount(float fakeEnemyRate, int participantCount);
    int fakeEnemyCount() const;
    float enemySpawnFreq() const;
    float enemySpawnTime() const;
    float fakeEnemyRemoveTime() const;
    float matchTime() const;
    float matchDuration() const { return leagueData().matchDuration; }
    float areaStartRadius() const { return leagueData().areaStartRadius; }
    /// The ring's start radius: the league's start radius clamped to [minRadius, maxRadius].
    float radius() const;
    float arenaRadius() const { return arenaRadius_; }
    /// Updates the squared radii and starts the death match once the ring is small enough.
    void SetArenaRadius(float value);
    /// The user's character starts a match at the start level.
    void ResetPlayerLevel() { playerLevel = playerStartLevel(); }
    /// The user is out: ranked among the participants still in play.
    void RankEliminatedPlayer() { RankPlayer(activeParticipantCount()); }
    int bonusCount() const;
    bool isMatchDifficult() const;
    void PrepareForMatch();
    std::string GetNickname();
    std::string GetFakeNickname();
    void CheckLastOneStanding();
    int activeParticipantCount() const;
    int GetEnemyLevel() const;
    std::vector<int> GetEnemyLevelPool() const;
    int maxCharacterLevel() const;
    /// The highest card level of the board, and so the highest start level: the settings' cap within the
    /// character levels.
    int maxCardLevel() const;
    int TargetPoint(int level) const;
    std::string GetCollectionLabel(int level, int collection) const;
    std::string collectionLabel() const { return GetCollectionLabel(playerLevel, currentCollection_); }
    float collectionFillRate() const;
    void DidCollect(CollectibleType type, const glm::vec3& pos);
    void DidCollect(int point, const glm::vec3& pos);
    float GetSpeedMultiplier(float progress) const;
    float GetBonusDuration(BonusType type, bool isPlayer) const;
    std::string GetGameHint();
    std::string GetCharacterName(int level) const;
    std::string GetCharacterSprite(int level) const;
    std::string GetTemplate(int level) const;
    int PieceCount(int level) const;
    float CharacterBoxScale(int level) const;
    glm::vec3 CharacterBoxPos(int level) const;

    // Match results and earnings
    /// Keeps the match active for the post-elimination time, then ends it (a timed sequence).
    engine::Routine PrepareEndingMatch();
    /// Scores the finished match once: best rank, achievements, league completion, daily reward use.
    void MatchResultHandler();
    struct MatchPayOut {
        int64_t gold = 0;
        int64_t gems = 0;
    };
    /// Scores the match and credits its plain gold (the gold no video can take away) in one change; returns
    /// the gold stored, in the stored unit.
    int64_t PayOutMatchGold();
    /// The plain pay-out (no video): reads the match's gold and gems, scores the match, then credits both.
    MatchPayOut PayOutMatch();
    /// Seconds from a match's end to its end screen: a death match gets one more.
    static float LevelEndDelay(GameEventType end) { return end == GameEventType::DeathMatchOver ? 3.f : 2.f; }
    /// The most gold this match can pay (plain units, before the medal multiplier).
    int64_t maxMatchEarning() const;
    int64_t matchEarning() const;
    int matchRankingMultiplier() const;
    int64_t totalMatchGoldEarning() const;
    int64_t eliminateGemEarning() const;
    int64_t matchGemEarning() const;
    int gemEarningMultiplier() const;
    int64_t multipliedMatchGemEarning() const;
    bool didEarnEliminationGems() const;
    /// "Silver Medal Bonus x2" on the podium, else empty.
    std::string matchBonusPhrase() const;

    // Economy
    /// The next card's gold price, in the unit of gold.
    int64_t purchaseCost() const;
    /// The gold the next card takes: nothing while the profile's free first cards last, else `purchaseCost`.
    int64_t cardGoldPrice() const;
    bool isNextCardFree() const;

    // Merge board, cards, leagues, achievements, daily rewards, environments
    /// Level of a bought card.
    int purchaseCardLevel() const;
    int emptySlotCount() const;
    int lockedSlotCount() const;
    bool hasEmptySlot() const;
    /// Index of the first empty slot, or -1.
    int GetEmptySlot() const;
    bool didUnlockAllSlots() const;
    bool canAffordCard() const;
    /// Gem price of the locked slot.
    int slotUnlockCost() const;
    /// Gold (unit of gold) to raise a card of this level by one.
    int64_t CardUpgradeCost(int level) const;
    void PurchaseCard(Currency currency);
    void ClaimCardFromDeck();
    void UpgradeCard(int index);
    /// Pays the gems of a locked slot and opens it; false when it is not locked or the gems fall short.
    bool UnlockSlot(int index);
    /// Two cards of this level may merge only while the result has progression data.
    bool CanMergeCards(int level) const;
    void UpdateFormation(int formationIndex, int value);
    void ExpandFormation(int value);
    /// Raises the start level to the highest card, then stores the formation.
    void SaveFormation();
    /// Slots still reserved (-2) by a card flight that never landed become empty again; stored when any.
    void ReleaseReservedSlots();
    /// The stored formation inside its domain: each slot reserved, locked, empty or a card up to topLevel;
    /// stored when it was not.
    void FitFormation(int topLevel);
    /// The stored card deck holds cards from level 1 to topLevel; stored when it did not.
    void FitCardDeck(int topLevel);
    void DidMergeCards();
    int GetMergeGemEarning() const;
    void AddCardToDeck(int level);
    void SaveCardDeck();
    /// A card chest raises the price like purchases: 2^(level - purchase level) per card, whole parts only.
    void CountChestPurchases(const std::vector<int>& levels);
    void DidCompleteLeague();
    /// Pays an achievement's award (cards go to the deck; gems are returned for the collector) and moves it
    /// to the next level.
    Award ClaimAchievement(AchievementType type, int multiplier);
    bool hasActiveDailyReward() const;
    bool hasClaimableDailyReward() const;
    /// Loads the stored active reward when the network time is known; expires it when its time has passed.
    void CheckActiveDailyReward();
    void SaveClaimedDailyReward(const DailyReward& reward, bool didWatchRV);
    /// Position of a calendar entry (by identity), or -1.
    int GetDailyRewardIndex(const DailyReward& reward) const;
    void MarkDailyRewardClaimed(const DailyReward& reward);
    void MarkDailyRewardClaimed(int index);
    void UseActiveDailyReward();
    void UpdateActiveDailyReward();
    void ExpireActiveDailyReward();
    void SaveDailyRewardStats();
    /// Days before rewardIndex that were never claimed become Expired; stored.
    void ExpireMissedDailyRewards(int rewardIndex);
    /// Gives the claim statistics one entry per calendar day, keeping the days it has; stored when changed.
    void FitDailyRewardStats();
    /// Performs the claim of a calendar entry: boosters become the active reward, cards go to the deck,
    /// gold and gems are returned for the collector.
    Award ClaimDailyReward(const DailyReward& reward, bool didWatchRV);
    /// Index of the selected environment, or -1.
    int selectedEnvironmentIndex() const;
    int GetEnvironmentState(int index) const;
    void UnlockEnvironment(int index);
    /// The arena a special-environment day gives: the first locked one, or -1 when every arena is owned.
    int NextLockedEnvironment() const;
    /// The gems a special-environment day pays instead once every arena is owned: the dearest arena's price.
    int SpecialEnvironmentGems() const;
    void ChangeEnvironment(int index);
    bool ShallShowEnvironmentBadge() const;
    bool didSetEnvironments() const;
    void SaveEnvironments();
    void LoadEnvironments();
    void CreateEnvironments(int count);
    /// Cashes in every medal of a colour: the count drops to 0 and the rubies are returned for the collector.
    int ClaimMedalRubies(Medal medal);

  private:
    void LoadProfile();
    /// After a damaged store was rebuilt: every key it lost, with the value the profile starts from.
    void ReportLostKeys() const;
    void ComputeDerivedValues();
    const ProgressionData& LevelData(int level) const;

    int matchCount_ = 0;
    int playerStartLevel_ = 1;
    int64_t gold_ = 0;
    int64_t gem_ = 0;
    int64_t card_ = 0;
    int ruby_ = 0;
    int coefficient_ = 0;
    int purchaseCount_ = 0;
    int levelPurchaseCount_ = 0;
    int totalCollection_ = 0;
    int currentCollection_ = 0;
    int league_ = 1;
    int leagueStartLevel_ = 1;
    int leagueMatchCount_ = 0;
    float arenaRadius_ = 0.0f;
};

}  // namespace Tavrin
