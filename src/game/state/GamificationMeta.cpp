/*
 * Keeps the player's lasting progress outside a match: the card board and deck, leagues,
 * achievements, daily rewards and arenas. Each action checks its conditions, changes the state in
 * memory and writes it to the key-value store, with related writes usually grouped in one
 * transaction; events mostly follow the commit. The board drives much of the rest: a stronger card
 * raises the player's start level, which sets the level of bought cards and feeds into upgrade
 * prices. The Fit and Load methods repair stored lists that hold values outside the expected
 * range.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/StoredValue.h"
#include "game/frame/Utilities.h"
#include "game/meta/AchievementManager.h"
#include "game/meta/RuleMath.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"

namespace Tavrin {

namespace {

// These names locate the player's saved lists. Changing one makes existing saves look absent.
constexpr const char* kFormationKey = "Formation";
constexpr const char* kCardDeckKey = "CardDeck";
constexpr const char* kDailyRewardsKey = "DailyRewards";
constexpr const char* kActiveDailyRewardKey = "ActiveDailyReward";
constexpr const char* kEnvironmentsKey = "Environments";
// A board entry above 0 is the level of the card in that slot; these three values mark slots
// without a card. They are stored as plain numbers, so they must keep their values.
constexpr int kReservedSlot = -2;
constexpr int kLockedSlot = -1;
constexpr int kEmptySlot = 0;
// Also stored as they are. LoadEnvironments() treats locked and selected as the lowest and highest
// valid state.
constexpr int kEnvironmentLocked = 0;
constexpr int kEnvironmentBought = 1;
constexpr int kEnvironmentSelected = 2;

// This and the two senders below do nothing while there is no EventManager, so the state methods
// can run without one.
void SendRefresh(UIRefreshType type) {
    if (EventManager::Instance != nullptr) EventManager::Instance->SendEvent(type);
}

void SendGameEvent(GameEventType type) {
    if (EventManager::Instance != nullptr) EventManager::Instance->SendEvent(type);
}

void SendAnalytics(AnalyticsType type, const std::string& action, const std::string& label, int value) {
    if (EventManager::Instance != nullptr)
        EventManager::Instance->SendAnalyticsEvent(type, action, label, value);
}

// Brings a 64-bit result to the nearest int limit, where a plain cast would keep only the low
// bits.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Merge board

int Gamification::purchaseCardLevel() const {
    // With maxSlotCount at 12, start level 11 still buys level 1 cards, level 12 buys level 6 and
    // level 15 buys level 9.
    const int level = playerStartLevel();
    // Settings with few slots must still buy real cards, never a locked or empty entry.
    return level < gameSettings().maxSlotCount ? 1 : std::max(1, level - 6);
}

int Gamification::emptySlotCount() const {
    return static_cast<int>(std::count(formation.begin(), formation.end(), kEmptySlot));
}

// Reserved slots are not counted here, nor by emptySlotCount().
int Gamification::lockedSlotCount() const {
    return static_cast<int>(std::count(formation.begin(), formation.end(), kLockedSlot));
}

bool Gamification::hasEmptySlot() const {
    return GetEmptySlot() >= 0;
}

// The empty slot with the lowest index, or -1 when the board has none. Locked and reserved slots
// are passed over.
int Gamification::GetEmptySlot() const {
    const auto it = std::find(formation.begin(), formation.end(), kEmptySlot);
    return it == formation.end() ? -1 : static_cast<int>(it - formation.begin());
}

// Both tests are needed: a board that has not grown to its full size may have no locked slot
// either.
bool Gamification::didUnlockAllSlots() const {
    return static_cast<int>(formation.size()) == gameSettings().maxSlotCount && lockedSlotCount() == 0;
}

bool Gamification::canAffordCard() const {
    return gold() >= cardGoldPrice();
}

// The price rises with n, the slots already open, whether filled or not. For n = 4 the logarithm
// of 16 is about 3.17, so c is 6 + 10 = 16 and d is 7; 112 / 10 = 11.2 rounds to 11 and the price
// is 110. For n = 1, d is 0 and the slot is free.
int Gamification::slotUnlockCost() const {
    const int n = static_cast<int>(formation.size()) - lockedSlotCount();
    if (n < 1) return 0;
    const float squared = static_cast<float>(n) * static_cast<float>(n);
    const float logarithm =
        static_cast<float>(std::log(static_cast<double>(squared)) / std::log(static_cast<double>(2.4f)));
    const int64_t c = static_cast<int64_t>(std::floor(2.0f * logarithm)) + 10;
    const int64_t d = RuleMath::PowerOfTwo(n - 1) - 1;
    const float tenth = static_cast<float>(RuleMath::SaturatingMul(c, d)) / 10.0f;
    return ClampToInt(RuleMath::SaturatingMul(10, RuleMath::ToLong(RuleMath::RoundToEven(tenth))));
}

// Charges the part of a card's price that the weaker card lacks, counting each level as worth
// twice the one before. With bought cards at level 5 (worth 16) and this card at level 3 (worth
// 4), the share is 0.75, so a purchase cost of 1000 gives 750. It uses purchaseCost(), so upgrades
// are not free while the next card is.
int64_t Gamification::CardUpgradeCost(int level) const {
    const int64_t purchaseWorth = RuleMath::PowerOfTwo(purchaseCardLevel() - 1);
    const int64_t cardWorth = RuleMath::PowerOfTwo(level - 1);
    const float share = static_cast<float>(purchaseWorth - cardWorth) / static_cast<float>(purchaseWorth);
    return RuleMath::ToLong(RuleMath::RoundToEven(share * static_cast<float>(purchaseCost())));
}

void Gamification::PurchaseCard(Currency currency) {
    const int slot = GetEmptySlot();
    if (slot < 0) return;
    engine::KeyValueStore::Transaction purchase;
    if (currency == Currency::Gold) {
        // The price has to be paid before the purchase count goes up, because the count sets the
        // price.
        SetGold(gold() - cardGoldPrice());
    } else {
        SetCard(card() - 1);
    }
    SetPurchaseCount(RuleMath::SaturatingAddInt(purchaseCount(), 1));
    UpdateFormation(slot, purchaseCardLevel());
    purchase.Commit();
}

void Gamification::ClaimCardFromDeck() {
    const int slot = GetEmptySlot();
    if (slot < 0 || cardDeck.empty()) return;
    // Card levels stay within the board's cap, whatever a stored deck holds.
    const int level = std::clamp(cardDeck.front(), 1, std::max(1, maxCardLevel()));
    engine::KeyValueStore::Transaction claim;
    cardDeck.erase(cardDeck.begin());
    SaveCardDeck();
    // A claimed card pushes the purchase price up by the bought cards it is worth: level 7 against
    // bought level 5 counts as 64 / 16 = 4, and anything below the bought level counts as 0. This
    // must run before UpdateFormation(), which can raise the start level and with it
    // purchaseCardLevel().
    const int64_t counted = RuleMath::PowerOfTwo(level - 1) / RuleMath::PowerOfTwo(purchaseCardLevel() - 1);
    SetPurchaseCount(ClampToInt(RuleMath::SaturatingAdd(purchaseCount(), counted)));
    UpdateFormation(slot, level);
    claim.Commit();
    SendRefresh(UIRefreshType::RefreshCardDeck);
}

void Gamification::UpgradeCard(int index) {
    if (index < 0 || index >= static_cast<int>(formation.size())) return;
    const int level = formation[index];
    // Only cards below the bought level are offered; at or above it the price would be zero or negative.
    if (level < 1 || level >= purchaseCardLevel()) return;
    // Kept in a local so that the amount checked is the amount paid.
    const int64_t cost = CardUpgradeCost(level);
    if (gold() < cost) return;
    engine::KeyValueStore::Transaction upgrade;
    SetGold(gold() - cost);
    // The new level is at most purchaseCardLevel(), which is below the start level here, so an
    // upgrade cannot raise the start level.
    UpdateFormation(index, level + 1);
    upgrade.Commit();
    SendGameEvent(GameEventType::UpdateSlotsWithFormation);
}

bool Gamification::UnlockSlot(int index) {
    if (index < 0 || index >= static_cast<int>(formation.size()) || formation[index] != kLockedSlot)
        return false;
    // Read before the slot changes, since opening it raises the count of open slots and so the
    // cost of the next one.
    const int cost = slotUnlockCost();
    if (gem() < cost) return false;
    engine::KeyValueStore::Transaction unlock;
    SetGem(gem() - cost);
    UpdateFormation(index, kEmptySlot);
    unlock.Commit();
    return true;
}

// The lower bound turns away empty, locked and reserved slot values; the upper one stops cards
// that are already at the cap.
bool Gamification::CanMergeCards(int level) const {
    return level >= 1 && level < maxCardLevel();
}

// A setting below 1 means no separate cap. A larger cap is still held to the level table, so each
// card has a character row.
int Gamification::maxCardLevel() const {
    const int cap = gameSettings().maxCardLevel;
    return cap >= 1 ? std::min(cap, maxCharacterLevel()) : maxCharacterLevel();
}

void Gamification::UpdateFormation(int formationIndex, int value) {
    if (formationIndex < 0 || formationIndex >= static_cast<int>(formation.size())) return;
    formation[formationIndex] = value;
    SaveFormation();
}

void Gamification::ExpandFormation(int value) {
    formation.push_back(value);
    SaveFormation();
}

// Stores the board and lets it raise the player's start level, so gameplay changes go through
// here.
void Gamification::SaveFormation() {
    // A raised start level may switch the gold unit and count an achievement: all of it with the formation.
    engine::KeyValueStore::Transaction save;
    for (const int value : formation) {
        // Each raise is measured against the level just set. From start level 4, a board holding
        // 5, 7 and 6 raises it to 5 and then 7, logs two upgrades and skips the 6.
        if (value <= playerStartLevel()) continue;
        SetPlayerStartLevel(value);
        SendAnalytics(AnalyticsType::MergeActions, "PlayerStartLevelUpgrade", "Level", playerStartLevel());
        if (Config::achievementsEnabled() && achievementManager != nullptr) {
            achievementManager->Log(AchievementType::UpgradeCharacter, 1, true);
        }
    }
    Utilities::SerializeAndSaveInt(kFormationKey, formation);
    save.Commit();
}

// Brings stored slots into range, with topLevel as the highest card level allowed. It writes the
// list directly instead of calling SaveFormation(), so a repair does not raise the start level or
// count an achievement.
void Gamification::FitFormation(int topLevel) {
    bool changed = false;
    for (int& value : formation) {
        // A slot below the reserved one is no state the game writes: it is the player's, empty.
        if (value < kReservedSlot) {
            engine::Log::Warning("Stored ", kFormationKey, " holds ", value, ", no slot state; reading ",
                                 kEmptySlot);
            value = kEmptySlot;
            changed = true;
        }
        const int kept = StoredValue::Clamp(kFormationKey, value, kReservedSlot, topLevel);
        changed = changed || kept != value;
        value = kept;
    }
    if (changed) Utilities::SerializeAndSaveInt(kFormationKey, formation);
}

void Gamification::FitCardDeck(int topLevel) {
    const size_t before = cardDeck.size();
    // Dropped before the clamp, which would otherwise turn each invalid entry into a level 1 card.
    std::erase_if(cardDeck, [](int level) { return level < 1; });
    if (cardDeck.size() != before)
        engine::Log::Warning("Stored ", kCardDeckKey, " holds ", before - cardDeck.size(),
                             " cards below level 1; they are dropped");
    // ClampEach() has to stay on the left: it changes the deck, and with the operands swapped a
    // changed size would skip it.
    if (StoredValue::ClampEach(kCardDeckKey, cardDeck, 1, topLevel) || cardDeck.size() != before)
        Utilities::SerializeAndSaveInt(kCardDeckKey, cardDeck);
}

// Gives back slots still marked as reserved, which would otherwise stay unusable because
// GetEmptySlot() passes over them. It is meant for a time when no card is on its way to the board.
void Gamification::ReleaseReservedSlots() {
    bool released = false;
    for (int& value : formation) {
        if (value != kReservedSlot) continue;
        value = kEmptySlot;
        released = true;
    }
    if (!released) return;
    engine::Log::Info("Released card slots reserved by an unfinished card flight");
    Utilities::SerializeAndSaveInt(kFormationKey, formation);
}

// Takes one use from a merge reward for each call; other reward types are left as they are.
void Gamification::DidMergeCards() {
    if (Config::dailyRewardsEnabled() && activeDailyReward &&
        activeDailyReward->type == DailyRewardType::MergeGemEarnings) {
        UseActiveDailyReward();
    }
}

// Only reads the reward. Ask before DidMergeCards() for the same merge, because that call may use
// up the last charge and remove the reward. A rate of 2 turns a plain earning of 5 into 10.
int Gamification::GetMergeGemEarning() const {
    const int plain = gameSettings().mergeGemEarning;
    if (Config::dailyRewardsEnabled() && activeDailyReward &&
        activeDailyReward->type == DailyRewardType::MergeGemEarnings && activeDailyReward->count > 0) {
        return ClampToInt(RuleMath::ToLong(activeDailyReward->rate * static_cast<float>(plain)));
    }
    return plain;
}

// Cards

void Gamification::AddCardToDeck(int level) {
    // The inner max keeps the upper bound from dropping under 1, which std::clamp does not allow.
    cardDeck.push_back(std::clamp(level, 1, std::max(1, maxCardLevel())));
    SaveCardDeck();
}

// Sorting on every save puts the strongest card at the front, where ClaimCardFromDeck() takes it.
void Gamification::SaveCardDeck() {
    std::sort(cardDeck.begin(), cardDeck.end(), std::greater<int>());
    Utilities::SerializeAndSaveInt(kCardDeckKey, cardDeck);
}

// Raises the purchase count by what chest cards are worth in bought cards. Against bought level 5,
// a level 7 card adds 4 and a level 5 card adds 1. When nothing is counted, nothing is written.
void Gamification::CountChestPurchases(const std::vector<int>& levels) {
    const int purchaseLevel = purchaseCardLevel();
    int64_t counted = 0;
    for (const int level : levels) {
        counted = RuleMath::SaturatingAdd(
            counted, RuleMath::ToLong(RuleMath::PowF(2.0f, static_cast<float>(level - purchaseLevel))));
    }
    if (counted > 0) SetPurchaseCount(ClampToInt(RuleMath::SaturatingAdd(purchaseCount(), counted)));
}

// Leagues

void Gamification::DidCompleteLeague() {
    const int ranking = matchStats.ranking;
    engine::KeyValueStore::Transaction completion;
    // The level reached by now becomes the base for rivals drawn by GetEnemyLevel().
    SetLeagueStartLevel(playerStartLevel());
    if (isDifficultGame() && leagueManager != nullptr) {
        // Completing the newest league opens the next one, while a replay only asks for a switch
        // back to the newest, and only after a first place. The earning is recorded before
        // UnlockNext(), while this league is still the newest.
        if (leagueManager->IsLastUnlocked(leagueManager->activeLeagueID)) {
            SendAnalytics(AnalyticsType::MatchActions, "LeagueComplete", "League", league());
            // A replay of this league never earns more than it did when it was the newest.
            leagueManager->SetMaxEarning(Economy::maxMatchEarning());
            leagueManager->UnlockNext();
            shallShowLeagueComplete = true;
        } else if (ranking == 1) {
            leagueManager->shallSwitchToNewest = true;
            SendAnalytics(AnalyticsType::MatchActions, "LeagueReplayComplete", "League", league());
        }
    } else {
        SendAnalytics(AnalyticsType::MatchActions, "LeagueComplete", "League", league());
        // Without difficult leagues the league is a plain counter, and its match count starts
        // again at 0.
        SetLeague(RuleMath::SaturatingAddInt(league(), 1));
        SetLeagueMatchCount(0);
    }
    // Compares the last digit of the league, read after any increase above: a ratingShowFreq of 3
    // matches leagues 3, 13 and 23.
    if (!Config::didShowRatingView() && gameSettings().ratingShowFreq == league() % 10) {
        Config::shallShowRatingView = true;
    }
    // Places 1 to 3 map to the medal values 0 to 2. Any other ranking earns no medal.
    if (ranking >= 1 && ranking <= 3) {
        const Medal medal = static_cast<Medal>(ranking - 1);
        SetMedalCount(medal, RuleMath::SaturatingAddInt(GetMedalCount(medal), 1));
    }
    completion.Commit();
}

// Achievements

Award Gamification::ClaimAchievement(AchievementType type, int multiplier) {
    // Hands out the award for a full achievement and moves it to its next level. Cards are already
    // in the deck when this returns; gems are not added here and are carried only by the returned
    // Award.
    Achievement* achievement = achievementManager != nullptr ? achievementManager->Find(type) : nullptr;
    if (achievement == nullptr || !achievement->canClaim()) return {};
    const int64_t amount = RuleMath::SaturatingMul(achievement->awardAmount(), multiplier);
    engine::KeyValueStore::Transaction claim;
    Award award;
    if (achievement->awardType() == AchievementAward::Card) {
        const int level = purchaseCardLevel();
        for (int64_t i = 0; i < amount; ++i) AddCardToDeck(level);
        award = {Currency::Card, amount};
    } else if (achievement->awardType() == AchievementAward::Gem) {
        award = {Currency::Gem, amount};
    }
    // Kept for the analytics call, which reports the level that was claimed and not the one that
    // follows.
    const int claimedLevel = achievement->level;
    // Progress restarts from zero for the next level, so counts above the goal are not carried
    // over.
    achievement->levelCount = 0;
    achievement->level = RuleMath::SaturatingAddInt(achievement->level, 1);
    achievementManager->Save();
    claim.Commit();
    SendAnalytics(AnalyticsType::Achievement, "Claim", AchievementTypeName(type), claimedLevel);
    return award;
}

// Daily rewards

bool Gamification::hasActiveDailyReward() const {
    return activeDailyReward && activeDailyReward->type != DailyRewardType::None;
}

bool Gamification::hasClaimableDailyReward() const {
    // Day 1 after install is index 0. A day outside the stored list has nothing to claim.
    const int today = Config::daysSinceInstall() - 1;
    return today >= 0 && today < static_cast<int>(dailyRewardStats.size()) &&
           dailyRewardStats[today] == static_cast<int>(DailyRewardState::None);
}

// Restores the reward in use from the store. An unreadable or expired record is deleted; a valid
// one becomes activeDailyReward.
void Gamification::CheckActiveDailyReward() {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasKey(kActiveDailyRewardKey)) return;
    const std::optional<nlohmann::json> json =
        engine::JsonRecord::Parse(store.GetString(kActiveDailyRewardKey));
    const std::optional<DailyReward> stored = json ? DailyReward::FromJson(*json) : std::nullopt;
    if (!stored) {
        engine::Log::Warning("Gamification: stored ", kActiveDailyRewardKey, " is malformed; dropping it");
        ExpireActiveDailyReward();
        return;
    }
    const int now = Utilities::liveTime();
    // Without a valid time the expiry cannot be judged, so the record stays stored but inactive
    // and a later call can decide.
    if (now <= 0) return;
    // A reward whose expireTime equals the present second has already expired.
    if (stored->expireTime - now <= 0) {
        ExpireActiveDailyReward();
        return;
    }
    activeDailyReward = stored;
}

// Turns a consumable calendar entry into the active reward and replaces the one before it.
void Gamification::SaveClaimedDailyReward(const DailyReward& reward, bool didWatchRV) {
    const int index = GetDailyRewardIndex(reward);
    DailyReward active{
        .type = reward.type, .currency = reward.currency, .rate = reward.rate, .count = reward.count};
    // The reward lasts until two days after the start of its own calendar day, however late it was
    // claimed: index 0 ends at install day plus 2 days, index 3 at plus 5.
    active.expireTime =
        Config::installDay() + index * Utilities::kSecondsPerDay + 2 * Utilities::kSecondsPerDay;
    // Watching the video doubles the number of uses, not the rate: 3 uses become 6. claimCount
    // then keeps this starting number while count goes down.
    if (didWatchRV) active.count = RuleMath::SaturatingAddInt(active.count, active.count);
    active.claimCount = active.count;
    engine::KeyValueStore::Transaction claim;
    MarkDailyRewardClaimed(index);
    // Must be set before UpdateActiveDailyReward(), which stores the member and not the local.
    activeDailyReward = active;
    UpdateActiveDailyReward();
    claim.Commit();
}

// Finds the entry by its address, not its contents, since two days may hold equal rewards. The
// argument must refer to an element of the settings' calendar; a copy gives -1.
int Gamification::GetDailyRewardIndex(const DailyReward& reward) const {
    const std::vector<DailyReward>& calendar = gameSettings().metadata.rewards;
    for (size_t i = 0; i < calendar.size(); ++i) {
        if (&calendar[i] == &reward) return static_cast<int>(i);
    }
    return -1;
}

void Gamification::MarkDailyRewardClaimed(const DailyReward& reward) {
    MarkDailyRewardClaimed(GetDailyRewardIndex(reward));
}

// An index outside the list, such as the -1 of an unknown reward, changes nothing and saves
// nothing.
void Gamification::MarkDailyRewardClaimed(int index) {
    if (index < 0 || index >= static_cast<int>(dailyRewardStats.size())) return;
    dailyRewardStats[index] = static_cast<int>(DailyRewardState::Claimed);
    SaveDailyRewardStats();
}

// With 3 uses the count becomes 2 and is stored; with 1 use it reaches 0 and the reward is
// removed.
void Gamification::UseActiveDailyReward() {
    if (!hasActiveDailyReward()) return;
    activeDailyReward->count -= 1;
    if (activeDailyReward->count <= 0) {
        ExpireActiveDailyReward();
    } else {
        UpdateActiveDailyReward();
    }
}

void Gamification::UpdateActiveDailyReward() {
    if (activeDailyReward) {
        engine::KeyValueStore::Current().SetString(kActiveDailyRewardKey, activeDailyReward->ToJson().dump());
    }
    SendRefresh(UIRefreshType::ActiveDailyReward);
}

// Clears the copy in memory as well as the stored one; otherwise the reward would return at the
// next CheckActiveDailyReward(). The refresh comes last, when both are gone.
void Gamification::ExpireActiveDailyReward() {
    activeDailyReward.reset();
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (store.HasKey(kActiveDailyRewardKey)) store.DeleteKey(kActiveDailyRewardKey);
    SendRefresh(UIRefreshType::ActiveDailyReward);
}

void Gamification::SaveDailyRewardStats() {
    Utilities::SerializeAndSaveInt(kDailyRewardsKey, dailyRewardStats);
}

// Marks the unclaimed days before rewardIndex as expired: an index of 3 covers entries 0 to 2 and
// leaves entry 3 open. Claimed days keep their state.
void Gamification::ExpireMissedDailyRewards(int rewardIndex) {
    const int end = std::min(rewardIndex, static_cast<int>(dailyRewardStats.size()));
    for (int i = 0; i < end; ++i) {
        if (dailyRewardStats[i] == static_cast<int>(DailyRewardState::None)) {
            dailyRewardStats[i] = static_cast<int>(DailyRewardState::Expired);
        }
    }
    SaveDailyRewardStats();
}

// Makes the stored list match the calendar. Missing days are added as unclaimed and surplus days
// are cut from the end. Any new DailyRewardState has to lie between None and Claimed, or this
// check resets it.
void Gamification::FitDailyRewardStats() {
    const size_t days = gameSettings().metadata.rewards.size();
    bool unknown = false;
    for (int& state : dailyRewardStats) {
        if (state >= static_cast<int>(DailyRewardState::None) &&
            state <= static_cast<int>(DailyRewardState::Claimed))
            continue;
        engine::Log::Warning("Gamification: ", kDailyRewardsKey, " holds the unknown state ", state,
                             "; reading it as not claimed");
        state = static_cast<int>(DailyRewardState::None);
        unknown = true;
    }
    if (unknown) SaveDailyRewardStats();
    if (dailyRewardStats.size() == days) return;
    engine::Log::Warning("Gamification: ", kDailyRewardsKey, " holds ", dailyRewardStats.size(),
                         " days for a calendar of ", days, "; resizing");
    dailyRewardStats.resize(days, static_cast<int>(DailyRewardState::None));
    SaveDailyRewardStats();
}

// Pays one calendar day, twice over if a video was watched. Consumable rewards become the active
// reward and return an empty Award. Chests only return their amount, while cards and arenas are
// handed over here.
Award Gamification::ClaimDailyReward(const DailyReward& reward, bool didWatchRV) {
    const int index = GetDailyRewardIndex(reward);
    // A day is paid once: a second tap on a claimed (or missed) day does nothing.
    if (index >= 0 && index < static_cast<int>(dailyRewardStats.size()) &&
        dailyRewardStats[index] != static_cast<int>(DailyRewardState::None)) {
        return {};
    }
    engine::KeyValueStore::Transaction claim;
    Award award;
    if (reward.isConsumable()) {
        SaveClaimedDailyReward(reward, didWatchRV);
        SendGameEvent(GameEventType::HideAchievementsPopUp);
    } else {
        const int64_t times = didWatchRV ? 2 : 1;
        switch (reward.type) {
            case DailyRewardType::GemChest:
                award = {Currency::Gem, RuleMath::SaturatingMul(times, reward.awardValue())};
                break;
            case DailyRewardType::GoldChest:
                award = {Currency::Gold, RuleMath::SaturatingMul(times, reward.awardValue())};
                break;
            case DailyRewardType::SpecialEnvironment:
                // Each time the first locked arena opens for free; once all are owned, its worth in gems.
                for (int64_t i = 0; i < times; ++i) {
                    // Searched anew on each pass, since the pass before may have opened an arena.
                    // With one locked arena and two passes, the first opens it and the second pays
                    // gems; with none locked, the gems of both passes add up.
                    const int next = NextLockedEnvironment();
                    if (next < 0) {
                        award = {Currency::Gem,
                                 RuleMath::SaturatingAdd(award.amount, SpecialEnvironmentGems())};
                        continue;
                    }
                    environments[next] = kEnvironmentBought;
                    SaveEnvironments();
                    SendRefresh(UIRefreshType::Environments);
                    SendAnalytics(AnalyticsType::UIActions, "UnlockEnvironment", "Environment", next + 1);
                }
                break;
            case DailyRewardType::CharacterCard: {
                const int level = reward.awardCardLevel();
                for (int64_t i = 0; i < times; ++i) AddCardToDeck(level);
                // The cards are in the deck by now; the amount only tells how many there were.
                award = {Currency::Card, times};
                break;
            }
            default:
                break;
        }
        // Claiming a reward that is not consumable also ends the one in use, even if it has uses
        // left.
        ExpireActiveDailyReward();
        MarkDailyRewardClaimed(reward);
        // Sent again because the refresh inside ExpireActiveDailyReward() came before the day was
        // marked as claimed.
        SendRefresh(UIRefreshType::ActiveDailyReward);
    }
    claim.Commit();
    SendAnalytics(AnalyticsType::DailyReward, "Claim", "Day", index + 1);
    return award;
}

// Environments

int Gamification::selectedEnvironmentIndex() const {
    // Gives -1 when no arena is selected, which ChangeEnvironment() allows for.
    const auto it = std::find(environments.begin(), environments.end(), kEnvironmentSelected);
    return it == environments.end() ? -1 : static_cast<int>(it - environments.begin());
}

// An index outside the list reads as locked, so ChangeEnvironment() needs no range check of its
// own.
int Gamification::GetEnvironmentState(int index) const {
    if (index < 0 || index >= static_cast<int>(environments.size())) return kEnvironmentLocked;
    return environments[index];
}

// Buys a locked arena with gems but does not select it; that takes a separate ChangeEnvironment().
// Owned arenas return early, so they cannot be charged twice.
void Gamification::UnlockEnvironment(int index) {
    if (index < 0 || index >= static_cast<int>(environments.size())) return;
    if (environments[index] != kEnvironmentLocked) return;
    const int price = Economy::GetEnvironmentPrice(index);
    if (gem() < price) return;
    engine::KeyValueStore::Transaction unlock;
    SetGem(gem() - price);
    environments[index] = kEnvironmentBought;
    SaveEnvironments();
    unlock.Commit();
    SendRefresh(UIRefreshType::Environments);
    SendAnalytics(AnalyticsType::UIActions, "UnlockEnvironment", "Environment", index + 1);
}

int Gamification::NextLockedEnvironment() const {
    const auto it = std::find(environments.begin(), environments.end(), kEnvironmentLocked);
    return it == environments.end() ? -1 : static_cast<int>(it - environments.begin());
}

// The price of the last arena in the list, for rewards that find nothing left to open. The lower
// bound of 1 keeps it off the first arena, which is free.
int Gamification::SpecialEnvironmentGems() const {
    return Economy::GetEnvironmentPrice(std::max(1, static_cast<int>(environments.size()) - 1));
}

void Gamification::ChangeEnvironment(int index) {
    // Only a bought environment can be selected; a locked one must be paid for first.
    if (GetEnvironmentState(index) != kEnvironmentBought) return;
    // The old selection goes back to bought before the new one is set, which keeps a single
    // selected entry. Choosing the current arena has already returned above, so it sends no event.
    const int selected = selectedEnvironmentIndex();
    if (selected >= 0) environments[selected] = kEnvironmentBought;
    environments[index] = kEnvironmentSelected;
    SaveEnvironments();
    SendGameEvent(GameEventType::UpdateEnvironment);
    SendAnalytics(AnalyticsType::UIActions, "ChangeEnvironment", "Environment", index + 1);
}

// Looks at the first locked arena only, not at a cheaper one that may follow it.
bool Gamification::ShallShowEnvironmentBadge() const {
    const int next = NextLockedEnvironment();
    return next >= 0 && gem() >= Economy::GetEnvironmentPrice(next);
}

// Tells whether an arena list was ever stored, whatever it contains.
bool Gamification::didSetEnvironments() const {
    return engine::KeyValueStore::Current().HasKey(kEnvironmentsKey);
}

void Gamification::SaveEnvironments() {
    Utilities::SerializeAndSaveInt(kEnvironmentsKey, environments);
}

// Loads the arena states and repairs them in memory first, then writes only if something changed.
// A stored 1, 2, 2, 7 for four arenas becomes 1, 2, 1, 0: the unknown state is locked and the
// second selection falls back to bought.
void Gamification::LoadEnvironments() {
    environments = Utilities::DeserializeInt(kEnvironmentsKey);
    // One state for each arena the game ships, exactly one of them selected; the first is free, so it is the
    // one selected when none (or one not shipped) was.
    const std::vector<int> stored = environments;
    environments.resize(kEnvironmentCount, kEnvironmentLocked);
    // A state the game never writes was never bought.
    for (int& state : environments)
        if (state < kEnvironmentLocked || state > kEnvironmentSelected) state = kEnvironmentLocked;
    const auto selected = std::find(environments.begin(), environments.end(), kEnvironmentSelected);
    if (selected == environments.end()) environments[0] = kEnvironmentSelected;
    // The first selected arena wins and later ones stay owned. When none was selected the range is
    // empty, because the iterator was taken before the first arena was set.
    std::replace(selected == environments.end() ? environments.end() : selected + 1, environments.end(),
                 kEnvironmentSelected, kEnvironmentBought);
    if (environments == stored) return;
    engine::Log::Warning("Stored ", kEnvironmentsKey, " \"", Utilities::SerializeInt(stored),
                         "\" is not one state for each of the ", kEnvironmentCount,
                         " arenas with one selected; reading \"", Utilities::SerializeInt(environments),
                         "\"");
    SaveEnvironments();
}

// Starts a new list and overwrites any existing one. At least one entry is made, so the selection
// below has a place to go.
void Gamification::CreateEnvironments(int count) {
    environments.assign(std::max(count, 1), kEnvironmentLocked);
    environments[0] = kEnvironmentSelected;
    SaveEnvironments();
}

// The earning is worked out before the medal count is cleared. The rubies are returned, not added
// to a balance here.
int Gamification::ClaimMedalRubies(Medal medal) {
    const int rubies = MedalRubyEarning(medal);
    SetMedalCount(medal, 0);
    return rubies;
}

}  // namespace Tavrin
