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
#include "game/arena/BonusType.h"
#include "game/arena/CollectibleType.h"
#include "game/meta/DailyReward.h"
#include "game/state/GameSettings.h"
#include "game/state/MatchStat.h"
#include "game/state/Medal.h"

namespace Tavrin {

class AchievementManager;
class LeagueManager;
class NotificationController;

/// The central game state: the user's profile (every setter stores its key at once), the running match and
/// the game's rules. One per scene, reached through Instance.
class Gamification : public engine::Component {
  public:
    static Gamification* Instance;

    Gamification();
    ~Gamification() override;

    void Awake() override;
    void OnDestroy() override;

    // References
    /// The three rule sets; the active one is chosen by the first installed version.
    std::array<GameSettings, 3> gameSettingsLib;
    NotificationController* notificationController = nullptr;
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

    // Match state (not stored)
    int playerLevel = 1;
    MatchStat matchStats;
    std::vector<std::string> participants;
    std::vector<std::string> fakeParticipants;
    int startParticipantsCount = 0;
    /// Engine time of the match start; 0 while no match is active.
    float matchStartTime = 0.0f;
    /// 0 until the death match starts.
    float deathMatchStartTime = 0.0f;
    float arenaSqrRadius = 0.0f;
    float battleRoyaleCheckSqrRadius = 0.0f;
    glm::vec3 playerPos{0.0f};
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

    /// Adds an amount given in plain units, converted to the gold unit first.
    void AddGold(int64_t value);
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
    bool deathMatchStarted() const { return deathMatchStartTime > 0.0f; }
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

    // Economy

    // Merge board, cards, leagues, achievements, daily rewards, environments

  private:
    void LoadProfile();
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
