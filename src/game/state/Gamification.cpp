/*
 * Loads the player's profile from the key-value store, picks the rule set that governs it and
 * keeps memory and store in step afterwards. Awake publishes Instance, copies the authored
 * settings and initialises Config before it runs LoadProfile, which reads both. The gold, gem,
 * card and ruby setters change the member first, raise a UI refresh and then write the key, so
 * listeners already see the new amount. In the DifficultMatch cohort the league getters answer
 * from LeagueManager, otherwise from stored counters. Update finishes the daily reward work that
 * had to wait for the network time.
 */
#include "game/state/Gamification.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/Extensions.h"
#include "game/frame/StoredValue.h"
#include "game/frame/Utilities.h"
#include "game/meta/AchievementManager.h"
#include "game/meta/RuleMath.h"
#include "game/state/LeagueManager.h"
#include "game/state/SettingsLibrary.h"

namespace Tavrin {

Gamification* Gamification::Instance = nullptr;

namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Current();
}

// Without an EventManager the refresh is dropped, so the setters also work when none exists.
void RaiseRefresh(UIRefreshType type) {
    if (EventManager::Instance != nullptr) EventManager::Instance->SendEvent(type);
}

/// A stored array that must exist (written with its default when absent) and must be readable.
std::vector<int> LoadArray(const std::string& key, const std::vector<int>& defaultValue) {
    if (!Store().HasKey(key)) Utilities::SerializeAndSaveInt(key, defaultValue);
    return Utilities::DeserializeInt(key, defaultValue);
}

// Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one empty piece, so the
// result holds at least one entry.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t next = text.find(separator, start);
        pieces.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) return pieces;
        start = next + 1;
    }
}

}  // namespace

// Defined here, where LeagueManager and AchievementManager are complete types; the header only
// declares them, and unique_ptr needs the full type to delete its object.
Gamification::Gamification() = default;
Gamification::~Gamification() = default;

void Gamification::Awake() {
    if (Instance != nullptr && Instance != this) {
        engine::Log::Warning("A second Gamification destroys itself");
        scene().Destroy(gameObject());
        return;
    }
    Instance = this;

    const SettingsLibrary& library = SettingsLibrary::Current();
    gameSettingsLib = library.gameSettingsLib;
    minRadius = library.gamification.minRadius;
    maxRadius = library.gamification.maxRadius;
    nicknames = library.gamification.nicknames;
    // A copy, so that LoadProfile can shuffle the hints without reordering the library.
    hints = library.gamification.hints;

    // The load writes every value back: one commit, and none of it when the store refuses a write.
    engine::KeyValueStore::Transaction load(Store());
    // LoadProfile selects the rule set by Config's initial version and asks Config which features
    // are on, so this has to come first.
    Config::Init();
    LoadProfile();
    load.Commit();
    // Reported after the load, so that the log shows the values just written back.
    ReportLostKeys();
}

void Gamification::ReportLostKeys() const {
    const auto& damage = Store().damage();
    if (!damage) return;
    for (const std::string& key : damage->lost) {
        engine::Log::Warning("\"", key, "\" was lost with the damaged store; it starts as ",
                             Store().HasKey(key) ? engine::KeyValueStore::Excerpt(Store().GetString(key))
                                                 : std::string("unset"));
    }
}

void Gamification::Update() {
    if (!Utilities::DeliverNetworkTime()) return;
    Config::OnNetworkTime();
    if (!Config::dailyRewardsEnabled()) return;
    // The check made during the load has no effect while the network time is unknown, so it is
    // made again here.
    if (!hasActiveDailyReward()) CheckActiveDailyReward();
    // The daily reward widget and the calendar's badge were drawn without the network time.
    RaiseRefresh(UIRefreshType::ActiveDailyReward);
}

void Gamification::OnDestroy() {
    // A duplicate that destroys itself must leave the pointer to the first instance alone.
    if (Instance == this) Instance = nullptr;
}

void Gamification::LoadProfile() {
    engine::KeyValueStore& store = Store();

    // The match count setter skips unchanged values, so the loaded count is stored back explicitly.
    // Every value has its domain: one outside is logged and read as its default, or pulled into its range
    // where that keeps what the player earned.
    matchCount_ = StoredValue::Int("MatchCount", 0, 0, INT_MAX);
    store.SetInt("MatchCount", matchCount_);
    const int topLevel = std::max(1, maxCharacterLevel());
    // On the first load the member still holds 1, so a stored 12 does not look like the step up
    // from 11 and the gold is not divided again.
    SetPlayerStartLevel(StoredValue::ClampedInt("PlayerStartLevel", 1, 1, topLevel));
    playerLevel = playerStartLevel_;

    SetGold(StoredValue::Long("Gold", 0, 0, INT64_MAX));
    SetGem(StoredValue::Long("Gem", 0, 0, INT64_MAX));
    SetCard(StoredValue::Long("Card", 0, 0, INT64_MAX));
    SetRuby(StoredValue::Int("Ruby", 0, 0, INT_MAX));
    // Gold switches to thousands once (0, then 1); anything else would overflow the unit's arithmetic.
    SetCoefficient(StoredValue::Int("Coefficient", 0, 0, 1));

    const std::vector<int> noMedals{0, 0, 0};
    std::vector<int> storedMedals = LoadArray("Medals", noMedals);
    // The copy below writes into a fixed array of three, so a list of another length has to be
    // replaced first.
    if (storedMedals.size() != medals.size()) {
        engine::Log::Warning("Stored Medals does not hold three counts; reading 0,0,0");
        storedMedals = noMedals;
    }
    const bool negative = StoredValue::ClampEach("Medals", storedMedals, 0, INT_MAX);
    std::copy(storedMedals.begin(), storedMedals.end(), medals.begin());
    if (negative) SaveMedals();

    formation = LoadArray("Formation", startFormation);
    if (formation.empty()) {
        engine::Log::Warning("Stored Formation is empty; reading the start formation");
        formation = startFormation;
    }
    FitFormation(topLevel);
    // Runs after FitFormation, which lets reserved slots stand; here they become empty.
    ReleaseReservedSlots();

    SetPurchaseCount(StoredValue::Int("PurchaseCount", 0, 0, INT_MAX));
    SetLevelPurchaseCount(StoredValue::Int("LevelPurchaseCount", 0, 0, INT_MAX));

    // The stored counters are loaded only without a league manager: with one, SetLeagueMatchCount
    // would add a match at every start.
    if (isDifficultGame()) {
        leagueManager = std::make_unique<LeagueManager>();
        leagueManager->Init();
        if (Config::achievementsEnabled()) {
            achievementManager = std::make_unique<AchievementManager>();
            achievementManager->Init();
        }
    } else {
        // Leagues go on past the table (its last one plays again), so any league from 1 on is one.
        SetLeague(StoredValue::Int("League", 1, 1, INT_MAX));
        SetLeagueStartLevel(StoredValue::ClampedInt("LeagueStartLevel", 1, 1, topLevel));
        SetLeagueMatchCount(StoredValue::Int("LeagueMatchCount", 0, 0, INT_MAX));
    }

    if (Config::dailyRewardsEnabled()) {
        const size_t days = gameSettings().metadata.rewards.size();
        dailyRewardStats = LoadArray("DailyRewards", std::vector<int>(days, 0));
        // The stored list can cover a different number of days than the calendar, so it is fitted
        // before the active reward is checked.
        FitDailyRewardStats();
        CheckActiveDailyReward();
        cardDeck = LoadArray("CardDeck", {});
        FitCardDeck(topLevel);
        std::sort(cardDeck.begin(), cardDeck.end(), std::greater<int>());
    }

    // A profile without this key keeps an empty environments list.
    if (store.HasKey("Environments")) LoadEnvironments();

    ComputeDerivedValues();
    matchStats = MatchStat{};
    nickNameList = Split(nicknames, ',');
    Extensions::Shuffle(nickNameList);
    Extensions::Shuffle(hints);
}

// Squares the ranges once so that distance tests can compare squared lengths: a spawnRange of 20
// with a multiplier of 1.5 gives 900. speedBoostSqr is a root despite its name, 0.5 for a
// speedBoost of 1.25; a speedBoost below 1 would make it NaN.
void Gamification::ComputeDerivedValues() {
    const GameSettings& s = gameSettings();
    const float removeRange = s.spawnRange * s.enemyRemoveRangeMultiplier;
    enemyRemoveRange = removeRange * removeRange;
    enemyStopChaseRangeSqr = s.enemyStopChaseRange * s.enemyStopChaseRange;
    deathMatchSqrRadius = s.deathMatchRadius * s.deathMatchRadius;
    speedBoostSqr = std::sqrt(s.speedBoost - 1.0f);
}

int Gamification::SettingsIndexForVersion(int initialVersionNum) {
    if (initialVersionNum < 1005) return 0;
    return initialVersionNum == 1005 ? 1 : 2;
}

const GameSettings& Gamification::gameSettings() const {
    // The index is 0, 1 or 2, so it stays inside the array; callers get a reference into this
    // object, not a copy.
    return gameSettingsLib[static_cast<size_t>(SettingsIndexForVersion(Config::initialVersionNum()))];
}

bool Gamification::isDifficultGame() const {
    return gameSettings().matchDifficulty == Cohort::DifficultMatch;
}

void Gamification::SetMatchCount(int value) {
    if (value == matchCount_) return;
    matchCount_ = value;
    Store().SetInt("MatchCount", value);
}

void Gamification::SetPlayerStartLevel(int value) {
    // Gold, coefficient and level are stored as one change; divided gold under the old coefficient
    // would be worth a thousandth.
    engine::KeyValueStore::Transaction change(Store());
    // From start level 12 on gold is counted in thousands.
    if (value == 12 && playerStartLevel_ == 11 && coefficient_ == 0) {
        // The remainder is dropped: 1,234,567 becomes 1,234 thousands. The test above needs the
        // old level, so playerStartLevel_ may change only afterwards.
        SetGold(gold_ / 1000);
        SetCoefficient(1);
    }
    playerStartLevel_ = value;
    Store().SetInt("PlayerStartLevel", value);
    change.Commit();
}

void Gamification::SetGold(int64_t value) {
    gold_ = value;
    RaiseRefresh(UIRefreshType::Earnings);
    // Kept as text so that the full 64-bit range survives.
    Store().SetString("Gold", std::to_string(value));
}

void Gamification::SetGem(int64_t value) {
    gem_ = value;
    RaiseRefresh(UIRefreshType::Earnings);
    Store().SetString("Gem", std::to_string(value));
}

void Gamification::SetCard(int64_t value) {
    card_ = value;
    RaiseRefresh(UIRefreshType::Earnings);
    Store().SetString("Card", std::to_string(value));
}

void Gamification::SetRuby(int value) {
    ruby_ = value;
    RaiseRefresh(UIRefreshType::Earnings);
    Store().SetInt("Ruby", value);
}

// Only changes the unit; the caller has to convert the gold itself, as SetPlayerStartLevel does.
void Gamification::SetCoefficient(int value) {
    coefficient_ = value;
    Store().SetInt("Coefficient", value);
}

void Gamification::SetPurchaseCount(int value) {
    purchaseCount_ = value;
    Store().SetInt("PurchaseCount", value);
}

void Gamification::SetLevelPurchaseCount(int value) {
    levelPurchaseCount_ = value;
    Store().SetInt("LevelPurchaseCount", value);
}

void Gamification::SetTotalCollection(int value) {
    if (value == totalCollection_) return;
    totalCollection_ = value;
    Store().SetInt("TotalCollection", value);
}

void Gamification::SetCurrentCollection(int value) {
    if (value == currentCollection_) return;
    currentCollection_ = value;
    RaiseRefresh(UIRefreshType::Collection);
}

int64_t Gamification::AddGold(int64_t value) {
    if (coefficient_ > 0) {
        // The divisor goes through single precision, as the earnings were balanced with it.
        const float divisor = std::pow(10.0f, static_cast<float>(3 * coefficient_));
        // With coefficient 1 the divisor is 1000: 12,999 adds 12, and an amount under 1000 adds
        // nothing.
        value /= RuleMath::ToLong(divisor);
    }
    const int64_t before = gold_;
    SetGold(RuleMath::SaturatingAdd(gold_, value));
    // Near INT64_MAX this is less than value, because the sum is held at the limit.
    return gold_ - before;
}

int Gamification::GetMedalCount(Medal medal) const {
    // A negative medal value wraps to a huge index, so the one bound check covers both ends.
    const auto index = static_cast<size_t>(medal);
    return index < medals.size() ? medals[index] : 0;
}

void Gamification::SetMedalCount(Medal medal, int count) {
    const auto index = static_cast<size_t>(medal);
    if (index >= medals.size()) return;
    medals[index] = count;
    SaveMedals();
}

void Gamification::SaveMedals() {
    Utilities::SerializeAndSaveInt("Medals", std::vector<int>(medals.begin(), medals.end()));
}

// Only works out the rubies and leaves the medal count as it is: 3 medals at a rate of 2 give 6.
// The product is taken in 64 bits, since two ints can multiply past INT_MAX.
int Gamification::MedalRubyEarning(Medal medal) const {
    const auto index = static_cast<size_t>(medal);
    if (index >= medals.size()) return 0;
    // Held at the end of int: a hoard of medals pays the most rubies an int holds.
    const int64_t rubies = static_cast<int64_t>(medals[index]) * gameSettings().medalRubyRates[index];
    return static_cast<int>(std::clamp<int64_t>(rubies, INT_MIN, INT_MAX));
}

int Gamification::league() const {
    // Until LoadProfile has created the manager, the stored counter answers even in the
    // DifficultMatch cohort.
    if (isDifficultGame() && leagueManager) return leagueManager->activeLeagueID;
    return league_;
}

void Gamification::SetLeague(int value) {
    league_ = value;
    // Writes what league() reports, so with a league manager the key follows the active league and
    // value reaches only the member.
    Store().SetInt("League", league());
}

int Gamification::leagueStartLevel() const {
    if (isDifficultGame() && leagueManager) return leagueManager->playerStartLevel();
    return leagueStartLevel_;
}

void Gamification::SetLeagueStartLevel(int value) {
    leagueStartLevel_ = value;
    Store().SetInt("LeagueStartLevel", leagueStartLevel());
}

int Gamification::leagueMatchCount() const {
    if (isDifficultGame() && leagueManager) return leagueManager->matchCount();
    return leagueMatchCount_;
}

void Gamification::SetLeagueMatchCount(int value) {
    if (isDifficultGame() && leagueManager) {
        leagueManager->SetMatchCount(RuleMath::SaturatingAddInt(leagueManager->matchCount(), 1));
        leagueManager->Save();
        // The league record holds the count in this case, so the LeagueMatchCount key is not
        // written.
        return;
    }
    leagueMatchCount_ = value;
    Store().SetInt("LeagueMatchCount", leagueMatchCount());
}

int Gamification::leagueDifficultyLevel() const {
    if (isDifficultGame() && leagueManager) return leagueManager->difficultyLevel();
    return leagueStartLevel();
}

}  // namespace Tavrin
