#pragma once

#include <array>
#include <map>
#include <string>

#include "game/state/Cohort.h"
#include "game/state/EconomySettings.h"
#include "game/state/GameMetadata.h"
#include "game/state/Progression.h"

namespace Tavrin {

/// One rule set: every number that shapes a match, the economy and the meta game. Authored, never written.
class GameSettings {
  public:
    Progression progression;
    EconomySettings economy;
    GameMetadata metadata;
    float areaMaxStartRadius = 0.0f;
    float areaMinStartRadius = 0.0f;
    /// Final radius of the shrinking ring.
    float areaMinRadius = 0.0f;
    float spawnMinRadius = 0.0f;
    /// Distance inside the ring edge at which the ring is shown.
    float battleRoyaleVisibilityRadius = 0.0f;
    float deathMatchRadius = 0.0f;
    int deathMatchDuration = 0;
    float collectibleFillRate = 0.0f;
    float spawnStartTime = 0.0f;
    /// Share of participants that never appear in the arena.
    float fakeEnemyRate = 0.0f;
    int minParticipantCount = 0;
    int maxParticipantCount = 0;
    float characterVelocity = 0.0f;
    float characterRotationSpeed = 0.0f;
    float collectibleVelocityMultiplier = 0.0f;
    float spawnRange = 0.0f;
    float enemyRemoveRangeMultiplier = 0.0f;
    float enemyInitialChaseDuration = 0.0f;
    float enemyStopChaseRange = 0.0f;
    int maxConcurrentEnemies = 0;
    float enemyRemoveCheckRadius = 0.0f;
    float chaseVelocityDecrement = 0.0f;
    /// Speed factor of the speed booster, greater than 1.
    float speedBoost = 1.0f;
    float speedBoostDuration = 0.0f;
    float shieldDuration = 0.0f;
    float postEliminationMatchTime = 0.0f;
    int maxSlotCount = 0;
    /// Highest card level the board makes: two cards of it no longer merge, and the levels above it are
    /// reached only in a match, so a user at the top start level still grows. 0: the last character level.
    int maxCardLevel = 0;
    int mergeGemEarning = 0;
    /// [lower, upper] bound of the sliced earning band.
    std::array<float, 2> earningSliceRange{};
    float earningSliceSize = 0.0f;
    /// Gold multiplier for ranks 1, 2, 3.
    std::array<int, 3> medalMultipliers{};
    /// Rubies per Gold, Silver, Bronze medal.
    std::array<int, 3> medalRubyRates{};
    /// [0] while a merge slot can still be unlocked, [1] once all are.
    std::array<int, 2> gemEarningMultipliers{};
    float cardRewardRate = 0.0f;
    /// Worst ranking that completes the league; at most 3.
    int leagueFinishRanking = 0;
    Cohort matchDifficulty = Cohort::Default;
    float interstitialFreq = 0.0f;
    /// The first match of a profile, counted from 1, whose countdown may show an interstitial; 0 and 1 let
    /// the first one show it.
    int interstitialFirstMatch = 0;
    int ratingShowFreq = 0;

    /// Builds the collectible lookup; the first entry of a type wins. Run once the record is read.
    void BuildCollectibleLib();
    /// Points of a collectible type; 0 for a type the record lacks.
    int GetCollectiblePoint(CollectibleType type) const;
    /// Model template of a collectible type; empty for a type the record lacks.
    std::string GetCollectibleTemplate(CollectibleType type) const;
    float collectibleVelocity() const { return characterVelocity * collectibleVelocityMultiplier; }

  private:
    std::map<CollectibleType, CollectibleData> collectibleLib_;
};

}  // namespace Tavrin
