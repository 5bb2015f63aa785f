/*
 * Settles a finished match: works out its gold and gems, pays them into the player's balance and
 * records the result. Gold starts from the match maximum, is scaled by finishing position and then
 * multiplied for a podium rank; gems come from eliminations and the player's start level. The
 * earning methods are const and compute afresh from the match statistics, the leagues and the
 * active daily reward. The result handler can change that state, so the pay-out methods read their
 * amounts before calling it. Storage writes are grouped in key-value store transactions.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Texts.h"
#include "game/meta/AchievementManager.h"
#include "game/meta/RuleMath.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"

namespace Tavrin {

namespace {

bool IsPodium(int ranking) {
    return ranking >= 1 && ranking <= 3;
}

// Needs a ranking that has passed IsPodium, since it indexes the table unchecked; rank 1 gives
// names[0], "Gold".
const char* MedalName(int ranking) {
    static const char* const names[] = {"Gold", "Silver", "Bronze"};
    return names[ranking - 1];
}

}  // namespace

// A coroutine: both start times keep their values during the wait and are zeroed only once the
// post-elimination time has passed.
engine::Routine Gamification::PrepareEndingMatch() {
    co_await engine::Wait(gameSettings().postEliminationMatchTime);
    matchStartTime = 0.0f;
    deathMatchStartTime = 0.0f;
}

int64_t Gamification::PayOutMatchGold() {
    // The earning is read before the result handler moves the match into the profile.
    const int64_t earning = totalMatchGoldEarning();
    engine::KeyValueStore::Transaction payment;
    MatchResultHandler();
    const int64_t stored = AddGold(earning);
    // Each match's pay-out reaches the main file, so that a backup that copies only it loses at most a match.
    engine::KeyValueStore::Current().RequestCheckpoint();
    payment.Commit();
    return stored;
}

// Both amounts are fixed up front, because scoring may use up the daily reward or complete the
// league, and either can alter what the earning methods return. The outer transaction spans gold,
// scoring and gems. The result holds the amounts earned, not the new balances.
Gamification::MatchPayOut Gamification::PayOutMatch() {
    const MatchPayOut payOut{totalMatchGoldEarning(), matchGemEarning()};
    engine::KeyValueStore::Transaction payment;
    PayOutMatchGold();
    SetGem(RuleMath::SaturatingAdd(gem(), payOut.gems));
    payment.Commit();
    return payOut;
}

void Gamification::MatchResultHandler() {
    const int ranking = matchStats.ranking;
    engine::Log::Info("<color=cyan>MAX MATCH EARNING : ", maxMatchEarning(),
                      "</color><color=magenta> MATCH EARNING : ", matchEarning(),
                      "</color><color=yellow> RANK : ", ranking, "</color>");
    // Without an event manager only the analytics are skipped; the scoring below still runs.
    EventManager* bus = EventManager::Instance;
    // Best rank, achievements, league, medals and the daily reward's use are stored together.
    engine::KeyValueStore::Transaction scoring;
    if (bus != nullptr) {
        bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "Complete", "Match", matchCount());
        bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "Ranking", "Rank", ranking);
    }
    // A lower rank is better and 0 means none is recorded yet. With 4 stored, finishing 2nd
    // replaces it and finishing 5th does not.
    if (isDifficultGame() && leagueManager != nullptr) {
        if (ranking < leagueManager->minRank() || leagueManager->minRank() == 0)
            leagueManager->SetMinRank(ranking);
    }
    // Null stands for both disabled achievements and a missing manager, so later steps need a
    // single test.
    AchievementManager* achievements = Config::achievementsEnabled() ? achievementManager.get() : nullptr;
    if (achievements != nullptr) {
        achievements->Log(AchievementType::Collection, matchStats.collectibleCount, false);
        achievements->Log(AchievementType::Eliminate, matchStats.eliminateCount, false);
        achievements->Log(AchievementType::MatchUpgrade, matchStats.upgradeCount, false);
        achievements->Log(AchievementType::Bonus, matchStats.bonusCount, false);
        achievements->Log(AchievementType::MatchCount, 1, true);
    }
    // A ranking outside the podium cannot index the medal tables, whatever the settings say.
    if (ranking <= gameSettings().leagueFinishRanking && IsPodium(ranking)) {
        if (bus != nullptr)
            bus->SendAnalyticsEvent(AnalyticsType::MatchActions, "DidGetMedal", MedalName(ranking), 0);
        DidCompleteLeague();
        if (achievements != nullptr) achievements->Log(AchievementType::CompleteLeague, 1, true);
    }
    // Only a reward whose currency is Match is used up here; the gem reward read in
    // eliminateGemEarning is chosen by type instead.
    if (Config::dailyRewardsEnabled() && hasActiveDailyReward() &&
        activeDailyReward->currency == DailyRewardCurrency::Match) {
        UseActiveDailyReward();
    }
    scoring.Commit();
}

// Replaying an older league in a difficult game is limited by that league's own maximum. The
// newest league, and every other kind of game, uses the economy-wide one.
int64_t Gamification::maxMatchEarning() const {
    if (isDifficultGame() && leagueManager != nullptr &&
        !leagueManager->IsLastUnlocked(leagueManager->activeLeagueID)) {
        return leagueManager->maxEarning();
    }
    return Economy::maxMatchEarning();
}

// Turns the finishing position into a share of the maximum. With 10 participants, rank 1 gives
// 10/10 and rank 3 gives 8/10. Zero participants earn 0, which also keeps the division valid.
int64_t Gamification::matchEarning() const {
    const int participants = startParticipantsCount;
    if (participants <= 0) return 0;
    const GameSettings& settings = gameSettings();
    const float maximum = static_cast<float>(maxMatchEarning());
    const float share =
        static_cast<float>(participants - matchStats.ranking + 1) / static_cast<float>(participants);
    const float lower = settings.earningSliceRange[0];
    const float upper = settings.earningSliceRange[1];
    const float slice = settings.earningSliceSize;
    float earning = 0.0f;
    if (share >= lower && share <= upper) {
        // Rounds the share up to a whole slice, so neighbouring ranks can earn the same. With a
        // slice of 0.25, 0.8 becomes 1.0, then is cut to the upper bound if that is lower. A share
        // of 0 still earns one slice.
        float sliced = std::ceil(share / slice) * slice;
        sliced = sliced < slice ? slice : std::min(sliced, upper);
        earning = sliced * maximum;
    } else {
        // Outside the slice range the earning is proportional. The clamp covers odd rankings: rank
        // 0 among 10 gives a share of 1.1, held to the maximum.
        earning = std::clamp(share * maximum, 0.0f, maximum);
    }
    return RuleMath::ToLong(earning);
}

int Gamification::matchRankingMultiplier() const {
    const int ranking = matchStats.ranking;
    return IsPodium(ranking) ? gameSettings().medalMultipliers[ranking - 1] : 1;
}

int64_t Gamification::totalMatchGoldEarning() const {
    return RuleMath::SaturatingMul(matchEarning(), matchRankingMultiplier());
}

// Gems for a single elimination, before the count is applied. Levels 1 and 2 give their own
// number, level 3 gives 2, and higher levels give a power of two plus 2: level 4 gives 4, level 5
// gives 6, level 6 gives 10.
int64_t Gamification::eliminateGemEarning() const {
    const int level = playerStartLevel();
    int64_t gems = level;
    if (level == 3) gems = 2;
    if (level > 3) gems = RuleMath::SaturatingAdd(RuleMath::PowerOfTwo(level - 3), 2);
    const EconomySettings& economy = gameSettings().economy;
    const bool replaying = isDifficultGame() && leagueManager != nullptr &&
                           !leagueManager->IsLastUnlocked(leagueManager->activeLeagueID);
    const int64_t cap = replaying ? economy.prevLeagueMaxEliminateGemEarning : economy.maxEliminateGemEarning;
    // The floor of 1 is applied before the cap, so the cap wins if the two conflict.
    gems = std::min(std::max<int64_t>(gems, 1), cap);
    if (Config::dailyRewardsEnabled() && activeDailyReward &&
        activeDailyReward->type == DailyRewardType::MatchGemEarnings && activeDailyReward->count >= 1) {
        // Applied after the cap, so a reward can exceed it: 50 capped gems at a rate of 2 become
        // 100.
        gems = RuleMath::SaturatingMul(gems, static_cast<int64_t>(activeDailyReward->rate));
    }
    return gems;
}

int64_t Gamification::matchGemEarning() const {
    return RuleMath::SaturatingMul(matchStats.eliminateCount, eliminateGemEarning());
}

int Gamification::gemEarningMultiplier() const {
    return gameSettings().gemEarningMultipliers[didUnlockAllSlots() ? 1 : 0];
}

// Kept apart from matchGemEarning, which is the amount PayOutMatch adds to the balance.
int64_t Gamification::multipliedMatchGemEarning() const {
    return RuleMath::SaturatingMul(matchGemEarning(), gemEarningMultiplier());
}

bool Gamification::didEarnEliminationGems() const {
    return matchStats.eliminateCount > 0;
}

// Empty off the podium, so callers must expect a match with no phrase.
std::string Gamification::matchBonusPhrase() const {
    const int ranking = matchStats.ranking;
    if (!IsPodium(ranking)) return "";
    static const char* const medals[] = {"medal.gold", "medal.silver", "medal.bronze"};
    return Texts::Format("medal.bonus",
                         {{"medal", Texts::Get(medals[ranking - 1])},
                          {"n", std::to_string(gameSettings().medalMultipliers[ranking - 1])}});
}

}  // namespace Tavrin
