/*
 * Runs the rules of one match: who takes part, how strong the rivals are, how the arena shrinks
 * and what pickups are worth. PrepareForMatch() has to come first, because it fills the
 * participant and fake name lists that the later name draws, the level pool and the
 * last-one-standing check all read. During play, names leave those lists one by one while pickups
 * move the player through the level table. Tuning values come from the current league's entry and
 * the game settings, and results gather in matchStats.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Extensions.h"
#include "game/frame/Texts.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"

namespace Tavrin {

namespace {

/// Nearest integer, ties to the even neighbour (the default rounding mode).
int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

int CeilToInt(float value) {
    return static_cast<int>(std::ceil(value));
}

EventManager* Bus() {
    return EventManager::Instance;
}

}  // namespace

// League numbers start at 1 and list indexes at 0. The clamp makes league 0 read the first entry
// and a league past the end keep the last one, so the list needs at least one entry.
const LeagueData& Gamification::leagueData() const {
    const std::vector<LeagueData>& leagues = gameSettings().progression.leagues;
    const int last = static_cast<int>(leagues.size()) - 1;
    return leagues[static_cast<size_t>(std::clamp(league() - 1, 0, last))];
}

// Scales the head count with the arena's area, in steps of four. A radius of 40 rounds up to 42,
// area becomes about 5.89, which rounds to 6 and gives 24 participants, before the limits apply.
int Gamification::GetParticipantCount(float startRadius, int minParticipantCount, int maxParticipantCount) {
    // The radius rounded up to a multiple of 3; 72.3823 is the area of a circle of radius 4.8.
    const float r = std::ceil(startRadius / 3.0f) * 3.0f;
    const float area = r * r * 3.1415927f / 72.3823f / 3.25f * 0.25f;
    const int n = 4 * RoundToInt(area);
    if (n < minParticipantCount) return minParticipantCount;
    return std::min(n, maxParticipantCount);
}

int Gamification::GetParticipantCount(float startRadius) const {
    const GameSettings& s = gameSettings();
    return GetParticipantCount(startRadius, s.minParticipantCount, s.maxParticipantCount);
}

// Ties go to the even number: a rate of 0.25 with 10 participants is 2.5 and gives 2 fakes, not 3.
int Gamification::FakeEnemyCount(float fakeEnemyRate, int participantCount) {
    return RoundToInt(fakeEnemyRate * static_cast<float>(participantCount));
}

int Gamification::fakeEnemyCount() const {
    return FakeEnemyCount(gameSettings().fakeEnemyRate, participantCount());
}

// Time between spawns: how long the area takes to shrink by one unit of radius, times
// spawnMinRadius, shared among the participants that are not fake. With 90 time units for 45 units
// of radius the pace is 2; a spawnMinRadius of 10 and 20 such participants then give an interval
// of 1.
float Gamification::enemySpawnFreq() const {
    const GameSettings& s = gameSettings();
    const LeagueData& data = leagueData();
    const float shrinkPace =
        (data.matchDuration - s.spawnStartTime) / (data.areaStartRadius - s.areaMinRadius);
    return shrinkPace * s.spawnMinRadius / static_cast<float>(participantCount() - fakeEnemyCount());
}

// A point on the game clock, not a duration: one spawn interval after the moment of the call.
float Gamification::enemySpawnTime() const {
    return engine::Time::time + enemySpawnFreq();
}

float Gamification::fakeEnemyRemoveTime() const {
    return engine::Time::time + enemySpawnFreq();
}

float Gamification::matchTime() const {
    return engine::Time::time - matchStartTime;
}

float Gamification::radius() const {
    return std::clamp(leagueData().areaStartRadius, minRadius, maxRadius);
}

// Keeps the squared radii in step with the radius, so the radius must be changed through this
// method.
void Gamification::SetArenaRadius(float value) {
    arenaRadius_ = value;
    arenaSqrRadius = value * value;
    const float visible = value - gameSettings().battleRoyaleVisibilityRadius;
    battleRoyaleCheckSqrRadius = visible * visible;
    // A deathMatchStartTime of 0 means it has not begun. The first radius at or under the limit
    // stamps the clock, and later, smaller radii leave that stamp alone.
    if (arenaSqrRadius <= deathMatchSqrRadius && deathMatchStartTime == 0.0f) {
        deathMatchStartTime = engine::Time::time;
    }
}

// Grows with the logarithm of the start radius, so large arenas gain bonuses slowly. At
// areaMinStartRadius x is 2, its base 1.75 logarithm is about 1.24, times 1.75 is 2.17, and the
// result is 3.
int Gamification::bonusCount() const {
    const GameSettings& s = gameSettings();
    const double x = static_cast<double>(leagueData().areaStartRadius - s.areaMinStartRadius + 2.0f);
    const auto logarithm = static_cast<float>(std::log(x) / std::log(1.75));
    return RoundToInt(1.75f * logarithm) + 1;
}

// The limit is inclusive: with difficultMatchCount at 3, a match count of 3 is still difficult and
// 4 is not.
bool Gamification::isMatchDifficult() const {
    return leagueData().difficultMatchCount >= leagueMatchCount();
}

void Gamification::PrepareForMatch() {
    participants.clear();
    const int count = participantCount();
    for (int i = 0; i < count && !nickNameList.empty(); ++i) {
        // The front name moves to the back and is then used, so the next match carries on where
        // this one stopped. If there are fewer names than participants they come round again, each
        // time passed through AlterNickname().
        std::rotate(nickNameList.begin(), nickNameList.begin() + 1, nickNameList.end());
        participants.push_back(Extensions::AlterNickname(nickNameList.back()));
    }

    // Fakes are moved out of participants rather than copied, so one entry is never handed out
    // both as a real and as a fake enemy. The draw relies on Range() leaving out its upper bound,
    // since size() is no valid index.
    fakeParticipants.clear();
    const int fakes = fakeEnemyCount();
    for (int i = 0; i < fakes && !participants.empty(); ++i) {
        const auto pick =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(participants.size())));
        fakeParticipants.push_back(participants[pick]);
        participants.erase(participants.begin() + static_cast<std::ptrdiff_t>(pick));
    }

    matchStats = MatchStat{};
    // Counted after the split, so it equals the number of names drawn above, whatever share became
    // fake.
    startParticipantsCount = static_cast<int>(participants.size() + fakeParticipants.size());
    engine::Log::Info("Participants : ", participants.size(), " ParticipantCount : ", count);
    if (Bus() != nullptr) Bus()->SendEvent(UIRefreshType::ParticipantCount);
}

std::string Gamification::GetNickname() {
    return Extensions::RemoveFirst(participants);
}

// Taking a fake name lowers the active count, which may leave just one, so the win check has to
// follow the removal.
std::string Gamification::GetFakeNickname() {
    std::string name = Extensions::RemoveFirst(fakeParticipants);
    CheckLastOneStanding();
    return name;
}

// Declares the win only when the count is exactly 1 and the player is alive. The ranking is
// written first, so it already reads 1 when PlayerDidWin goes out.
void Gamification::CheckLastOneStanding() {
    if (activeParticipantCount() != 1 || !Config::isPlayerAlive) return;
    matchStats.ranking = 1;
    Config::isPointerDown = false;
    if (Bus() != nullptr) Bus()->SendEvent(GameEventType::PlayerDidWin);
}

// Names still waiting in either list count as active, so the match cannot be won while enemies are
// yet to appear. Without a liveEnemyCount callback the live part is 0.
int Gamification::activeParticipantCount() const {
    const int live = liveEnemyCount ? liveEnemyCount() : 0;
    return live + static_cast<int>(participants.size()) + static_cast<int>(fakeParticipants.size());
}

int Gamification::GetEnemyLevel() const {
    const LeagueData& data = leagueData();
    const int base = leagueStartLevel();
    const float p = Utilities::possibility();
    const int level = p <= data.difficulty ? base - engine::Random::Range(0, data.weakRange + 1)
                                           : base + engine::Random::Range(0, data.strongerRange + 1);
    // A low base minus the random offset can fall below 1, and a high one can pass the end of the
    // level table.
    return std::clamp(level, 1, maxCharacterLevel());
}

// Builds one level for each name left in participants, so it belongs after PrepareForMatch() and
// before GetNickname() starts removing names. The order of the result matters: it rises roughly
// from weak to strong.
std::vector<int> Gamification::GetEnemyLevelPool() const {
    engine::Log::Info("Player League Start Level : ", leagueStartLevel());
    const LeagueData& data = leagueData();
    // The newest league's rivals stay above a user who outgrew the level it was opened at; a replayed
    // league keeps the level it was opened at.
    const bool newest = leagueManager && leagueManager->IsLastUnlocked(leagueManager->activeLeagueID);
    const int base =
        newest ? std::max(leagueDifficultyLevel(), playerStartLevel() + 1) : leagueDifficultyLevel();
    const int n = static_cast<int>(participants.size());
    // Splits n into d stronger and n - d weaker rivals, then turns 15 percent of each side,
    // rounded up, into rivals at the base level. With n = 20 and difficulty 0.5, d is 10 and c1
    // and c2 are 2, which makes 8 stronger, 8 weaker and 4 at base, again 20.
    const int d = RoundToInt(data.difficulty * static_cast<float>(n));
    const int c1 = CeilToInt(0.15f * static_cast<float>(d));
    const int c2 = CeilToInt(0.15f * static_cast<float>(n - d));

    std::vector<int> levels;
    levels.reserve(static_cast<size_t>(std::max(n, 0) + c1 + c2));
    for (int i = 0; i < d - c1; ++i)
        levels.push_back(base + engine::Random::Range(1, data.strongerRange + 1));
    for (int i = 0; i < n - d - c2; ++i) {
        levels.push_back(std::max(1, base - engine::Random::Range(1, data.weakRange + 1)));
    }
    for (int i = 0; i < c1 + c2; ++i) levels.push_back(base);
    // A league opened above the highest level must not ask for enemies beyond the level table.
    for (int& level : levels) level = std::clamp(level, 1, maxCharacterLevel());
    // The slices below are cut by position, so they only separate weak from strong once the list
    // is sorted.
    std::sort(levels.begin(), levels.end());

    // Weakest tenth first, strongest tenth last, the middle halves each shuffled in between.
    const auto count = static_cast<int>(levels.size());
    // For 20 levels m is 2 and t is 8: 2 lowest, 8 shuffled, 8 shuffled, 2 highest. Four levels
    // give m = 0, so the pool is then just the two shuffled halves.
    const int m = RoundToInt(0.1f * static_cast<float>(count));
    const std::vector<int> low(levels.begin(), levels.begin() + m);
    const std::vector<int> high(levels.end() - m, levels.end());
    const int rest = count - 2 * m;
    const int t = RoundToInt(0.5f * static_cast<float>(rest));
    std::vector<int> lowerMiddle(levels.begin() + m, levels.begin() + m + t);
    std::vector<int> upperMiddle(levels.begin() + m + t, levels.end() - m);
    Extensions::Shuffle(lowerMiddle);
    Extensions::Shuffle(upperMiddle);

    std::vector<int> pool;
    pool.reserve(levels.size());
    pool.insert(pool.end(), low.begin(), low.end());
    pool.insert(pool.end(), lowerMiddle.begin(), lowerMiddle.end());
    pool.insert(pool.end(), upperMiddle.begin(), upperMiddle.end());
    pool.insert(pool.end(), high.begin(), high.end());
    engine::Log::Info("Enemy Range : ", Extensions::Print(pool));
    return pool;
}

int Gamification::maxCharacterLevel() const {
    return static_cast<int>(gameSettings().progression.data.size());
}

// Levels start at 1. Level 0 or less reads the first row and a level past the table reads the last
// one, so the getters built on this accept any number.
const ProgressionData& Gamification::LevelData(int level) const {
    const std::vector<ProgressionData>& data = gameSettings().progression.data;
    return data[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(data.size())) - 1)];
}

int Gamification::TargetPoint(int level) const {
    return LevelData(level).targetPoint;
}

std::string Gamification::GetCollectionLabel(int level, int collection) const {
    return std::to_string(collection) + "/" + std::to_string(TargetPoint(level));
}

float Gamification::collectionFillRate() const {
    return static_cast<float>(currentCollection_) / static_cast<float>(TargetPoint(playerLevel));
}

void Gamification::DidCollect(CollectibleType type, const glm::vec3& pos) {
    DidCollect(gameSettings().GetCollectiblePoint(type), pos);
}

// Adds the points to the bar and the running total, then levels up at most once per pickup. With a
// target of 10, a bar at 8 and a pickup of 5, the bar reaches 13, 3 points are taken back from the
// total, the level rises and the bar restarts at 0. matchStats still records all 5.
void Gamification::DidCollect(int point, const glm::vec3& pos) {
    SetCurrentCollection(currentCollection_ + point);
    SetTotalCollection(totalCollection_ + point);
    matchStats.collectibleCount += 1;
    matchStats.collectiblePoints += point;

    const int target = TargetPoint(playerLevel);
    // Points beyond a full bar are dropped from the totals.
    if (currentCollection_ > target) {
        SetTotalCollection(totalCollection_ - (currentCollection_ - target));
        SetCurrentCollection(target);
    }
    // At the highest level the bar stays full, so later pickups no longer raise the total.
    if (currentCollection_ >= target && playerLevel < maxCharacterLevel()) {
        playerLevel += 1;
        matchStats.upgradeCount += 1;
        SetCurrentCollection(0);
        if (Bus() != nullptr) {
            Bus()->SendEvent(GameEventType::PlayerShallUpgrade);
            Bus()->SendEvent(UIRefreshType::All);
        }
    }
    if (Bus() != nullptr) Bus()->SendCollectionEvent(pos, point);
}

float Gamification::GetSpeedMultiplier(float progress) const {
    const float boost = gameSettings().speedBoost;
    // Players whose first version is above 1008 get the curve; the others get the parabola below.
    if (Config::initialVersionNum() > 1008) {
        // Stays near full boost for the first part, then falls steeply through the middle.
        const float e = progress < speedCurveComparison ? speedCurveRange[0] : speedCurveRange[1];
        const float q = std::pow(progress, e);
        // At q = 0.5 the falloff is 0, halfway between no boost and full boost: a boost of 1.4
        // gives 1.2. With an odd speedCurveFactor, q = 1 gives -1 and a multiplier of exactly 1.
        const float falloff = std::pow(1.0f - 2.0f * q, static_cast<float>(speedCurveFactor));
        return (falloff * 0.5f + 0.5f) * (boost - 1.0f) + 1.0f;
    }
    const float scaled = (1.0f - progress) * speedBoostSqr;
    // Falls with the square of the remaining progress to 1 at progress 1, and is capped at the
    // boost setting.
    const float v = scaled * scaled + 1.0f;
    if (v < 1.0f) return 1.0f;
    return std::min(v, boost);
}

// The daily reward lengthens the player's bonuses only. A reward for one bonus type needs uses
// left in count, while an AllDay BonusDuration reward applies to both types whatever its count.
// Nothing is used up here.
float Gamification::GetBonusDuration(BonusType type, bool isPlayer) const {
    const GameSettings& s = gameSettings();
    const float base = type == BonusType::SpeedBooster ? s.speedBoostDuration : s.shieldDuration;
    if (!isPlayer || !Config::dailyRewardsEnabled() || !activeDailyReward) return base;
    const DailyReward& reward = *activeDailyReward;
    const bool matches =
        (reward.type == DailyRewardType::SpeedBoostDuration && type == BonusType::SpeedBooster) ||
        (reward.type == DailyRewardType::ShieldDuration && type == BonusType::Shield);
    if (matches && reward.count > 0) return base * reward.rate;
    if (reward.type == DailyRewardType::BonusDuration && reward.currency == DailyRewardCurrency::AllDay) {
        return base * reward.rate;
    }
    return base;
}

// Returns the hint that was at the front and moves it to the back, so every hint is shown once
// before one repeats.
std::string Gamification::GetGameHint() {
    if (hints.empty()) return {};
    std::rotate(hints.begin(), hints.begin() + 1, hints.end());
    return hints.back();
}

std::string Gamification::GetCharacterName(int level) const {
    return Texts::Get("creature." + LevelData(level).modelTemplate);
}

std::string Gamification::GetCharacterSprite(int level) const {
    return LevelData(level).sprite;
}

std::string Gamification::GetTemplate(int level) const {
    return LevelData(level).modelTemplate;
}

int Gamification::PieceCount(int level) const {
    return LevelData(level).pieceCount;
}

float Gamification::CharacterBoxScale(int level) const {
    return LevelData(level).characterBoxScale;
}

glm::vec3 Gamification::CharacterBoxPos(int level) const {
    return LevelData(level).characterBoxPos;
}

}  // namespace Tavrin
